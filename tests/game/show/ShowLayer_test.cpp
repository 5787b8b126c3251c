#include <gtest/gtest.h>

#include <fstream>

#include "Classes/Base/Dialog.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/COM/People.h"
#include "Classes/Layers/MenuLayer.h"
#include "Classes/crossplatformapi/BackgroundWork.h"
#include "Classes/crossplatformapi/RuntimePermissionManager.h"
#include "ShowFixture.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenario/Stage.h"
#include "support/FailureListener.h"

namespace {

using showtest::FramePoint;
using showtest::ShowTest;

// Entering takes the model from the screen before: it becomes this layer's child under the
// drawing, bottom-centred, and outlives the old screen with what it wore and was painted with.
TEST_F(ShowTest, EnteringTakesTheModelOver) {
    ShowLayer* show = enterShow(2);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(m_people->getParent(), show);
    EXPECT_EQ(m_people->getLocalZOrder(), 0);
    EXPECT_LT(m_people->getLocalZOrder(), show->getDrawLayer()->getLocalZOrder());
    EXPECT_EQ(m_people->getPosition(), engine::Vec2(384, 0));
    EXPECT_EQ(m_people->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_TRUE(m_dressLayer->getChildren().empty());
    // Only the new parent holds it once the entry has dropped the factory's reference.
    EXPECT_EQ(m_people->getReferenceCount(), 1u);
    s_platform->step(2);
    EXPECT_EQ(m_people->getParent(), show);
}

// The photo is the screen without the overlay: the drawing and what lies under the buttons are
// in it, the buttons are not. It is saved once as a JPEG named after the local time, the alert
// says so, and the overlay is back on the same frame.
TEST_F(ShowTest, PhotoSavesTheScreenWithoutTheOverlay) {
    ShowLayer* show = enterShow();
    ShowUILayer* overlay = show->getUILayer();
    tap(showtest::kPen);
    tap(showtest::kRed);
    scenario::drag(*s_platform, {150, 400}, {450, 400}, 30);
    s_platform->step(1);

    // The screen as the photo should show it, drawn with the overlay hidden.
    overlay->setVisible(false);
    s_platform->requestDraw();
    s_platform->step(1);
    engine::RefPtr<engine::Image> expected(s_platform->readScreen());
    overlay->setVisible(true);
    s_platform->requestDraw();
    s_platform->step(1);
    engine::RefPtr<engine::Image> withButtons(s_platform->readScreen());

    engine::ScopedLogCapture log;
    tap(showtest::kPhoto);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(played("TakePhotoMusic"), 1);
    // The photo is drawn and read back at the start of the next frame, then answered and
    // written; the save's completion comes on the frame after.
    s_platform->step(3);
    ASSERT_EQ(photos(), std::vector<std::string>{kPhotoName});
    EXPECT_EQ(log.count("screen shot granted-------->"), 1);
    EXPECT_EQ(log.count("Save Successfully!"), 1);
    EXPECT_EQ(log.count("Save Failed!"), 0);
    EXPECT_EQ(overlay->getPhoto(), nullptr) << "the saved photo is still held";

    engine::Image saved;
    ASSERT_TRUE(saved.initWithImageFile((album() / kPhotoName).string()));
    ASSERT_EQ(saved.getWidth(), 768);
    ASSERT_EQ(saved.getHeight(), 1024);
    // JPEG rounding stays well inside this; a button or a missing stroke does not.
    constexpr int kTolerance = 24;
    const FramePoint buttons[] = {showtest::kMusic, showtest::kRed, showtest::kHome,
                                  showtest::kPhoto, showtest::kPen};
    for (const FramePoint& p : buttons) {
        SCOPED_TRACE(testing::Message() << "button at " << p.x << ", " << p.y);
        EXPECT_LE(difference(pixel(&saved, p), pixel(expected.get(), p)), kTolerance);
        EXPECT_GT(difference(pixel(&saved, p), pixel(withButtons.get(), p)), kTolerance)
            << "a button is in the photo";
    }
    const engine::Color4B stroke = pixel(&saved, {300, 400});
    EXPECT_GT(stroke.r, 200);
    EXPECT_LT(stroke.g, 60);
    EXPECT_LT(stroke.b, 60);
    const FramePoint model{384, 700};
    EXPECT_LE(difference(pixel(&saved, model), pixel(expected.get(), model)), kTolerance);
}

struct SaveCase {
    const char* name;
    bool deny;
    bool unwritableRoot;
    int files;
    const char* alert;  // nullptr: none
    bool photoHeld;
};

const SaveCase kSaves[] = {
    {"granted", false, false, 1, "Save Successfully!", false},
    {"refused", true, false, 0, nullptr, true},
    {"unwritable album", false, true, 0, "Save Failed!", false},
};

// Where the host shows the last frame until a new one is presented (the window), the step after
// the tap spends the screen's time on the photo: it draws and reads the photo and leaves the
// screen as it was; the step after that draws the screen, the overlay on it as before.
TEST_F(ShowTest, PhotoStepLeavesTheScreenWhereTheHostKeepsTheLastFrame) {
    ShowLayer* show = enterShow();
    ShowUILayer* overlay = show->getUILayer();
    engine::Director* director = engine::Director::getInstance();
    DesktopServices::getInstance()->setDenyPermissions(true);
    struct ChangedFramesOnly {
        explicit ChangedFramesOnly(engine::Director* d) : director(d) {
            director->setDrawsOnlyChangedFrames(true);
        }
        ~ChangedFramesOnly() { director->setDrawsOnlyChangedFrames(false); }
        engine::Director* director;
    } window(director);
    s_platform->setDrawEveryFrame(true);
    s_platform->step(1);
    engine::RefPtr<engine::Image> before(s_platform->readScreen());

    tap(showtest::kPhoto);
    EXPECT_EQ(overlay->getPhoto(), nullptr) << "drawn in the touch's handler";
    EXPECT_TRUE(director->isScreenKeptNextStep())
        << "a phone host cannot tell before the step that it is the photo's";
    s_platform->step(1);
    ASSERT_NE(overlay->getPhoto(), nullptr);
    EXPECT_FALSE(director->didDrawLastFrame()) << "the photo's step drew the screen too";
    s_platform->step(1);
    EXPECT_TRUE(director->didDrawLastFrame());
    EXPECT_TRUE(overlay->isVisible());
    engine::RefPtr<engine::Image> after(s_platform->readScreen());
    EXPECT_EQ(
        difference(pixel(after.get(), showtest::kPhoto), pixel(before.get(), showtest::kPhoto)), 0)
        << "the photo button is not on the screen as before";
    s_platform->setDrawEveryFrame(false);
}

// An app sent away between the tap and the next frame may lose its context: the photo asked
// for is taken before it goes, and saved once the answer comes.
TEST_F(ShowTest, PhotoAskedForIsTakenBeforeTheAppGoes) {
    ShowLayer* show = enterShow();
    ShowUILayer* overlay = show->getUILayer();
    tap(showtest::kPhoto);
    engine::NotificationCenter& notifications = engine::NotificationCenter::getInstance();
    notifications.postNotification("event_come_to_background");
    ASSERT_NE(overlay->getPhoto(), nullptr);
    notifications.postNotification("event_come_to_foreground");
    s_platform->step(3);
    EXPECT_EQ(photos(), std::vector<std::string>{kPhotoName});
    EXPECT_EQ(overlay->getPhoto(), nullptr) << "the saved photo is still held";
}

// What becomes of the photo by the host's answer and the album: a refusal keeps it waiting
// with no message, a failed save says so. Either way the menus unlock after the lock's time.
TEST_F(ShowTest, PhotoOutcomeFollowsThePermissionAndTheAlbum) {
    testsupport::ExpectedErrors expectedErrors(
        {"cannot create the folder", "Cannot write", "cannot write the photo"});
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.name);
        ShowLayer* show = enterShow();
        ShowUILayer* overlay = show->getUILayer();
        DesktopServices::getInstance()->setDenyPermissions(c.deny);
        std::string root = m_albumRoot;
        if (c.unwritableRoot) {
            // A plain file where the album's folder should go.
            root = (std::filesystem::path(m_albumRoot) / "blocked").string();
            std::ofstream(root) << "not a folder";
            DesktopServices::getInstance()->setAlbumRoot(root);
        }
        engine::ScopedLogCapture log;
        tap(showtest::kPhoto);
        s_platform->step(3);
        int files = 0;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(m_albumRoot, error)) {
            files += entry.path().extension() == ".jpg" ? 1 : 0;
        }
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(log.count("Save Successfully!") + log.count("Save Failed!"), c.alert ? 1 : 0);
        if (c.alert) {
            EXPECT_EQ(log.count(c.alert), 1);
        }
        EXPECT_EQ(overlay->getPhoto() != nullptr, c.photoHeld);
        EXPECT_FALSE(overlay->getMainMenu()->isTouchEnabled());
        s_platform->advance(1.6);
        EXPECT_TRUE(overlay->getMainMenu()->isTouchEnabled());
        EXPECT_TRUE(overlay->getTopMenu()->isTouchEnabled());
        EXPECT_TRUE(overlay->getColorMenu()->isTouchEnabled());

