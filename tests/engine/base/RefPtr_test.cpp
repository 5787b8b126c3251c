#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace engine {
namespace {

struct Counted : Ref {
    explicit Counted(int* deaths, int value = 0) : deaths(deaths), value(value) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
    int value;
};

// The three ways in: a raw pointer is retained (its holder keeps its own reference), an adopted
// one and a made one are owned by the RefPtr alone, so the object dies with the last RefPtr.
TEST(RefPtr, AdoptAndMakeOwnTheFirstReferenceWhereARawPointerIsRetained) {
    int deaths = 0;
    auto* raw = new Counted(&deaths);
    {
        RefPtr<Counted> retained(raw);
        EXPECT_EQ(raw->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 0);
    {
        RefPtr<Counted> adopted = adoptRef(raw);
        EXPECT_EQ(raw->getReferenceCount(), 1u);
        RefPtr<Counted> copy = adopted;
        EXPECT_EQ(raw->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);

    {
        RefPtr<Counted> made = makeRef<Counted>(&deaths, 7);
        EXPECT_EQ(made->value, 7);
        EXPECT_EQ(made->getReferenceCount(), 1u);
    }
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(adoptRef<Counted>(nullptr));
}

}  // namespace
}  // namespace engine
