#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Image;
class RenderTexture;
class Sprite;
}  // namespace engine

class DrawLayerDelegate;

// What a stroke does: nothing, paint with the pen, or rub out with the eraser.
enum DarwType : int32_t {
    kDarwTypeNone = 0,
    kDarwTypePen = 1,
    kDarwTypeEraser = 2,
};

// The finger-painting surface: a transparent canvas the size of the layer, drawn over what
// lies below. A stroke stamps the brush at the touch-down point and then one unit apart along
// every segment the finger moves. The pen is tinted with the colour's red, green and blue,
// read when a stroke begins; the eraser multiplies what is under it by one minus its alpha.
// While a finger is down its cursor picture follows it ("pen_1.png" with its lower-left corner
// on the finger, "eraser1.png" centred).
//
// Touches: targeted at priority -1, every touch claimed and swallowed. One finger draws at a
// time: fingers that come down while a stroke lasts are claimed and ignored. If the layer
// leaves the scene during a stroke, the stroke ends there (cursor gone, end notice sent).
//
// Nothing clears the canvas while the layer lives. Going to the background keeps a copy of
// it, and coming back re-creates it and puts the copy back, so the drawing survives a loss of
// the graphics context.
class DrawLayer : public engine::Layer {
public:
    // nullptr when the canvas cannot be made.
    static DrawLayer* create();
    ~DrawLayer() override;
    bool init() override;

    // Replace the brush with a sprite of the named image; a missing file gives an empty brush
    // that draws nothing (and a log line).
    void setPenBrush(const std::string& name);
    void setEarser(const std::string& name);

    using engine::Layer::draw;

    // Stamps the brush once at a point, or along A to B one unit apart, starting at A and
    // stopping short of B (points less than a unit apart draw nothing). Points are world
    // points; the canvas must be this layer's (or any render texture placed the same way).
    void draw(engine::Sprite* brush, engine::RenderTexture* canvas, const engine::Vec2& point);
    void draw(engine::Sprite* brush, engine::RenderTexture* canvas, const engine::Vec2& from,
              const engine::Vec2& to);

    // Only red, green and blue are used.
    void setDrawColor(const engine::Color4B& color) { m_color = color; }
    const engine::Color4B& getDrawColor() const { return m_color; }
    // Read at every step of a stroke; the pen's colour only when a stroke begins.
    void setDrawType(DarwType type) { m_drawType = type; }
    DarwType getDrawType() const { return m_drawType; }
    // Not owned: the delegate must outlive the layer or be cleared first.
    void setDelegate(DrawLayerDelegate* delegate) { m_delegate = delegate; }
    DrawLayerDelegate* getDelegate() const { return m_delegate; }

    engine::RenderTexture* getCanvas() const { return m_canvas; }
    engine::Sprite* getPenBrush() const { return m_penBrush.get(); }
    engine::Sprite* getEraserBrush() const { return m_eraserBrush.get(); }
    // The cursor while a stroke lasts, else nullptr.
    engine::Sprite* getCursor() const { return m_cursor; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onExit() override;

protected:
    DrawLayer() = default;

private:
    bool isStrokeTouch(const engine::Touch* touch) const;
    void endStroke();
    void removeCursor();
    void keepCanvas();
    void restoreCanvas();
    engine::Vec2 canvasPoint(engine::RenderTexture* canvas, const engine::Vec2& world) const;

    engine::Sprite* m_cursor = nullptr;  // a child while a stroke lasts
    engine::RefPtr<engine::Sprite> m_penBrush;
    engine::RefPtr<engine::Sprite> m_eraserBrush;
    engine::RenderTexture* m_canvas = nullptr;   // a child
    engine::RefPtr<engine::Image> m_keptCanvas;  // from the background to the foreground
    engine::Color4B m_color{0, 0, 0, 255};
    DarwType m_drawType = kDarwTypeNone;
    engine::Vec2 m_lastPoint;
    DrawLayerDelegate* m_delegate = nullptr;
    bool m_stroking = false;
    int m_strokeTouchId = 0;
};
