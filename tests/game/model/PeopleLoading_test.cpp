/*
 * Checks the state of a model straight after loading, and of one that was created but not loaded.
 * makePeople supplies the loaded model; the tests then look at draw order and positions, compare
 * the pixels of the paint layers with their source pictures, and check the starting face and
 * hairstyle of each man. The last test skips loading and calls the tools directly, which must do
 * nothing and must not crash.
 */
#include <string>
#include <vector>

#include "Classes/COM/Eye.h"
#include "Classes/COM/Mouth.h"
#include "Classes/COM/THair.h"
#include "ModelFixture.h"

using engine::Node;
using engine::RenderTexture;
using engine::Vec2;

TEST_F(ModelTest, LoadedModelDrawsItsChildrenBackToFront) {
    People* people = makePeople(1);
    // Children are sorted lazily, normally when the scene is drawn. Without this call the list
    // could still be in the order of adding.
    people->sortAllChildren();
    // The order follows the z values in the table below. Children with equal z keep the order in
    // which they were added, as with the face sprite and the eyes, both at 0, so this list also
    // fixes the order of adding.
    const std::vector<Node*> expected = {
        people->displaySprite, people->eye,         people->hair,          people->mouth,
        people->cutLayer1,     people->cutLayer2,   people->spotLayer1,    people->spotLayer2,
        people->beardLayer2,   people->beardLayer1, people->beardHair1,    people->beardHair2,
        people->bubbleLayer,   people->foamLayer,   people->ointmentLayer, people->afterShaveLayer,
    };
    EXPECT_EQ(people->getChildren(), expected);

    struct Placed {
        Node* node;
        int z;
        Vec2 position;
    };
    // Several layers share the point (376, 460), the centre of the beard area, so beard, bubbles,
    // foam and salves cover the same part of the face.
    const Placed placed[] = {
        {people->eye, 0, {384, 636}},
        {people->hair, 1, {376, 762}},
        {people->mouth, 2, {383, 516}},
        {people->beardLayer1, 6, {376, 460}},
        {people->beardLayer2, 5, {376, 460}},
        {people->bubbleLayer, 8, {376, 460}},
        {people->foamLayer, 10, {376, 460}},
        {people->spotLayer1, 4, {261, 442}},
        {people->spotLayer2, 4, {512, 437}},
        {people->cutLayer1, 3, {475, 405}},
        {people->cutLayer2, 3, {242, 452}},
        {people->afterShaveLayer, 12, {376, 460}},
        {people->ointmentLayer, 11, {376, 460}},
        {people->beardHair1, 7, {257, 380}},
        {people->beardHair2, 7, {482, 372}},
    };
    for (const Placed& p : placed) {
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        EXPECT_EQ(p.node->getPosition(), p.position);
    }
    // Parts stand on their centres.
    for (const Node* part : {static_cast<Node*>(people->eye), static_cast<Node*>(people->hair),
                             static_cast<Node*>(people->mouth)}) {
        EXPECT_EQ(part->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    // The node takes its size from the face picture, not from the parts and layers added to it.
    EXPECT_EQ(people->getContentSize(), engine::Size(768, 1024));
}

TEST_F(ModelTest, BeardLayersStartFullAndEveryOtherLayerEmpty) {
    People* people = makePeople(1);
    struct Full {
        RenderTexture* layer;
        const char* file;
    };
    for (const Full& full : {Full{people->beardLayer1, "beard_m_01.png"},
                             Full{people->beardLayer2, "beard_m_02.png"}}) {
        SCOPED_TRACE(full.file);
        const Pixels layer = read(full.layer);
        const Pixels source = picture(full.file);
        ASSERT_EQ(layer.width(), source.width());
        ASSERT_EQ(layer.height(), source.height());
        // Mismatches are counted and checked once after the loops, so a wrong layer gives one
        // failure and not one per pixel.
        int mismatches = 0;
        int opaque = 0;
        for (int y = 0; y < layer.height(); ++y) {
            for (int x = 0; x < layer.width(); ++x) {
                engine::Color4B want = source.at(x, y);
                // Texels under the 0.1 target threshold are never copied.
                if (want.a < 26) {
                    // A tenth of 255 is 25.5, so a texel with alpha 25 is expected to be fully
                    // clear, while one with alpha 26 must arrive in the layer.
                    want = {0, 0, 0, 0};
                } else {
                    ++opaque;
                }
                if (!modeltest::sameColour(layer.at(x, y), want, 2)) {
                    ++mismatches;
                }
            }
        }
        // Guards the comparison below: if the picture were almost clear, an empty layer would
        // match it and the test would prove nothing.
        EXPECT_GT(opaque, layer.width() * layer.height() / 4);
        EXPECT_EQ(mismatches, 0);
        EXPECT_TRUE(full.layer->holdsSomething());
    }

    // A towel over the clean face erases nothing: the layers it wipes still hold nothing, so
    // the screen goes on leaving them out.
    people->startRemoveBubble(world({400, 380}));
    people->drawRemoveAllTypesBubble(world({440, 380}));

    for (RenderTexture* layer :
         {people->bubbleLayer, people->foamLayer, people->spotLayer1, people->spotLayer2,
          people->cutLayer1, people->cutLayer2, people->afterShaveLayer, people->ointmentLayer}) {
        const Pixels pixels = read(layer);
        int painted = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                // The comparison adds 1 for each texel that is not fully transparent, whatever its
                // colour.
                painted += pixels.at(x, y).a != 0;
            }
        }
        EXPECT_EQ(painted, 0) << "layer at z " << layer->getLocalZOrder();
        // The pixel count alone is not enough, because a layer could be clear and still be marked
        // as holding something after the towel's erasing pass.
        EXPECT_FALSE(layer->holdsSomething()) << "layer at z " << layer->getLocalZOrder();
        // Never painted, so no texture memory spent on it.
        EXPECT_FALSE(layer->hasCanvas()) << "layer at z " << layer->getLocalZOrder();
    }
}