        std::filesystem::remove_all(album());
        DesktopServices::getInstance()->setAlbumRoot(m_albumRoot);
        DesktopServices::getInstance()->setDenyPermissions(false);
    }
}

// Two quick taps take one photo: the second falls in the lock. After the lock a second photo
// is taken, beside the first rather than over it.
TEST_F(ShowTest, PhotoLockTakesOnePhotoPerTapBurst) {
    enterShow();
    tap(showtest::kPhoto);
    s_platform->step(5);
    tap(showtest::kPhoto);
    s_platform->step(5);
    EXPECT_EQ(photos(), std::vector<std::string>{kPhotoName});
    EXPECT_EQ(played("TakePhotoMusic"), 1);

    s_platform->advance(1.5);
    tap(showtest::kPhoto);
    s_platform->step(2);
    EXPECT_EQ(photos(), (std::vector<std::string>{"2025-01-07 09:05:03 (2).jpg", kPhotoName}));
}

// A refused photo waits; the next photo replaces it and is saved when that one is granted.
TEST_F(ShowTest, NewPhotoReplacesOneThatWasNeverSaved) {
    ShowLayer* show = enterShow();
    ShowUILayer* overlay = show->getUILayer();
    DesktopServices::getInstance()->setDenyPermissions(true);
    tap(showtest::kPhoto);
    s_platform->step(2);
    engine::RefPtr<engine::Image> first(overlay->getPhoto());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getReferenceCount(), 2u);

    s_platform->advance(1.6);
    DesktopServices::getInstance()->setDenyPermissions(false);
    tap(showtest::kPhoto);
    EXPECT_NE(overlay->getPhoto(), first.get());
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the old photo is still held";
    s_platform->step(2);
    EXPECT_EQ(photos(), std::vector<std::string>{kPhotoName});
}

