#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/COM/Cap.h"
#include "Classes/COM/Clothes.h"
#include "Classes/COM/Glasses.h"
#include "Classes/COM/HeadWear.h"
#include "Classes/COM/THair.h"
#include "Classes/COM/TSprite.h"
#include "DressFixture.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "support/FailureListener.h"

namespace {

using dresstest::DressTest;
using engine::Vec2;

struct TypeCase {
    int type;
    int count;
    const char* pattern;
    std::vector<float> rows;
};

const TypeCase kTypes[] = {
    {1, 9, "icon_hair_0%d.png", {780, 580, 380}},
    {2, 10, "icon_glasses_0%d.png", {780, 580, 380, 180}},
    {3, 14, "icon_hat_0%d.png", {800, 650, 500, 350, 200}},
    {4, 7, "icon_accessories_0%d.png", {780, 580, 380}},
    {5, 12, "icon_clothes_0%d.png", {780, 580, 380, 180}},
};

std::string iconName(const TypeCase& c, int n, int model) {
    char name[64];
    if (c.type == 1 && n == 9) {
        std::snprintf(name, sizeof(name), "icon_hair_09_%d.png", model);
    } else {
        std::snprintf(name, sizeof(name), c.pattern, n);
    }
    return name;
}

// Each type button opens a chooser of its own type whose icons carry their number, their
// picture (item 10 is "..._010.png"; hair 9 is the chosen model's own) and their grid place.
TEST_F(DressTest, TypeButtonsOpenTheirGrid) {
    for (int model : {1, 2}) {
        enter(model);
        for (const TypeCase& c : kTypes) {
            SCOPED_TRACE(testing::Message() << "model " << model << " type " << c.type);
            ChooseLayer* chooser = openChooser(c.type);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
            EXPECT_EQ(chooser->type, c.type);
            EXPECT_EQ(chooser->delegate, m_layer);
            ASSERT_EQ(chooser->getIcons().size(), size_t(c.count));
            for (int i = 0; i < c.count; ++i) {
                TSprite* icon = chooser->getIcons()[i].get();
                EXPECT_EQ(icon->itemNumber, i + 1);
                EXPECT_EQ(icon->itemType, c.type);
                EXPECT_EQ(icon->getTexture(),
                          engine::TextureCache::getInstance().addImage(iconName(c, i + 1, model)))
                    << "icon " << i + 1;
                EXPECT_EQ(icon->getPosition(), Vec2(184 + 200 * (i % 3), c.rows[i / 3]))
                    << "icon " << i + 1;
            }
            EXPECT_EQ(heard(dresstest::selectFilters()).size(), 1u);
            EXPECT_EQ(heard(dresstest::selectFilters())[0].rfind("SelectFilter", 0), 0u);
            tap(dresstest::kClose);
            s_platform->step(1);
            EXPECT_EQ(runningLayer<DrssUpLayer>(), m_layer);
            m_audio->clear();
        }
    }
}

// The snapshot of the dress-up screen (a canvas of the screen's size, and the copy it is drawn
// through) lived on in Common after the chooser had gone, through the show screen and home
// again. The chooser takes it over and it goes with the chooser, whichever way out.
TEST_F(DressTest, SnapshotGoesWithTheChooser) {
    enter();
    for (bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "picked" : "closed");
        ChooseLayer* chooser = openChooser(1);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(Common::shareCommon()->captureSprite, nullptr);
        EXPECT_EQ(Common::shareCommon()->captureCanvas, nullptr);
        engine::Sprite* background = nullptr;
        for (engine::Node* child : chooser->getChildren()) {
            if (child->getLocalZOrder() == -1) {
                background = dynamic_cast<engine::Sprite*>(child);
            }
        }
        ASSERT_NE(background, nullptr);
        engine::RefPtr<engine::Texture2D> snapshot(background->getTexture());
        ASSERT_NE(snapshot, nullptr);
        const size_t live = engine::Texture2D::getLiveBytes();
        if (pick) {
            tap(chooser->getIcons()[0]->getPosition());
        } else {
            tap(dresstest::kClose);
        }
        s_platform->step(2);
        ASSERT_EQ(runningLayer<DrssUpLayer>(), m_layer);
        // Only this test holds the snapshot's texture now: with it go its pixels.
        EXPECT_EQ(snapshot->getReferenceCount(), 1u);
        const size_t bytes = snapshot->getMemoryBytes();
        snapshot = nullptr;
        EXPECT_LE(engine::Texture2D::getLiveBytes() + bytes, live);
    }
}

