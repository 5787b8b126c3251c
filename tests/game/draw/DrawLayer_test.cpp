#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../shell/ShellFixture.h"
#include "Classes/scribble/DrawLayer.h"
#include "Classes/scribble/DrawLayerDelegate.h"
#include "engine/director/GLView.h"
#include "engine/events/NotificationCenter.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Color4B;
using engine::Vec2;

// A 192 x 256 frame showing the 768 x 1024 design area: four points to a frame pixel.
constexpr float kPointsPerPixel = 4.0f;
constexpr float kFrameHeight = 256.0f;
constexpr Color4B kClear{0, 0, 0, 0};

class Notices : public DrawLayerDelegate {
public:
    void drawLayerStartDraw() override { heard.push_back("start"); }
    void drawLayerEndDraw() override { heard.push_back("end"); }
    std::vector<std::string> heard;
};

// A touch-taking layer under the drawing that records what reaches it.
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

bool near(const Color4B& a, const Color4B& b, int tolerance = 1) {
    auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

std::string text(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = lengthSquared > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return p.distance(a + ab * t);
}

// Canvas pixels by canvas coordinates (origin bottom-left, y up, one pixel per point).
struct CanvasPixels {
    engine::RefPtr<engine::Image> image;
    int width() const { return image->getWidth(); }
    int height() const { return image->getHeight(); }
    Color4B at(int x, int y) const {
        const int row = image->getHeight() - 1 - y;
        const uint8_t* p = image->getData() + (size_t(row) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

class DrawLayerTest : public shelltest::GLSceneTest {
public:
    static void SetUpTestSuite() {
        makePlatform(192, 256);
        if (s_platform) {
            engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(768, 1024);
        }
    }

protected:
    void SetUp() override {
        GLSceneTest::SetUp();
        m_scene = engine::Scene::create();
        m_below = Below::create();
        m_scene->addChild(m_below);
        m_layer = DrawLayer::create();
        ASSERT_NE(m_layer, nullptr);
        m_layer->setDelegate(&m_notices);
        m_scene->addChild(m_layer, 1);
        engine::Director::getInstance()->runWithScene(m_scene);
        s_platform->step(1);
    }

    static float frameX(Vec2 world) { return world.x / kPointsPerPixel; }
    static float frameY(Vec2 world) { return kFrameHeight - world.y / kPointsPerPixel; }
    void begin(Vec2 world, int id = 0) { s_platform->touchBegan(id, frameX(world), frameY(world)); }
    void move(Vec2 world, int id = 0) { s_platform->touchMoved(id, frameX(world), frameY(world)); }
    void end(Vec2 world, int id = 0) { s_platform->touchEnded(id, frameX(world), frameY(world)); }
    void stroke(const std::vector<Vec2>& path, int id = 0) {
        begin(path.front(), id);
        for (size_t i = 1; i < path.size(); ++i) {
            move(path[i], id);
        }
        end(path.back(), id);
    }

    CanvasPixels canvas() const { return {m_layer->getCanvas()->readImage()}; }

    // Every pixel within `inside` of a path has `ink`, every one farther than `outside` from all
    // paths has `rest`; the band between is the brush's soft rim and the unit that a segment
    // stops short of its end.
    static void expectBand(const CanvasPixels& pixels, const std::vector<Vec2>& path, float inside,
                           float outside, Color4B ink, Color4B rest) {
        expectBands(pixels, {path}, inside, outside, ink, rest);
    }
    static void expectBands(const CanvasPixels& pixels, const std::vector<std::vector<Vec2>>& paths,
                            float inside, float outside, Color4B ink, Color4B rest) {
        int wrong = 0;
        for (int y = 0; y < pixels.height() && wrong < 5; ++y) {
            for (int x = 0; x < pixels.width() && wrong < 5; ++x) {
                const Vec2 centre(x + 0.5f, y + 0.5f);
                float d = std::numeric_limits<float>::max();
                for (const std::vector<Vec2>& path : paths) {
                    d = std::min(d, centre.distance(path.front()));
                    for (size_t i = 1; i < path.size(); ++i) {
                        d = std::min(d, distanceToSegment(centre, path[i - 1], path[i]));
                    }
                }
                const Color4B c = pixels.at(x, y);
                if ((d <= inside && !near(c, ink)) || (d > outside && !near(c, rest))) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") at " << d << " from the path is "
                                  << text(c);
                    ++wrong;
                }
            }
        }
    }

    engine::Scene* m_scene = nullptr;
    Below* m_below = nullptr;
    DrawLayer* m_layer = nullptr;
    Notices m_notices;
};

// Guards the segment's promise: stamps from A one unit apart, stopping short of B, so that a
// stroke's joints are stamped once (by the segment they begin). A one-pixel brush at pixel
// centres shows every stamp.
TEST_F(DrawLayerTest, SegmentStampsFromItsStartAndNeverItsEnd) {
    const std::vector<uint8_t> white{255, 255, 255, 255};
    engine::RefPtr<engine::Texture2D> texture = engine::makeRef<engine::Texture2D>();
    ASSERT_TRUE(texture->initWithData(white.data(), 1, 1, true));
    engine::RefPtr<engine::Sprite> brush(engine::Sprite::createWithTexture(texture.get()));
    const Color4B ink{255, 255, 255, 255};
    struct Pixel {
        int x, y;
    };
    const struct {
        const char* name;
        Vec2 from, to;
        std::vector<Pixel> stamped;
        Pixel end;
    } cases[] = {
        {"across",
         {100.5f, 50.5f},
         {104.5f, 50.5f},
         {{100, 50}, {101, 50}, {102, 50}, {103, 50}},
         {104, 50}},
        {"up", {200.5f, 60.5f}, {200.5f, 63.5f}, {{200, 60}, {200, 61}, {200, 62}}, {200, 63}},
        {"back", {304.5f, 70.5f}, {302.5f, 70.5f}, {{304, 70}, {303, 70}}, {302, 70}},
        {"under a unit", {400.5f, 90.5f}, {401.0f, 90.5f}, {}, {400, 90}},
    };
    for (const auto& c : cases) {
        m_layer->draw(brush.get(), m_layer->getCanvas(), c.from, c.to);
    }
    const CanvasPixels pixels = canvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Pixel& p : c.stamped) {
            EXPECT_TRUE(near(pixels.at(p.x, p.y), ink)) << p.x << ", " << p.y;
        }
        EXPECT_TRUE(near(pixels.at(c.end.x, c.end.y), kClear))
            << "the end point " << c.end.x << ", " << c.end.y << " is "
            << text(pixels.at(c.end.x, c.end.y));
    }
}

TEST_F(DrawLayerTest, FreshCanvasCoversTheScreenTransparentAndDetached) {
    engine::RenderTexture* target = m_layer->getCanvas();
    EXPECT_EQ(target->getPixelsWide(), 768);
    EXPECT_EQ(target->getPixelsHigh(), 1024);
    auto& center = engine::NotificationCenter::getInstance();
    EXPECT_FALSE(center.hasObserver(target, "event_come_to_background"));
    EXPECT_FALSE(center.hasObserver(target, "event_come_to_foreground"));
    expectBand(canvas(), {Vec2(0, 0)}, -1, -1, kClear, kClear);
}

// A pen stroke in the bottom-left quarter (so a canvas drawn upside down or mirrored fails):
// the colour lies along the path, one long segment included, and nowhere else. The screen
// shows it in the same place.
TEST_F(DrawLayerTest, PenStrokeLeavesTheColourAlongThePathOnly) {
    m_layer->setDrawType(kDarwTypePen);
    m_layer->setDrawColor(Color4B{200, 30, 40, 255});
    const std::vector<Vec2> path{Vec2(100, 200), Vec2(140, 230), Vec2(360, 230), Vec2(300, 120)};
    stroke(path);
    expectBand(canvas(), path, 4.5f, 10, Color4B{200, 30, 40, 255}, kClear);

    const engine::Color4B onPath =
        s_platform->readPixel(int(frameX({250, 230})), int(frameY({250, 230})));
    const engine::Color4B offPath =
        s_platform->readPixel(int(frameX({250, 400})), int(frameY({250, 400})));
    EXPECT_TRUE(near(onPath, Color4B{200, 30, 40, 255}, 8)) << text(onPath);
    EXPECT_TRUE(near(offPath, Color4B{0, 0, 0, 255}, 1)) << text(offPath);
}

// A tap leaves exactly one stamp of the brush picture, tinted, centred on the finger.
TEST_F(DrawLayerTest, PenTapLeavesOneTintedStampCentredOnTheFinger) {
    m_layer->setDrawType(kDarwTypePen);
    m_layer->setDrawColor(Color4B{20, 120, 240, 255});
    const Vec2 point(300, 700);
    begin(point);
    end(point);

    engine::RefPtr<engine::Image> brush(engine::Image::create());
    ASSERT_TRUE(brush->initWithImageFile("pen_brush_1.png"));
    brush->premultiplyAlpha();
    const CanvasPixels pixels = canvas();
    const int left = int(point.x) - brush->getWidth() / 2;
    const int top = int(point.y) + brush->getHeight() / 2 - 1;
    int wrong = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            Color4B expected = kClear;
            const int bx = x - left;
            const int by = top - y;  // the picture's rows run down
            if (bx >= 0 && bx < brush->getWidth() && by >= 0 && by < brush->getHeight()) {
                const uint8_t a = brush->getData()[(size_t(by) * brush->getWidth() + bx) * 4 + 3];
                expected = {uint8_t(20 * a / 255), uint8_t(120 * a / 255), uint8_t(240 * a / 255),
                            a};
            }
            if (!near(pixels.at(x, y), expected, 2) && ++wrong <= 5) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << text(pixels.at(x, y))
                              << " instead of " << text(expected);
            }
        }
    }
}