// The photo's canvas, a screen's worth of pixels, stayed through the fade to the home menu
// (the largest moment of a play-through, with both screens alive). It is kept for the next
// photo, which still shows the screen as it is, and goes as the player answers to go home.
TEST_F(ShowTest, PhotoCanvasStaysForTheNextPhotoAndGoesWithTheScreen) {
    ShowLayer* show = enterShow();
    ShowUILayer* overlay = show->getUILayer();
    DesktopServices::getInstance()->setDenyPermissions(true);
    // The photo's canvas: a band of a quarter of the screen's height.
    const size_t canvasBytes = size_t(768) * (1024 / 4) * 4;
    const auto strokeIn = [](const engine::Image* photo) {
        const engine::Color4B c = pixel(photo, {300, 400});
        return c.r > 200 && c.g < 60 && c.b < 60;
    };
    s_platform->requestDraw();
    s_platform->step(1);
    const size_t before = engine::Texture2D::getLiveBytes();
    tap(showtest::kPhoto);
    s_platform->step(2);
    ASSERT_NE(overlay->getPhoto(), nullptr);
    EXPECT_FALSE(strokeIn(overlay->getPhoto()));
    EXPECT_GE(engine::Texture2D::getLiveBytes(), before + canvasBytes) << "no canvas kept";
    s_platform->advance(1.6);

    tap(showtest::kPen);
    tap(showtest::kRed);
    scenario::drag(*s_platform, {150, 400}, {450, 400}, 30);
    s_platform->advance(1.6);
    tap(showtest::kPhoto);
    s_platform->step(2);
    ASSERT_NE(overlay->getPhoto(), nullptr);
    EXPECT_TRUE(strokeIn(overlay->getPhoto())) << "no stroke in the second photo";
    s_platform->advance(1.6);

    // The home menu's pictures loaded already, so that the answer adds none of its own.
    engine::RefPtr<engine::Scene> home(MenuLayer::scene());
    const size_t onScreen = engine::Texture2D::getLiveBytes();
    overlay->onPositiveClick(nullptr);
    EXPECT_LE(engine::Texture2D::getLiveBytes() + canvasBytes, onScreen);
}