TEST_F(DressTest, TypeOutsideTheTableHasAnEmptyGrid) {
    // Made outside the dress-up screen, the chooser has no snapshot to show behind the grid.
    testsupport::ExpectedErrors expectedErrors({"no snapshot of the dress-up screen"});
    for (int type : {0, 6, -1}) {
        engine::RefPtr<ChooseLayer> chooser(ChooseLayer::createLayer(type));
        chooser->loadAllData();
        EXPECT_EQ(chooser->getTypeNumber(), 0);
        EXPECT_TRUE(chooser->getIcons().empty());
    }
}

struct PickCase {
    int type;
    int item;
    int (*state)(People*);
};

const PickCase kPicks[] = {
    {1, 9, [](People* p) { return p->hair->state; }},
    {2, 10, [](People* p) { return p->glasses ? p->glasses->state : 0; }},
    {3, 14, [](People* p) { return p->cap ? p->cap->state : 0; }},
    {4, 3, [](People* p) { return p->headWear ? p->headWear->state : 0; }},
    {5, 11, [](People* p) { return p->clothes ? p->clothes->state : 0; }},
};

// A pick dresses the model, plays a filter sound and the success sound at once, closes the
// chooser, and about a second after the dress-up screen is back one of the eight voices; a
// second tap before the chooser has gone picks nothing more.
TEST_F(DressTest, PickingDressesTheModelAndPraisesLater) {
    std::vector<std::string> names = dresstest::selectFilters();
    names.push_back("SelectIconSuccessMusic");
    names.insert(names.end(), dresstest::kVoices.begin(), dresstest::kVoices.end());
    enter(3);
    for (const PickCase& c : kPicks) {
        SCOPED_TRACE(c.type);
        ChooseLayer* chooser = openChooser(c.type);
        ASSERT_NE(chooser, nullptr);
        m_audio->clear();
        const Vec2 icon = chooser->getIcons()[c.item - 1]->getPosition();
        tap(icon);
        tap(icon);  // same frame: the chooser is still up
        EXPECT_EQ(chooser->chosenNumber, c.item);
        EXPECT_EQ(c.state(m_people), c.item);
        std::vector<std::string> got = heard(names);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].rfind("SelectFilter", 0), 0u) << got[0];
        EXPECT_EQ(got[1], "SelectIconSuccessMusic");

        s_platform->step(1);
        EXPECT_EQ(runningLayer<DrssUpLayer>(), m_layer);
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
        s_platform->advance(0.9);
        EXPECT_EQ(heard(names).size(), 2u) << "the voice came early";
        s_platform->advance(0.2);
        got = heard(names);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_NE(std::find(dresstest::kVoices.begin(), dresstest::kVoices.end(), got[2]),
                  dresstest::kVoices.end())
            << got[2];
        EXPECT_EQ(m_people->getParent(), m_layer);
    }
}

// While the chooser stays up, the voice's delay does not run: it counts from the return.
TEST_F(DressTest, VoiceWaitsForTheDressUpScreen) {
    enter();
    ChooseLayer* chooser = openChooser(2);
    ASSERT_NE(chooser, nullptr);
    // Picked, but the chooser's pop is not allowed to take effect for a while.
    chooser->chosenNumber = 4;
    m_layer->chooseLayerBack(chooser);
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    s_platform->advance(2.0);
    m_audio->clear();
    engine::Director::getInstance()->popScene();
    s_platform->step(1);
    ASSERT_EQ(runningLayer<DrssUpLayer>(), m_layer);
    EXPECT_TRUE(heard(dresstest::kVoices).empty());
    s_platform->advance(1.1);
    EXPECT_EQ(heard(dresstest::kVoices).size(), 1u);
}