// The tint is taken when a stroke begins: a colour chosen mid-stroke colours the next one.
TEST_F(DrawLayerTest, ColourChosenMidStrokeColoursTheNextStroke) {
    m_layer->setDrawType(kDarwTypePen);
    m_layer->setDrawColor(Color4B{255, 0, 0, 255});
    begin({100, 800});
    move({200, 800});
    m_layer->setDrawColor(Color4B{0, 160, 0, 255});
    move({300, 800});
    end({300, 800});
    stroke({{100, 600}, {300, 600}});

    const CanvasPixels pixels = canvas();
    EXPECT_TRUE(near(pixels.at(150, 800), Color4B{255, 0, 0, 255})) << text(pixels.at(150, 800));
    EXPECT_TRUE(near(pixels.at(250, 800), Color4B{255, 0, 0, 255})) << text(pixels.at(250, 800));
    EXPECT_TRUE(near(pixels.at(200, 600), Color4B{0, 160, 0, 255})) << text(pixels.at(200, 600));
}

// Over an opaque canvas, the eraser clears a brush-wide band along its path and leaves the
// rest as it was; its cursor sits centred on the finger while the finger is down.
TEST_F(DrawLayerTest, EraserClearsAlongItsPathOnly) {
    m_layer->getCanvas()->clear(0, 0, 1, 1);
    m_layer->setDrawType(kDarwTypeEraser);
    const std::vector<Vec2> path{Vec2(200, 300), Vec2(500, 300), Vec2(560, 700)};
    begin(path[0]);
    move(path[1]);
    engine::Sprite* cursor = m_layer->getCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->getParent(), m_layer);
    EXPECT_EQ(cursor->getPosition(), path[1]);
    EXPECT_EQ(cursor->getAnchorPoint(), Vec2(0.5f, 0.5f));
    move(path[2]);
    end(path[2]);
    EXPECT_EQ(m_layer->getCursor(), nullptr);
    expectBand(canvas(), path, 24, 29, kClear, Color4B{0, 0, 255, 255});
}

