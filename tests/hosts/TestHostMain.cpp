// mossgrove_test_host: the hosts running the small test application, for the host tests.
#include <memory>

#include "TestApplication.h"
#include "hosts/Host.h"

int main(int argc, char** argv) {
    return mossgrove::hostMain(argc, argv,
                               [] { return std::make_unique<hosttest::TestApplication>(); });
}
