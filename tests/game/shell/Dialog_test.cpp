#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/Base/Dialog.h"
#include "Classes/Base/KHelper.h"
#include "ShellFixture.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "support/FailureListener.h"

namespace {

class Answers : public DialogCallback {
public:
    void onNegativeClick(void* data) override {
        ++negative;
        userData = data;
    }
    void onPositiveClick(void* data) override {
        ++positive;
        userData = data;
    }
    int negative = 0;
    int positive = 0;
    void* userData = nullptr;
};

// A touch-taking layer under the dialog that records what reaches it.
class Below : public engine::Layer {
public:
    static Below* create() {
        auto* layer = new Below();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class DialogTest : public shelltest::GLSceneTest {
protected:
    void SetUp() override {
        GLSceneTest::SetUp();
        m_scene = engine::Scene::create();
        m_below = Below::create();
        m_scene->addChild(m_below);
        engine::Director::getInstance()->runWithScene(m_scene);
        s_platform->step(1);
    }

    Dialog* show(int buttonCount, DialogCallback* callback) {
        Dialog* dialog = Dialog::create(engine::Size(650, 400), &m_marker, buttonCount);
        dialog->setContentText("Are you sure you want to quit the game?");
        dialog->setCallback(callback);
        m_below->addChild(dialog, 9999);
        dialog->setPosition(engine::Director::getInstance()->getVisibleOrigin());
        s_platform->advance(0.4);  // popped in
        return dialog;
    }

    // Taps the centre of a button, in frame pixels (the 768 x 1024 frame is the world, y down).
    void tap(engine::Node* button) {
        const engine::Size size = button->getContentSize();
        const engine::Vec2 world =
            button->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        s_platform->tap(world.x, 1024.0f - world.y);
    }

    engine::Scene* m_scene = nullptr;
    Below* m_below = nullptr;
    int m_marker = 0;
};

TEST_F(DialogTest, TwoQuickTapsGiveOneAnswer) {
    Answers answers;
    Dialog* dialog = show(2, &answers);
    engine::RefPtr<Dialog> held(dialog);
    tap(dialog->getPositiveButton());
    s_platform->step(1);
    tap(dialog->getNegativeButton());
    s_platform->advance(0.5);
    EXPECT_EQ(answers.positive, 1);
    EXPECT_EQ(answers.negative, 0);
    EXPECT_EQ(answers.userData, &m_marker);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(m_below->touches, 0);
}

TEST_F(DialogTest, NegativeAnswerRemovesTheDialogAfterItsPopOut) {
    Answers answers;
    Dialog* dialog = show(2, &answers);
    engine::RefPtr<Dialog> held(dialog);
    tap(dialog->getNegativeButton());
    s_platform->advance(0.15);
    EXPECT_EQ(answers.negative, 0) << "answered before the pop-out ended";
    EXPECT_LT(held->getContentLayer()->getScale(), 1.0f);
    s_platform->advance(0.25);
    EXPECT_EQ(answers.negative, 1);
    EXPECT_EQ(held->getParent(), nullptr);
    // Its touch registration went with it: the layer below hears touches again.
    s_platform->tap(20, 20);
    EXPECT_EQ(m_below->touches, 1);
}

TEST_F(DialogTest, OneButtonIsCentredInTheBox) {
    Dialog* dialog = show(1, nullptr);
    ASSERT_EQ(dialog->getNegativeButton(), nullptr);
    engine::Node* button = dialog->getPositiveButton();
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre =
        button->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    EXPECT_NEAR(centre.x, 384.0f, 0.01f);
    // The box is 400 high and centred at 512: its buttons' row is at 0.3 of its height.
    EXPECT_NEAR(centre.y, 512.0f - 200.0f + 120.0f, 0.01f);
    EXPECT_EQ(dialog->getButtonMenu()->getChildrenCount(), 1u);
}

// Guards a dialog whose background picture cannot be loaded: its buttons and text were laid out
// on the picture's size, zero, so "no" landed off the screen and the dialog swallowed every
// touch. Laid out on the size it was asked for, both answers stay within reach.
TEST_F(DialogTest, WithoutItsBackgroundBothAnswersAreReachable) {
    testsupport::ExpectedErrors expectedErrors({"File not found: \"dialog_bg.png\""});
    // The game's images and fonts without the dialog's background.
    const std::filesystem::path root = shelltest::freshDirectory("dialog_no_background");
    std::filesystem::create_directories(root / "ImageSource");
    for (const auto& entry :
         std::filesystem::directory_iterator(shelltest::kResources + "/ImageSource")) {
        if (entry.path().filename() != "dialog_bg.png") {
            std::filesystem::create_symlink(entry.path(),
                                            root / "ImageSource" / entry.path().filename());
        }
    }
    std::filesystem::create_directory_symlink(shelltest::kResources + "/fonts", root / "fonts");
    engine::FileUtils::getInstance().setDefaultResourceRootPath(root.string());
    engine::TextureCache::getInstance().removeAllTextures();

    for (bool negative : {false, true}) {
        SCOPED_TRACE(negative ? "no" : "yes");
        Answers answers;
        engine::ScopedLogCapture log;
        Dialog* dialog = show(2, &answers);
        engine::RefPtr<Dialog> held(dialog);
        EXPECT_TRUE(log.contains("dialog_bg.png"));
        engine::Node* button = negative ? dialog->getNegativeButton() : dialog->getPositiveButton();
        const engine::Size size = button->getContentSize();
        const engine::Vec2 centre =
            button->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        EXPECT_GT(centre.x, 0.0f);
        EXPECT_LT(centre.x, 768.0f);
        // The box is 400 high and centred at 512: its buttons' row is at 0.3 of its height.
        EXPECT_NEAR(centre.y, 512.0f - 200.0f + 120.0f, 0.01f);
        tap(button);
        s_platform->advance(0.5);
        EXPECT_EQ(answers.negative, negative ? 1 : 0);
        EXPECT_EQ(answers.positive, negative ? 0 : 1);
        EXPECT_EQ(held->getParent(), nullptr);
    }
    engine::FileUtils::getInstance().setDefaultResourceRootPath(shelltest::kResources);
    engine::TextureCache::getInstance().removeAllTextures();
    std::filesystem::remove_all(root);
}

TEST_F(DialogTest, TouchesOutsideTheButtonsReachNothingBelow) {
    // A screen's button under the box: menus take touches before plain layers do, so only a
    // dialog asked before the screens' menus keeps it from firing.
    int screenButton = 0;
    engine::MenuItemSprite* button = KHelper::menuItemSprite("play.png");
    button->setCallback([&screenButton](engine::Ref*) { ++screenButton; });
    engine::Menu* screenMenu = engine::Menu::create(button);
    screenMenu->setPosition(0, 0);
    button->setPosition(384, 512);
    m_below->addChild(screenMenu);
    s_platform->step(1);
    Answers answers;
    Dialog* dialog = show(2, &answers);
    const float points[][2] = {{20, 20}, {384, 512}, {384, 1000}, {740, 300}};
    for (const auto& p : points) {
        s_platform->tap(p[0], p[1]);
    }
    s_platform->advance(0.5);
    EXPECT_EQ(m_below->touches, 0);
    EXPECT_EQ(screenButton, 0);
    EXPECT_EQ(answers.positive + answers.negative, 0);
    EXPECT_EQ(dialog->getParent(), m_below);
}

TEST_F(DialogTest, WithoutACallbackEitherButtonJustClosesIt) {
    for (bool positive : {true, false}) {
        Dialog* dialog = show(2, nullptr);
        engine::RefPtr<Dialog> held(dialog);
        tap(positive ? dialog->getPositiveButton() : dialog->getNegativeButton());
        s_platform->advance(0.5);
        EXPECT_EQ(held->getParent(), nullptr) << (positive ? "positive" : "negative");
    }
}

}  // namespace
