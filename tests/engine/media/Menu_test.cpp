/*
 * Drives a menu with synthetic touches on a headless 64 x 64 frame and checks what it claims,
 * shows and activates. The fixture puts two sprite items in a menu above a layer that claims every
 * touch offered to it, so that layer's counter tells whether the menu let a touch through. Item
 * callbacks append to shared lists that the tests compare, while drawn pixels reveal which image
 * an item shows. Touches and pixel reads count y from the top, but node positions count it from
 * the bottom. Layout and image files are checked on items of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MediaTest.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

// A full-window layer under the menu that claims every touch it is offered.
class BelowLayer : public Layer {
public:
    // The returned layer belongs to the autorelease pool, so a caller that needs it for longer
    // must take its own reference, as the fixture does with a RefPtr.
    static BelowLayer* create() {
        auto* layer = new BelowLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class MenuTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        scene = Scene::create();
        start(scene.get());
        below = BelowLayer::create();
        scene->addChild(below);
        // This extra node between scene and menu lets a test hide an ancestor of the menu, or
        // remove the menu through its parent.
        holder = Node::create();
        scene->addChild(holder, 1);
        first = makeItem("first");
        second = makeItem("second");
        second->setDisabledImage(solid(kBlue));
        // World y 48 with a 16 point high image spans 40 to 56 from the bottom, which is 64 - 56 =
        // 8 to 64 - 40 = 24 from the top. A touch at frame (16, 16) therefore hits the centre of
        // the first item.
        first->setPosition(16, 48);   // frame pixels 8..24 x 8..24
        second->setPosition(48, 48);  // frame pixels 40..56 x 8..24
        menu = Menu::create(first.get(), second.get());
        // With the menu at the origin, the item positions above are world points as they stand.
        menu->setPosition(0, 0);
        holder->addChild(menu);
        platform->step();
    }

    Sprite* solid(const Color4B& color) {
        return Sprite::createWithTexture(
            makeTexture(16, 16, std::vector<Color4B>(16 * 16, color)).get());
    }

    // Red normal image, green selected image; records its activations by name.
    MenuItemSprite* makeItem(const std::string& name) {
        return MenuItemSprite::create(solid(kRed), solid(kGreen), [this, name](Ref* sender) {
            activations.push_back(name);
            senders.push_back(sender);
        });
    }

    // Asks for a draw explicitly, so the pixel read back shows the current state even if nothing
    // else called for a new frame.
    Color4B drawnAt(int x, int y) {
        platform->requestDraw();
        platform->step();
        return pixel(x, y);
    }

    RefPtr<Scene> scene;
    RefPtr<BelowLayer> below;
    RefPtr<Node> holder;
    RefPtr<Menu> menu;
    RefPtr<MenuItemSprite> first;
    RefPtr<MenuItemSprite> second;
    std::vector<std::string> activations;
    // Plain pointers that keep nothing alive; compare them only while the fixture still holds the
    // item.
    std::vector<Ref*> senders;
};

TEST_F(MenuTest, PressedLookFollowsTheFingerAndReleaseInsideActivatesOnce) {
    EXPECT_EQ(menu->getTouchPriority(), Menu::HANDLER_PRIORITY);
    EXPECT_TRUE(colorNear(drawnAt(16, 16), kRed));

    platform->touchBegan(1, 16, 16);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(colorNear(drawnAt(16, 16), kGreen));

    platform->touchMoved(1, 16, 40);  // off the item
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(colorNear(drawnAt(16, 16), kRed));

    platform->touchMoved(1, 18, 18);  // back on
    EXPECT_TRUE(colorNear(drawnAt(16, 16), kGreen));
    EXPECT_TRUE(activations.empty()) << "nothing happens before the finger lifts";

    platform->touchEnded(1, 18, 18);
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(colorNear(drawnAt(16, 16), kRed));
    // An ASSERT, because senders[0] below may only be read once an activation has been recorded.
    ASSERT_EQ(activations, std::vector<std::string>{"first"});
    EXPECT_EQ(senders[0], first.get());
    EXPECT_EQ(below->began, 0) << "the menu swallows what it claims";
}

TEST_F(MenuTest, ReleaseOutsideOrCancelActivatesNothing) {
    struct Case {
        const char* what;
        std::function<void(HeadlessPlatform&)> finish;
    };
    // The first case lifts elsewhere without a move, so the release position itself has to count.
    // The last one cancels over the item, so only the kind of ending can prevent the activation.
    const Case cases[] = {
        {"lifted on empty space", [](HeadlessPlatform& p) { p.touchEnded(1, 16, 40); }},
        {"lifted on empty space after moving there",
         [](HeadlessPlatform& p) {
             p.touchMoved(1, 16, 40);
             p.touchEnded(1, 16, 40);
         }},
        {"lifted on the other item", [](HeadlessPlatform& p) { p.touchEnded(1, 48, 16); }},
        {"cancelled over the item", [](HeadlessPlatform& p) { p.touchCancelled(1, 16, 16); }},
    };
    // The cases share one menu and clear nothing in between, so a stray activation or a press left
    // behind by one case also fails the ones after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform->touchBegan(1, 16, 16);
        c.finish(*platform);
        EXPECT_TRUE(activations.empty());
        EXPECT_FALSE(first->isSelected());
        EXPECT_FALSE(second->isSelected());
        EXPECT_EQ(below->began, 0);
    }
    // The menu is ready for the next touch.
    platform->tap(16, 16);
    EXPECT_EQ(activations, std::vector<std::string>{"first"});
}

TEST_F(MenuTest, TouchesTheMenuMustNotClaimReachTheLayerBelow) {
    struct Case {
        const char* what;
        float x, y;
        std::function<void(bool)> set;  // false: the state that keeps the menu from claiming
    };
    const Case cases[] = {
        {"empty space", 16, 40, nullptr},
        {"disabled item", 48, 16, [this](bool on) { second->setEnabled(on); }},
        {"hidden item", 16, 16, [this](bool on) { first->setVisible(on); }},
        {"hidden menu", 16, 16, [this](bool on) { menu->setVisible(on); }},
        {"hidden parent", 16, 16, [this](bool on) { holder->setVisible(on); }},
        {"disabled menu", 16, 16, [this](bool on) { menu->setEnabled(on); }},
        {"touch disabled", 16, 16, [this](bool on) { menu->setTouchEnabled(on); }},
    };
    // Each case taps with the menu kept from claiming, then restores the state and taps again. The
    // restore also matters to the next case, which uses the same nodes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        below->began = 0;
        activations.clear();
        // Empty space has no state to switch, and calling an empty std::function would throw.
        if (c.set) {
            c.set(false);
        }
        platform->tap(c.x, c.y);
        EXPECT_EQ(below->began, 1);
        EXPECT_TRUE(activations.empty());
        if (c.set) {
            c.set(true);
            platform->tap(c.x, c.y);
            // Still 1 from the first tap: the second one went to the menu and gave the single
            // activation expected below.
            EXPECT_EQ(below->began, 1) << "claimed again once switched back";
            EXPECT_EQ(activations.size(), 1u);
        }
    }
}

TEST_F(MenuTest, ItemsShowTheirDisabledImageAndTheNormalOneWithoutIt) {
    second->setEnabled(false);
    EXPECT_TRUE(colorNear(drawnAt(48, 16), kBlue));
    first->setEnabled(false);
    EXPECT_TRUE(colorNear(drawnAt(16, 16), kRed));
    // Replacing the normal image takes effect at once (the music button swaps its pictures).
    first->setEnabled(true);
    first->setNormalImage(solid(kWhite));
    EXPECT_TRUE(colorNear(drawnAt(16, 16), kWhite));
}

// Guards against the menu or item being destroyed under the dispatcher when an action
// removes the menu or replaces the scene (run under ASan).
TEST_F(MenuTest, AnActionMayRemoveItsMenuAndChangeTheScene) {
    // Replaces the recording callback. Clearing the fixture's own references to the menu and the
    // item matters: they would otherwise keep both alive and hide a premature destruction.
    first->setCallback([this](Ref*) {
        activations.push_back("first");
        holder->removeAllChildren();
        menu = nullptr;
        this->first = nullptr;
        Director::getInstance()->replaceScene(Scene::create());
    });
    platform->tap(16, 16);
    platform->step(2);
    EXPECT_EQ(activations, std::vector<std::string>{"first"});
    // The fixture still holds the old scene, so its address cannot be reused by the new one and
    // the comparison is reliable.
    EXPECT_NE(Director::getInstance()->getRunningScene(), scene.get());
    platform->tap(16, 16);
    EXPECT_EQ(activations.size(), 1u);
}

TEST_F(MenuTest, AlignsItemsInARowOrAColumnAroundItsOrigin) {
    MenuItem* a = MenuItemSprite::create(solid(kRed), nullptr);
    MenuItem* b = MenuItemSprite::create(solid(kRed), nullptr);
    b->setScale(2.0f);  // 32 points wide and high
    Menu* row = Menu::create(a, b);
    // Laid out from the left edge at -29: the first item ends at -13, and 10 points of padding put
    // the second at -3, ending at 29. Each is centred on y 0 by its own height.
    row->alignItemsHorizontallyWithPadding(10.0f);
    // 16 + 10 + 32 = 58 wide, centred on 0.
    EXPECT_EQ(a->rect(), Rect(-29, -8, 16, 16));
    EXPECT_EQ(b->rect(), Rect(-3, -16, 32, 32));

    // From the top edge at 26 the first item reaches down to 10, and after 4 points of padding the
    // second spans 6 to -26. The scaled size counts here as well.
    row->alignItemsVerticallyWithPadding(4.0f);
    // 16 + 4 + 32 = 52 high, the first item on top.
    EXPECT_EQ(a->rect(), Rect(-8, 10, 16, 16));
    EXPECT_EQ(b->rect(), Rect(-16, -26, 32, 32));
}

TEST_F(MenuTest, ImageItemsAreMadeFromFilesAndMissingOnesAreEmpty) {
    testsupport::ExpectedErrors expectedErrors({"File not found"});
    MenuItemImage* item =
        MenuItemImage::create("particle_white.png", "particle_white.png", "", [](Ref*) {});
    EXPECT_EQ(item->getContentSize(), Size(4, 4));
    EXPECT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);

    // Standard error output is off only around the failing load and back on before the checks; the
    // capture must exist before the load to record its message.
    setStandardErrorLogging(false);
    ScopedLogCapture log;
    MenuItemImage* missing = MenuItemImage::create("no_such_button.png", "no_such_button.png");
    setStandardErrorLogging(true);
    EXPECT_TRUE(log.contains("no_such_button.png"));
    // A missing file still yields an item that can be used, only without any size.
    EXPECT_EQ(missing->getContentSize(), Size::ZERO);
}

}  // namespace
}  // namespace engine