// Close and the back key leave without a sound and without touching the model; the back key
// in the chooser closes only the chooser.
TEST_F(DressTest, ClosingWithoutAPickChangesNothing) {
    enter();
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        ChooseLayer* chooser = openChooser(3);
        ASSERT_NE(chooser, nullptr);
        m_audio->clear();
        if (backKey) {
            KeypadDispatchCenter::getInstance()->keyBackClicked();
        } else {
            tap(dresstest::kClose);
        }
        s_platform->step(1);
        EXPECT_EQ(runningLayer<DrssUpLayer>(), m_layer);
        s_platform->advance(1.5);
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(m_people->cap, nullptr);
    }
}

// Only the first way out of the chooser (close, back key or pick) counts: until the next frame
// the chooser is still the running scene, and a second pop would take the dress-up scene with
// it and leave nothing to run; a pick after leaving would dress the model as well.
TEST_F(DressTest, ChooserClosesOnce) {
    enter();
    const std::vector<std::pair<const char*, std::function<void(ChooseLayer*)>>> firsts = {
        {"close button", [this](ChooseLayer*) { tap(dresstest::kClose); }},
        {"back key", [](ChooseLayer*) { KeypadDispatchCenter::getInstance()->keyBackClicked(); }},
        {"pick", [this](ChooseLayer* c) { tap(c->getIcons()[0]->getPosition()); }},
    };
    for (const auto& [name, first] : firsts) {
        SCOPED_TRACE(name);
        ChooseLayer* chooser = openChooser(2);
        ASSERT_NE(chooser, nullptr);
        first(chooser);
        KeypadDispatchCenter::getInstance()->keyBackClicked();
        tap(dresstest::kClose);
        tap(chooser->getIcons()[1]->getPosition());
        s_platform->step(1);
        EXPECT_EQ(runningLayer<DrssUpLayer>(), m_layer);
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
        EXPECT_NE(m_people->glasses ? m_people->glasses->state : 0, 2) << "picked after leaving";
    }
}

// The chooser shows the dress-up screen as it was, upright, under a black veil of 180: a
// point near the bottom and one near the top keep their own colours, darkened.
TEST_F(DressTest, ChooserShowsTheScreenUprightUnderAVeil) {
    enter();
    m_people->showHair(4);
    m_people->showGlasses(2);
    m_people->showClothes(3);
    s_platform->step(1);
    const Vec2 low = dresstest::frame(dresstest::typeButton(1));
    const Vec2 high = dresstest::frame({400, 1000});
    const engine::Color4B lowBefore = s_platform->readPixel(int(low.x), int(low.y));
    const engine::Color4B highBefore = s_platform->readPixel(int(high.x), int(high.y));
    ASSERT_FALSE(dresstest::sameColour(lowBefore, highBefore)) << "the probes cannot tell a flip";
    dresstest::DressTest::keepScreenshot("dressup-768x1024.png");
    ASSERT_NE(openChooser(1), nullptr);
    dresstest::DressTest::keepScreenshot("chooser-768x1024.png");
    auto veiled = [](engine::Color4B c) {
        auto f = [](int v) { return static_cast<uint8_t>(v * 75 / 255); };
        return engine::Color4B{f(c.r), f(c.g), f(c.b), 255};
    };
    EXPECT_TRUE(
        dresstest::sameColour(s_platform->readPixel(int(low.x), int(low.y)), veiled(lowBefore), 2));
    EXPECT_TRUE(dresstest::sameColour(s_platform->readPixel(int(high.x), int(high.y)),
                                      veiled(highBefore), 2));
}

}  // namespace