// The screen's leaving withdraws it as the permission delegate: the answer to a photo taken just
// before reaches nothing, and nothing is saved.
TEST_F(ShowTest, AnswerAfterLeavingReachesNothing) {
    ShowLayer* show = enterShow();
    engine::RefPtr<ShowUILayer> overlay(show->getUILayer());
    engine::ScopedLogCapture log;
    tap(showtest::kPhoto);
    EXPECT_EQ(RuntimePermissionManager::getInstance()->getDelegate(), overlay.get());
    engine::Director::getInstance()->reset();
    EXPECT_EQ(RuntimePermissionManager::getInstance()->getDelegate(), nullptr);
    EXPECT_EQ(overlay->getPhoto(), nullptr);
    overlay = nullptr;
    engine::AutoreleasePool::current().clear();
    s_platform->step(3);
    EXPECT_TRUE(photos().empty());
    EXPECT_EQ(log.count("screen shot granted"), 0);
}

// With the worker thread on, as in the window: the photo is written away from the engine thread
// and its alert comes back through it, on the frame after the write, to an overlay that has left
// the screen meanwhile (kept alive by the save, not freed under it).
TEST_F(ShowTest, PhotoWrittenOnTheWorkerReportsBackOnTheEngineThread) {
    ShowLayer* show = enterShow();
    engine::RefPtr<ShowUILayer> overlay(show->getUILayer());
    engine::ScopedLogCapture log;
    struct Worker {
        Worker() { BackgroundWork::useWorkerThread(true); }
        ~Worker() { BackgroundWork::useWorkerThread(false); }
    } worker;
    tap(showtest::kPhoto);
    s_platform->step(2);  // answered, read back, handed to the worker
    ASSERT_NE(overlay->getPhoto(), nullptr);
    BackgroundWork::waitUntilIdle();
    EXPECT_EQ(photos(), std::vector<std::string>{kPhotoName});
    EXPECT_EQ(log.count("Save Successfully!"), 0) << "the alert came off the engine thread";

    show->removeFromParentAndCleanup(true);
    EXPECT_EQ(overlay->getPhoto(), nullptr) << "the photo outlived the screen";
    overlay = nullptr;
    engine::AutoreleasePool::current().clear();
    s_platform->step(1);
    EXPECT_EQ(log.count("Save Successfully!"), 1);
}

enum class Open { HomeButton, BackKey };

// The home question: asked once however often it is called for, no leaves the screen as it was
// and lets the question come again, yes plays the home sound and fades to the home menu.
TEST_F(ShowTest, HomeAsksFirst) {
    for (Open open : {Open::HomeButton, Open::BackKey}) {
        SCOPED_TRACE(open == Open::HomeButton ? "home button" : "back key");
        ShowLayer* show = enterShow();
        ShowUILayer* overlay = show->getUILayer();
        auto openDialog = [&] {
            if (open == Open::HomeButton) {
                tap(showtest::kHome);
            } else {
                KeypadDispatchCenter::getInstance()->keyBackClicked();
            }
            s_platform->advance(0.4);  // popped in
        };
        auto dialogs = [&] {
            int count = 0;
            for (engine::Node* child : overlay->getChildren()) {
                count += dynamic_cast<Dialog*>(child) ? 1 : 0;
            }
            return count;
        };
        auto press = [&](bool positive) {
            Dialog* dialog = nullptr;
            for (engine::Node* child : overlay->getChildren()) {
                dialog = dialog ? dialog : dynamic_cast<Dialog*>(child);
            }
            ASSERT_NE(dialog, nullptr);
            engine::Node* button =
                positive ? dialog->getPositiveButton() : dialog->getNegativeButton();
            const engine::Size size = button->getContentSize();
            const engine::Vec2 world =
                button->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
            s_platform->tap(world.x, 1024.0f - world.y);
        };

        openDialog();
        EXPECT_EQ(dialogs(), 1);
        EXPECT_TRUE(overlay->isDialogShowing());
        KeypadDispatchCenter::getInstance()->keyBackClicked();
        tap(showtest::kHome);
        s_platform->advance(0.4);
        EXPECT_EQ(dialogs(), 1);
        EXPECT_EQ(played("ButtonMusic") + played("HomeBtnMusic"), 0) << "a sound on opening";

        press(false);
        s_platform->advance(0.5);
        EXPECT_EQ(dialogs(), 0);
        EXPECT_FALSE(overlay->isDialogShowing());
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), show->getParent());

        openDialog();
        EXPECT_EQ(dialogs(), 1);
        // Confirming stops what runs on the model and on his parts as the fade begins.
        People* people = show->getPeople();
        ASSERT_NE(people, nullptr);
        ASSERT_FALSE(people->getChildren().empty());
        engine::Node* part = people->getChildren().at(0);
        people->runAction(engine::DelayTime::create(100));
        part->runAction(engine::DelayTime::create(100));
        press(true);
        s_platform->advance(0.5);
        EXPECT_EQ(played("HomeBtnMusic"), 1);
        EXPECT_EQ(people->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(part->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(overlay->isDialogShowing()) << "a new question could open during the fade";
        s_platform->advance(1.2);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        ASSERT_NE(running, nullptr);
        ASSERT_FALSE(running->getChildren().empty());
        EXPECT_NE(dynamic_cast<MenuLayer*>(running->getChildren().at(0)), nullptr);
    }
}

