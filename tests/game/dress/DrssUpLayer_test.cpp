#include <gtest/gtest.h>

#include <cstring>

#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/COM/Cap.h"
#include "Classes/COM/Glasses.h"
#include "Classes/COM/Mouth.h"
#include "Classes/Layers/DrassUpUILayer.h"
#include "Classes/Layers/GameLayer.h"
#include "Classes/Layers/GameScene.h"
#include "Classes/Layers/ShowLayer.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "DressFixture.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"

namespace {

using dresstest::DressTest;
using engine::Vec2;

// Entering takes the model from the grooming layer and stands it bottom-centred; the
// returns from the chooser report the scene again but leave the model where it is.
TEST_F(DressTest, EnteringTakesTheModelOverOnce) {
    engine::ScopedLogCapture log;
    enter();
    EXPECT_EQ(m_people->getParent(), m_layer);
    EXPECT_EQ(m_people->getLocalZOrder(), 1);
    EXPECT_EQ(m_people->getPosition(), Vec2(384, 0));
    EXPECT_EQ(m_people->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_TRUE(m_people->isRunning());
    EXPECT_EQ(m_groom->getChildrenCount(), 0u);
    EXPECT_EQ(log.count("level=DressUpScene"), 1);
    EXPECT_EQ(m_layer->getUILayer()->getLocalZOrder(), 4);
    EXPECT_EQ(m_layer->getTypeMenu()->getLocalZOrder(), 3);

    m_people->setPosition(200, 10);
    ASSERT_NE(openChooser(2), nullptr);
    EXPECT_EQ(log.count("level=ChooseScene"), 1);
    tap(dresstest::kClose);
    s_platform->step(1);
    EXPECT_EQ(log.count("level=DressUpScene"), 2);
    EXPECT_EQ(m_people->getParent(), m_layer);
    EXPECT_EQ(m_people->getPosition(), Vec2(200, 10));
}

// Taking the model over puts his mouth back to normal and wipes the ointment and after-shave
// (cleared, at full opacity again); a return from the chooser does neither.
TEST_F(DressTest, TakingTheModelOverResetsMouthAndWipesSalves) {
    enter();
    auto salved = [](engine::RenderTexture* layer) {
        engine::RefPtr<engine::Image> image = layer->readImage();
        const size_t centre =
            (size_t(image->getHeight() / 2) * image->getWidth() + size_t(image->getWidth() / 2)) *
            4;
        return image->getData()[centre + 3] != 0;
    };
    auto salve = [this] {
        m_people->mouth->display(kMouthPain);
        for (engine::RenderTexture* layer : {m_people->ointmentLayer, m_people->afterShaveLayer}) {
            layer->clear(1, 1, 1, 1);
            layer->getSprite()->setOpacity(100);
        }
    };
    salve();
    ASSERT_NE(openChooser(4), nullptr);
    tap(dresstest::kClose);
    s_platform->step(1);
    ASSERT_EQ(runningLayer<DrssUpLayer>(), m_layer);
    EXPECT_EQ(m_people->mouth->state, kMouthPain);
    for (engine::RenderTexture* layer : {m_people->ointmentLayer, m_people->afterShaveLayer}) {
        EXPECT_TRUE(salved(layer));
        EXPECT_EQ(layer->getSprite()->getOpacity(), 100);
    }

    enterDressUp(m_people);  // a new dress-up screen takes him from this one
    ASSERT_EQ(m_people->getParent(), m_layer);
    EXPECT_EQ(m_people->mouth->state, kMouthNormal);
    for (engine::RenderTexture* layer : {m_people->ointmentLayer, m_people->afterShaveLayer}) {
        EXPECT_FALSE(salved(layer));
        EXPECT_EQ(layer->getSprite()->getOpacity(), 255);
    }
}

// Back, by button or key, fades to grooming around the same, dressed model; the back key
// goes to the chooser while it is up and closes only the chooser.
TEST_F(DressTest, BackGoesToGroomingWithTheDressedModel) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "back button");
        enter(2);
        m_people->showGlasses(5);
        if (backKey) {
            ASSERT_NE(openChooser(4), nullptr);
            KeypadDispatchCenter::getInstance()->keyBackClicked();
            s_platform->step(1);
            ASSERT_EQ(runningLayer<DrssUpLayer>(), m_layer) << "the key left the chooser's screen";
            m_audio->clear();
            KeypadDispatchCenter::getInstance()->keyBackClicked();
        } else {
            tap(dresstest::kBack);
        }
        EXPECT_EQ(sounds(), std::vector<std::string>{effect("PriviousBtnMusic")});
        s_platform->step(70);
        GameScene* groom = runningLayer<GameScene>();
        ASSERT_NE(groom, nullptr);
        EXPECT_EQ(groom->getGameLayer()->getPeople(), m_people);
        EXPECT_EQ(m_people->getParent(), groom->getGameLayer());
        ASSERT_NE(m_people->glasses, nullptr);
        EXPECT_EQ(m_people->glasses->state, 5);
    }
}

