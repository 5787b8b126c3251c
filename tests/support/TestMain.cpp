/*
 * Parses GoogleTest flags, then installs the failure listener before running tests.
 */
#include <gtest/gtest.h>

#include "FailureListener.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installFailureListener();
    return RUN_ALL_TESTS();
}