TEST_F(DrawLayerTest, EraserOverNothingLeavesTheCanvasTransparent) {
    m_layer->setDrawType(kDarwTypeEraser);
    stroke({{100, 100}, {600, 900}});
    expectBand(canvas(), {Vec2(0, 0)}, -1, -1, kClear, kClear);
}

struct StrokeCase {
    const char* name;
    DarwType type;
    bool cancelled;
    const char* cursorImage;  // nullptr: no cursor
    Vec2 cursorAnchor;
};

void PrintTo(const StrokeCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawLayerStrokes : public DrawLayerTest, public ::testing::WithParamInterface<StrokeCase> {};

// Every stroke, whatever the tool and however it ends, gives one start when the finger goes
// down and one end when it lifts or is cancelled; the cursor lives exactly as long, and with no
// tool chosen nothing is drawn and no cursor shows.
TEST_P(DrawLayerStrokes, OneStartAndOneEndAroundTheCursor) {
    const StrokeCase& c = GetParam();
    m_layer->setDrawType(c.type);
    const Vec2 down(400, 500);
    begin(down);
    EXPECT_EQ(m_notices.heard, std::vector<std::string>{"start"});
    if (c.cursorImage) {
        engine::Sprite* cursor = m_layer->getCursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->getTexture(), engine::Sprite::create(c.cursorImage)->getTexture());
        EXPECT_EQ(cursor->getAnchorPoint(), c.cursorAnchor);
        EXPECT_EQ(cursor->getPosition(), down);
        EXPECT_GT(cursor->getLocalZOrder(), m_layer->getCanvas()->getLocalZOrder());
    } else {
        EXPECT_EQ(m_layer->getCursor(), nullptr);
    }
    move({450, 520});
    move({500, 560});
    EXPECT_EQ(m_notices.heard.size(), 1u);
    if (c.cancelled) {
        s_platform->touchCancelled(0, frameX({500, 560}), frameY({500, 560}));
    } else {
        end({500, 560});
    }
    EXPECT_EQ(m_notices.heard, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(m_layer->getCursor(), nullptr);
    EXPECT_EQ(m_layer->getChildrenCount(), 1u);  // the canvas alone
    EXPECT_EQ(m_below->touches, 0);
    if (c.type == kDarwTypeNone) {
        expectBand(canvas(), {Vec2(0, 0)}, -1, -1, kClear, kClear);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, DrawLayerStrokes,
    ::testing::Values(StrokeCase{"pen", kDarwTypePen, false, "pen_1.png", Vec2(0, 0)},
                      StrokeCase{"pen_cancelled", kDarwTypePen, true, "pen_1.png", Vec2(0, 0)},
                      StrokeCase{"eraser", kDarwTypeEraser, false, "eraser1.png", Vec2(0.5f, 0.5f)},
                      StrokeCase{"nothing", kDarwTypeNone, false, nullptr, Vec2()},
                      StrokeCase{"nothing_cancelled", kDarwTypeNone, true, nullptr, Vec2()}),
    [](const auto& info) { return std::string(info.param.name); });

// A second finger while one draws is kept from the layers below but draws nothing and sends
// no notice: two start/end pairs would leave the show screen's menus hidden for good.
TEST_F(DrawLayerTest, SecondFingerNeitherDrawsNorNotifies) {
    m_layer->setDrawType(kDarwTypePen);
    begin({100, 300}, 1);
    begin({600, 800}, 2);
    move({300, 300}, 1);
    move({600, 600}, 2);
    end({600, 600}, 2);
    ASSERT_NE(m_layer->getCursor(), nullptr);
    EXPECT_EQ(m_layer->getCursor()->getPosition(), Vec2(300, 300));
    end({300, 300}, 1);
    EXPECT_EQ(m_notices.heard, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(m_below->touches, 0);
    expectBand(canvas(), {Vec2(100, 300), Vec2(300, 300)}, 4.5f, 10, Color4B{0, 0, 0, 255}, kClear);
}

// Strokes that leave the canvas are clipped at its edge; one from inside to a point absurdly
// far away draws nothing for that jump instead of millions of stamps.
TEST_F(DrawLayerTest, TouchesOutsideTheCanvasAreClipped) {
    m_layer->setDrawType(kDarwTypePen);
    stroke({{-60, 500}, {100, 500}});
    stroke({{300, 1100}, {500, 1100}});
    stroke({{700, 900}, {7.0e7f, 900}});
    EXPECT_EQ(m_notices.heard.size(), 6u);
    expectBands(canvas(), {{Vec2(-60, 500), Vec2(100, 500)}, {Vec2(700, 900)}}, 4.5f, 10,
                Color4B{0, 0, 0, 255}, kClear);
}

// Taking the layer out of the scene mid-stroke ends the stroke there; the finger's further
// moves and its end, with the layer first removed and then gone, reach nothing and draw nothing.
TEST_F(DrawLayerTest, StrokeGoesOnAfterTheLayerIsRemoved) {
    m_layer->setDrawType(kDarwTypePen);
    begin({100, 400});
    move({200, 400});
    engine::RefPtr<DrawLayer> kept(m_layer);
    m_layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(m_notices.heard, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(m_layer->getCursor(), nullptr);
    move({300, 400});
    s_platform->step(1);
    const CanvasPixels pixels = canvas();
    kept = nullptr;
    m_layer = nullptr;
    move({400, 400});
    end({400, 400});
    s_platform->step(1);
    EXPECT_EQ(m_notices.heard.size(), 2u);
    expectBand(pixels, {Vec2(100, 400), Vec2(200, 400)}, 4.5f, 10, Color4B{0, 0, 0, 255}, kClear);
}

// After the graphics context is lost and rebuilt, the drawing is still there and new strokes
// draw: a detached canvas left as it was would only raise GL errors and stay blank.
TEST_F(DrawLayerTest, DrawingSurvivesAContextLossAndStrokesGoOn) {
    m_layer->setDrawType(kDarwTypePen);
    stroke({{100, 300}, {300, 300}});
    ASSERT_TRUE(s_platform->simulateContextLoss());
    stroke({{100, 500}, {300, 500}});
    expectBands(canvas(), {{Vec2(100, 300), Vec2(300, 300)}, {Vec2(100, 500), Vec2(300, 500)}},
                4.5f, 10, Color4B{0, 0, 0, 255}, kClear);
}

}  // namespace
