/*
 * Checks how a loaded model puts on glasses, cap, accessory and clothes. A table describes each
 * kind by the call that shows it, the member that holds it and its expected place, so one loop
 * runs the same steps for all four. The member is null until the first show call, which creates
 * the part and adds it to the model; later calls change the texture of the same sprite.
 */
#include <string>

#include "Classes/COM/Cap.h"
#include "Classes/COM/Clothes.h"
#include "Classes/COM/Glasses.h"
#include "Classes/COM/HeadWear.h"
#include "Classes/COM/THair.h"
#include "ModelFixture.h"

using engine::Vec2;

namespace {

// Comparing the returned pointer with a sprite's texture works because the cache hands back the
// same texture object for the same file.
engine::Texture2D* texture(const std::string& file) {
    return engine::TextureCache::getInstance().addImage(file);
}

}  // namespace

TEST_F(ModelTest, DressItemsAreMadeOnFirstUseAndThenOnlySwapped) {
    struct Kind {
        const char* name;
        void (*show)(People*, int);
        TargetNode* (*part)(People*);
        const char* prefix;
        // The four values run from 13 to 16, with clothes between glasses and accessory, and the
        // cap in front of them all.
        int z;
        Vec2 position;
    };
    const Kind kinds[] = {
        {"glasses",
         [](People* p, int n) { p->showGlasses(n); },
         [](People* p) -> TargetNode* { return p->glasses; },
         "glasses",
         13,
         {383, 589}},
        {"cap",
         [](People* p, int n) { p->showCap(n); },
         [](People* p) -> TargetNode* { return p->cap; },
         "hat",
         16,
         {367, 648}},
        {"accessory",
         [](People* p, int n) { p->showHeadWear(n); },
         [](People* p) -> TargetNode* { return p->headWear; },
         "accessories",
         15,
         {397, -44}},
        {"clothes",
         [](People* p, int n) { p->showClothes(n); },
         [](People* p) -> TargetNode* { return p->clothes; },
         "clothes",
         14,
         {385, 208}},
    };
    // All kinds are put on one model, so its child count grows by one per round. That is why the
    // count is taken anew inside the loop.
    People* people = makePeople(1);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.part(people), nullptr);
        const size_t children = people->getChildrenCount();
        // The first call makes the part (which shows item 1) and swaps in item 7 at once.
        kind.show(people, 7);
        TargetNode* part = kind.part(people);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getParent(), people);
        EXPECT_EQ(part->getLocalZOrder(), kind.z);
        EXPECT_EQ(part->getPosition(), kind.position);
        EXPECT_EQ(part->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(part->displaySprite->getTexture(), texture(std::string(kind.prefix) + "_07.png"));
        engine::Sprite* sprite = part->displaySprite;

        // A second item must reuse both the part and its sprite. A part made anew would change the
        // pointer or raise the child count by two.
        kind.show(people, 3);
        EXPECT_EQ(kind.part(people), part);
        EXPECT_EQ(part->displaySprite.get(), sprite);
        EXPECT_EQ(part->getChildrenCount(), 1u);
        EXPECT_EQ(sprite->getTexture(), texture(std::string(kind.prefix) + "_03.png"));
        EXPECT_EQ(people->getChildrenCount(), children + 1);
    }

    // Hair needs no first-use check, as a loaded model already has it. Style 9 depends on the
    // skin, hence the 1 of model 1 in the name.
    people->showHair(9);
    EXPECT_EQ(people->hair->displaySprite->getTexture(), texture("hair_09_1.png"));
}
