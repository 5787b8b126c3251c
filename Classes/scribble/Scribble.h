#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class GLProgram;
class Node;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace engine

enum ScribbleBrushType : int32_t {
    kScribbleBrushPaint = 0,  // blend (ONE, ZERO): passing fragments replace the canvas pixel
    kScribbleBrushErase = 1,  // blend (ZERO, ZERO): passing fragments clear the canvas pixel
};

// The shader-cache key of the one painting program that every Scribble shares.
inline constexpr const char* ScribbleShaderKey = "ScribbleBrushProgram";

// Sets the program on the node and then, depth first, on each of its children in order.
void setShaderPrograms(engine::Node* node, engine::GLProgram* program);

// Paints into a render texture (the canvas) by stamping a brush sprite. The brush texture is
// only an alpha mask: the colour written comes from the target sprite's texture under the
// stamp, tinted by the brush's colour and opacity, and nothing is written where the target is
// less opaque than its threshold, so a stroke never leaves the target's outline.
//
// The painting program and its uniforms are shared by all instances: thresholds, solid mode,
// brush size and the bound target set through one Scribble are seen by the others. Set the
// brush at the start of a stroke and pass the target to every paint call.
//
// Coordinates: paint points are world points. The target's position is read in canvas pixels
// (origin bottom-left, y up) as the centre of the target image. Everything must run on the
// engine thread with the GL context current.
//
// A plain object with one owner; the destructor is not virtual, hence `final`.
class Scribble final {
public:
    // Retains the brush. Call setBrushShader() next.
    explicit Scribble(engine::Sprite* brush);
    ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    // Installs the shared program on the brush (building and caching it the first time) and
    // resets the thresholds (brush 0.0, target 0.1), solid mode and brush texture. Does
    // nothing when the brush already uses the program.
    virtual void setBrushShader();
    // Sets the brush's blend function for paint or erase; other values are stored and leave
    // the blend function as it was.
    virtual void setBrushType(ScribbleBrushType type);
    // Retains the sprite and binds its texture as the target. A sprite whose texture is the
    // current target's changes nothing: the old sprite stays stored.
    virtual void setTarget(engine::Sprite* target);
    virtual engine::Sprite* getTarget();

    ScribbleBrushType getBrushType() const { return m_brushType; }
    engine::Sprite* getBrush() const { return m_brush; }

    // Builds the painting program from the standard vertex stage and the fragment source and
    // caches it under ScribbleShaderKey (the cache owns it).
    engine::GLProgram* loadDefaultShader(const char* fragmentSource);
    engine::GLProgram* loadShader(const char* fragmentSource, const std::string& key);

    // Makes the brush show the whole texture and resends the brush uniforms.
    void setBrush(engine::Texture2D* texture);
    // Sends the brush size and binds the brush texture on unit 0.
    void setBrushTexture();
    // Values outside [0, 1] are logged and still applied.
    void setBrushAlphaTestValue(float value);
    void setTargetAlphaTestValue(float value);
    void setTargetSolid(bool solid);

    // Binds the texture on unit 1 as the target; nullptr does nothing.
    void setTargetTexture(engine::Texture2D* texture);
    // Places the footprint of a stamp at p (canvas pixels). A null target means the stored
    // one; the brush argument is ignored (the own brush is always used).
    void setPaintPosition(engine::Sprite* target, engine::Sprite* brush, const engine::Vec2& p);

    // Stamps the world points in order inside one begin/end of the canvas. A given target is
    // bound for the call; nullptr keeps the bound texture and the stored target's geometry.
    void paint(engine::Sprite* target, engine::RenderTexture* canvas,
               const std::vector<engine::Vec2>& worldPoints);
    void paint(engine::Sprite* target, engine::RenderTexture* canvas,
               const engine::Vec2& worldPoint);
    // Stamps from `from` toward `to`, a quarter of the brush's drawn width apart; `to` itself
    // is never stamped.
    void paint(engine::Sprite* target, engine::RenderTexture* canvas, const engine::Vec2& from,
               const engine::Vec2& to);

    // Detaches the canvas from the background/foreground notifications.
    void removeTargetObserver(engine::RenderTexture* canvas);

    // The points that paint(from, to) stamps for a brush of the given drawn width. A spacing
    // that truncates to 0 is taken as 1, so the stroke always ends.
    static std::vector<engine::Vec2> strokePoints(const engine::Vec2& from, const engine::Vec2& to,
                                                  float brushWidth, float brushScaleX);

private:
    engine::GLProgram* program() const;

    engine::RefPtr<engine::Sprite> m_brush;
    ScribbleBrushType m_brushType = kScribbleBrushPaint;
    engine::RefPtr<engine::Sprite> m_target;
};