// The grooming tools' pictures (a few megabytes of textures) stayed with the model through the
// dress-up and show screens. Dress-up lets them go and the painted layers keep their pixels;
// back on the grooming screen they are loaded again and the tools paint as before.
TEST_F(DressTest, DressUpLetsTheGroomingPicturesGoAndGroomingTakesThemBack) {
    scenario::runAlone(*s_platform, [&] {
        engine::Scene* scene = engine::Scene::create();
        m_groom = engine::Layer::create();
        scene->addChild(m_groom.get());
        m_people = scenario::placeModel(m_groom.get(), 1, {300, 40}, 5);
        return scene;
    });
    ASSERT_NE(m_people->foamImage, nullptr);
    engine::RefPtr<engine::Image> beard = m_people->beardLayer1->readImage();
    enterDressUp(m_people);
    EXPECT_EQ(m_people->foamImage, nullptr);
    EXPECT_EQ(m_people->beardImage1, nullptr);
    engine::RefPtr<engine::Image> kept = m_people->beardLayer1->readImage();
    ASSERT_EQ(kept->getDataLength(), beard->getDataLength());
    EXPECT_EQ(std::memcmp(kept->getData(), beard->getData(), beard->getDataLength()), 0)
        << "the beard's layer changed";
    // A tool reached anyway does nothing.
    m_people->startAddForm(Vec2(376, 460));
    m_people->drawAddForm(Vec2(380, 470));
    EXPECT_FALSE(m_people->foamLayer->holdsSomething());

    tap(dresstest::kBack);
    s_platform->step(70);
    ASSERT_NE(runningLayer<GameScene>(), nullptr);
    ASSERT_NE(m_people->foamImage, nullptr);
    const Vec2 face = m_people->convertToWorldSpace(m_people->foamLayer->getPosition());
    m_people->startAddForm(face);
    m_people->drawAddForm(face + Vec2(20, 0));
    EXPECT_TRUE(m_people->foamLayer->holdsSomething());
}

// Next fades to the show screen, which takes the model as dressed.
TEST_F(DressTest, NextTakesTheModelToTheShowScreen) {
    enter();
    m_people->showCap(6);
    tap(dresstest::kNext);
    EXPECT_EQ(sounds(), std::vector<std::string>{effect("NextBtnMusic")});
    s_platform->step(70);
    ShowLayer* show = runningLayer<ShowLayer>();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->getPeople(), m_people);
    EXPECT_EQ(m_people->getParent(), show);
    ASSERT_NE(m_people->cap, nullptr);
    EXPECT_EQ(m_people->cap->state, 6);
}

TEST_F(DressTest, MoreGamesOpensTheGateAndStays) {
    enter();
    tap(dresstest::kMoreGames);
    EXPECT_EQ(sounds(), std::vector<std::string>{effect("ButtonMusic")});
    EXPECT_TRUE(DesktopServices::getInstance()->isGateOpen());
    s_platform->step(2);
    EXPECT_EQ(runningLayer<DrssUpLayer>(), m_layer);
}

// The overlay holds the back key exactly while the dress-up scene shows, the chooser while it
// is up.
TEST_F(DressTest, BackKeyGoesToTheTopmostScreen) {
    KeypadDispatchCenter* keys = KeypadDispatchCenter::getInstance();
    const size_t before = keys->getDelegateCount();
    enter();
    EXPECT_EQ(keys->getDelegateCount(), before + 1);
    ASSERT_NE(openChooser(1), nullptr);
    EXPECT_EQ(keys->getDelegateCount(), before + 1);
    tap(dresstest::kClose);
    s_platform->step(1);
    EXPECT_EQ(keys->getDelegateCount(), before + 1);
    engine::Director::getInstance()->reset();
    EXPECT_EQ(keys->getDelegateCount(), before);
}

}  // namespace