TEST_F(ModelTest, EachManStartsWithHisOwnHairstyleAndSkin) {
    struct Man {
        int model;
        int hairstyle;
        const char* face;
    };
    for (const Man man :
         {Man{1, 1, "w_model.png"}, Man{2, 4, "y_model.png"}, Man{3, 5, "b_model.png"}}) {
        // The hairstyle number differs from the model number for two of the men: model 2 starts
        // with style 4 and model 3 with style 5.
        SCOPED_TRACE(man.face);
        People* people = makePeople(man.model);
        EXPECT_EQ(people->hair->state, man.hairstyle);
        EXPECT_EQ(people->getDisplayName(), man.face);
        EXPECT_EQ(people->displaySprite->getTexture(),
                  engine::TextureCache::getInstance().addImage(man.face));
        // Takes this man off the scene before the next one is made, so that no two models stand
        // there together.
        people->removeFromParent();
    }
}

TEST_F(ModelTest, ModelBeforeLoadingIgnoresEverythingButDisplay) {
    Common::shareCommon()->selectedModel = 1;
    // Created directly and not through makePeople, so the paint layers, eyes, mouth and hair do
    // not exist when the calls below arrive.
    People* people = People::create();
    m_scene->addChild(people);
    people->display();
    int hurt1 = 0, hurt2 = 0;
    engine::RefPtr<engine::Sprite> tweezers(engine::Sprite::create("tool8_2.png"));
    people->startRemoveBeard({300, 300});
    people->drawRemoveBeard({320, 300}, &hurt1, &hurt2);
    people->drawWaterRemoveBubble({320, 300});
    people->clampRemoveBeard({320, 300}, tweezers);
    people->fadeUnguentAndShaveAfter();
    people->playMouthAnimation(kMouthPain);
    people->updateService();
    // This point is the centre of the beard area and counts as inside on a loaded model. Before
    // loading the answer must be false.
    EXPECT_FALSE(people->isInBeardArea({376, 460}));
    // The one child is the face sprite from display(). Any part or layer created by the calls
    // above would raise the count.
    EXPECT_EQ(people->getChildrenCount(), 1u);
    // Lets a second pass, longer than the half second of a pain face, so that a timed step left
    // behind by the ignored calls would run within the test.
    advance(1.0);
}