// The pen shows the colours and the eraser hides them; the chosen colour outlasts the eraser.
// A stroke hides every menu while the finger is down and gives back exactly what was shown.
TEST_F(ShowTest, PenEraserAndMenusWhileDrawing) {
    ShowLayer* show = enterShow();
    ShowUILayer* overlay = show->getUILayer();
    DrawLayer* draw = show->getDrawLayer();
    EXPECT_FALSE(overlay->getColorMenu()->isVisible());
    EXPECT_EQ(draw->getDrawType(), kDarwTypeNone);

    struct Step {
        FramePoint button;
        bool colours;
        DarwType type;
    };
    const Step steps[] = {{showtest::kPen, true, kDarwTypePen},
                          {showtest::kRed, true, kDarwTypePen},
                          {showtest::kEraser, false, kDarwTypeEraser},
                          {showtest::kPen, true, kDarwTypePen}};
    for (const Step& s : steps) {
        tap(s.button);
        EXPECT_EQ(overlay->getColorMenu()->isVisible(), s.colours);
        EXPECT_EQ(draw->getDrawType(), s.type);
    }
    EXPECT_EQ(draw->getDrawColor(), (engine::Color4B{255, 0, 0, 255}));
    int filters = 0;
    for (int n = 1; n <= 10; ++n) {
        filters += played("SelectFilter" + std::to_string(n));
    }
    EXPECT_EQ(filters, 3);
    EXPECT_EQ(played("ButtonMusic"), 1);

    for (bool colours : {true, false}) {
        SCOPED_TRACE(colours ? "pen" : "eraser");
        tap(colours ? showtest::kPen : showtest::kEraser);
        s_platform->touchBegan(0, 200, 300);
        EXPECT_FALSE(overlay->getTopMenu()->isVisible());
        EXPECT_FALSE(overlay->getColorMenu()->isVisible());
        EXPECT_FALSE(overlay->getMainMenu()->isVisible());
        s_platform->touchMoved(0, 260, 320);
        s_platform->touchEnded(0, 260, 320);
        EXPECT_TRUE(overlay->getTopMenu()->isVisible());
        EXPECT_EQ(overlay->getColorMenu()->isVisible(), colours);
        EXPECT_TRUE(overlay->getMainMenu()->isVisible());
    }
}

// The music button switches music and effects together, its click heard before the switch:
// heard turning off, silent turning on. Its picture follows.
TEST_F(ShowTest, MusicSwitchesBothTogether) {
    ShowLayer* show = enterShow();
    auto* music = dynamic_cast<engine::MenuItemSprite*>(
        show->getUILayer()->getTopMenu()->getChildByTag(ShowUILayer::kTagMusic));
    ASSERT_NE(music, nullptr);
    auto shows = [&](const char* image) {
        auto* sprite = dynamic_cast<engine::Sprite*>(music->getNormalImage());
        return sprite &&
               sprite->getTexture() == engine::TextureCache::getInstance().addImage(image);
    };
    EXPECT_TRUE(shows("music_1.png"));
    tap(showtest::kMusic);
    EXPECT_FALSE(audio()->musicEnabled);
    EXPECT_FALSE(audio()->effectEnabled);
    EXPECT_EQ(played("ButtonMusic"), 1);
    EXPECT_TRUE(shows("music_2.png"));
    tap(showtest::kMusic);
    EXPECT_TRUE(audio()->musicEnabled);
    EXPECT_TRUE(audio()->effectEnabled);
    EXPECT_EQ(played("ButtonMusic"), 1);
    EXPECT_TRUE(shows("music_1.png"));
}

}  // namespace
