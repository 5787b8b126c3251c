/*
 * Stamps a brush sprite into a canvas, with the colour taken from a target picture by one shader
 * program that all instances look up in the program cache. Setup goes first: setBrushShader()
 * builds or finds that program, and until it is cached the uniform setters quietly do nothing. The
 * segment and single-point forms of paint() both end in the list form, which binds the target,
 * opens the canvas once, and for each point sends the stamp's place within the target before
 * drawing the brush. Texture binds go straight to GL, so they are bracketed by a flush of the quad
 * renderer and a reset of its cached state.
 */
#include "Classes/scribble/Scribble.h"

#include <GLES2/gl2.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Notifications.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "scribble/ScribbleBrushFrag.h"

using engine::GLProgram;
using engine::GLProgramCache;
using engine::QuadRenderer;
using engine::RenderTexture;
using engine::Size;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;

namespace {

constexpr const char* kLogTag = "Scribble";

// Logged in every build, not only where the engine checks GL calls: a failed program or a bad
// target binding must be visible in the field too.
void logPendingGLError(const char* file, const char* function, int line) {
    // Reading the error also clears it, so it is reported once. It may stem from any earlier GL
    // call, not just the one before this check.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        ENGINE_LOG_ERROR(kLogTag, "OpenGL error 0x%04X in %s %s %d\n", error, file, function, line);
    }
}

void checkAlphaRange(float value) {
    // NaN fails the first comparison, so it is reported like a value out of range.
    ENGINE_ASSERT(value >= 0.0f && value <= 1.0f, "Apha value must in [0.0,1.0]");
}

}  // namespace

void setShaderPrograms(engine::Node* node, GLProgram* program) {
    if (!node) {
        return;
    }
    node->setGLProgram(program);
    // The program is set per node, so a child left out would go on drawing with its former one.
    for (engine::Node* child : node->getChildren()) {
        setShaderPrograms(child, program);
    }
}

Scribble::Scribble(Sprite* brush) : m_brush(brush) {
    ENGINE_ASSERT(brush != nullptr, "Scribble needs a brush sprite");
}

// Defaulted here, where Sprite is a complete type, since destroying the RefPtr members releases
// sprites; the header only forward-declares the class.
Scribble::~Scribble() = default;

GLProgram* Scribble::program() const {
    // Looked up on each call instead of being stored, so every instance sees the program as soon
    // as one of them has cached it. The result is null before that, and callers must check.
    return GLProgramCache::getInstance().getGLProgram(ScribbleShaderKey);
}

void Scribble::setBrushShader() {
    GLProgram* shared = program();
    if (!shared) {
        shared = loadDefaultShader(kScribbleBrushFragmentSource);
    }
    // Leaving early when the brush already has the program keeps thresholds and solid mode that
    // were changed since the first call. After a failed build the brush keeps its former program.
    if (!shared || !m_brush || m_brush->getGLProgram() == shared) {
        return;
    }
    setShaderPrograms(m_brush, shared);
    setBrushAlphaTestValue(0.0f);
    setTargetAlphaTestValue(0.1f);
    setTargetSolid(true);
    setBrushTexture();
}

void Scribble::setBrushType(ScribbleBrushType type) {
    m_brushType = type;
    if (!m_brush) {
        return;
    }
    switch (type) {
        case kScribbleBrushPaint:
            // The stamp replaces the pixel instead of mixing with it: alpha 0.5 written over alpha
            // 1.0 leaves 0.5, and overlapping stamps do not build up.
            m_brush->setBlendFunc({GL_ONE, GL_ZERO});
            break;
        case kScribbleBrushErase:
            m_brush->setBlendFunc({GL_ZERO, GL_ZERO});
            break;
        default:
            break;
    }
}

void Scribble::setTarget(Sprite* target) {
    if (m_target && target && m_target->getTexture() == target->getTexture()) {
        return;
    }
    // Passing null releases the stored sprite but leaves its texture bound on unit 1.
    m_target = target;
    if (target) {
        setTargetTexture(target->getTexture());
    }
}

Sprite* Scribble::getTarget() {
    return m_target;
}

GLProgram* Scribble::loadDefaultShader(const char* fragmentSource) {
    return loadShader(fragmentSource, ScribbleShaderKey);
}

GLProgram* Scribble::loadShader(const char* fragmentSource, const std::string& key) {
    engine::RefPtr<GLProgram> built = engine::makeRef<GLProgram>();
    if (!built->initWithByteArrays(GLProgram::positionTextureColorVertexSource(), fragmentSource)) {
        ENGINE_LOG_ERROR(kLogTag, "painting program \"%s\" does not compile", key.c_str());
        return nullptr;
    }
    // Attribute locations take effect only at link time, so these calls must stay before link().
    // Uniform locations exist only afterwards, hence updateUniforms() below it.
    built->bindAttribLocation("a_position", GLProgram::VERTEX_ATTRIB_POSITION);
    built->bindAttribLocation("a_color", GLProgram::VERTEX_ATTRIB_COLOR);
    built->bindAttribLocation("a_texCoord", GLProgram::VERTEX_ATTRIB_TEX_COORD);
    if (!built->link()) {
        ENGINE_LOG_ERROR(kLogTag, "painting program \"%s\" does not link", key.c_str());
        return nullptr;
    }
    built->updateUniforms();
    logPendingGLError(__FILE__, __func__, __LINE__);
    // Only a linked program gets this far. After a failure nothing is cached, so the next
    // setBrushShader() tries again. The cache's reference keeps the returned raw pointer valid
    // once the local one is gone.
    GLProgramCache::getInstance().addGLProgram(built, key);
    return built;
}

void Scribble::setBrush(Texture2D* texture) {
    if (!texture || !m_brush) {
        ENGINE_ASSERT(texture != nullptr, "Scribble::setBrush needs a texture");
        return;
    }
    const Size size = texture->getContentSize();
    // The new frame changes the brush's content size, which the shader also holds, so the uniforms
    // have to be sent again after it.
    m_brush->setSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, size.width, size.height)));
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    GLProgram* shared = program();
    if (!shared || !m_brush) {
        return;
    }
    // Pending quads were drawn against the old bindings; they must reach GL first.
    QuadRenderer::getInstance().flush();
    shared->use();
    const Size size = m_brush->getContentSize();
    shared->setUniformLocationWith2f(shared->getUniformLocation("v_texSize_brush"), size.width,
                                     size.height);
    glActiveTexture(GL_TEXTURE0);
    Texture2D* texture = m_brush->getTexture();
    glBindTexture(GL_TEXTURE_2D, texture ? texture->getName() : 0);
    shared->setUniformLocationWith1i(shared->getUniformLocation("s_texture_brush"), 0);
    // The bind above bypassed the renderer; with stale cached state it could skip a bind that it
    // needs.
    QuadRenderer::getInstance().invalidateStateCache();
}

void Scribble::setBrushAlphaTestValue(float value) {
    checkAlphaRange(value);
    if (GLProgram* shared = program()) {
        shared->setUniformLocationWith1f(shared->getUniformLocation("f_alpha_value_brush"), value);
    }
}

void Scribble::setTargetAlphaTestValue(float value) {
    checkAlphaRange(value);
    if (GLProgram* shared = program()) {
        shared->setUniformLocationWith1f(shared->getUniformLocation("f_alpha_value_target"), value);
    }
}

void Scribble::setTargetSolid(bool solid) {
    if (GLProgram* shared = program()) {
        shared->setUniformLocationWith1i(shared->getUniformLocation("v_solid_brush"),
                                         solid ? 1 : 0);
    }
}

void Scribble::setTargetTexture(Texture2D* texture) {
    GLProgram* shared = program();
    if (!texture || !shared) {
        return;
    }
    QuadRenderer::getInstance().flush();
    shared->use();
    const Size size = texture->getContentSize();
    shared->setUniformLocationWith2f(shared->getUniformLocation("v_texSize_target"), size.width,
                                     size.height);
    // The target has a unit of its own because drawing the brush uses unit 0. The sampler uniform
    // takes the unit's index, 1, not the texture's name.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    shared->setUniformLocationWith1i(shared->getUniformLocation("s_texture_target"), 1);
    logPendingGLError(__FILE__, __func__, __LINE__);
    // Unit 0 active again, so that later uploads and binds do not replace the target.
    glActiveTexture(GL_TEXTURE0);
    QuadRenderer::getInstance().invalidateStateCache();
}

void Scribble::setPaintPosition(Sprite* target, Sprite* /*brush*/, const Vec2& p) {
    // Only position and size are read from this sprite; binding its texture is left to
    // setTargetTexture().
    Sprite* geometry = target ? target : m_target.get();
    GLProgram* shared = program();
    if (!geometry || !shared || !m_brush) {
        ENGINE_ASSERT(geometry != nullptr, "Scribble::paint needs a target");
        return;
    }
    const Size targetSize = geometry->getContentSize();
    const Vec2 targetPosition = geometry->getPosition();
    const Size brushSize = m_brush->getContentSize();
    // Double precision keeps the footprint on whole texels for large canvases, where float
    // sums of half sizes and positions would round.
    const double x = (double(p.x) - double(targetPosition.x)) + double(targetSize.width) / 2.0 -
                     double(brushSize.width) / 2.0;
    const double y = double(targetSize.height) -
                     ((double(p.y) - double(targetPosition.y)) + double(targetSize.height) / 2.0 +
                      double(brushSize.height) / 2.0);
    // The setter flushes the stamps drawn so far when the value changes, so each stamp is drawn
    // with its own footprint even though the brushes batch.
    shared->setUniformLocationWith2f(shared->getUniformLocation("v_texCoord_target"), float(x),
                                     float(y));
}

void Scribble::paint(Sprite* target, RenderTexture* canvas, const std::vector<Vec2>& worldPoints) {
    if (!canvas || !m_brush || (!target && !m_target)) {
        ENGINE_ASSERT(canvas != nullptr, "Scribble::paint needs a canvas");
        ENGINE_ASSERT(target || m_target, "Scribble::paint needs a target, given or set");
        return;
    }
    if (target) {
        setTargetTexture(target->getTexture());
    }
    // Clearing pixels of a canvas that holds none changes nothing, and drawing would mark it.
    if (m_brushType == kScribbleBrushErase && !canvas->holdsSomething() &&
        m_brush->getBlendFunc() == engine::BlendFunc{GL_ZERO, GL_ZERO}) {
        return;
    }
    Sprite* display = canvas->getSprite();
    const float displayHeight = display ? display->getContentSize().height : 0.0f;
    canvas->begin();
    for (const Vec2& worldPoint : worldPoints) {
        // The display sprite shows the canvas flipped, so its node space runs top-down.
        Vec2 p = display ? display->convertToNodeSpace(worldPoint) : worldPoint;
        p.y = displayHeight - p.y;
        // Must come before visit(), or the brush would be drawn with the previous stamp's
        // footprint.
        setPaintPosition(target, m_brush, p);
        m_brush->setPosition(p);
        m_brush->visit();
    }
    canvas->end();
}

void Scribble::paint(Sprite* target, RenderTexture* canvas, const Vec2& worldPoint) {
    paint(target, canvas, std::vector<Vec2>{worldPoint});
}

void Scribble::paint(Sprite* target, RenderTexture* canvas, const Vec2& from, const Vec2& to) {
    // The defaults only keep the spacing defined when there is no brush; the list form then
    // returns before it draws.
    const float scaleX = m_brush ? m_brush->getScaleX() : 1.0f;
    const float width = m_brush ? m_brush->getContentSize().width : 0.0f;
    paint(target, canvas, strokePoints(from, to, width, scaleX));
}

void Scribble::removeTargetObserver(RenderTexture* canvas) {
    auto& center = engine::NotificationCenter::getInstance();
    // The canvas itself is the observer, so other observers of the same two notices stay
    // registered.
    center.removeObserver(canvas, engine::kComeToBackground);
    center.removeObserver(canvas, engine::kComeToForeground);
}

std::vector<Vec2> Scribble::strokePoints(const Vec2& from, const Vec2& to, float brushWidth,
                                         float brushScaleX) {
    const float distance = from.distance(to);
    // Also keeps NaN and infinite input out of the integer conversion.
    if (!(distance >= 1.0f && distance < 1.0e9f)) {
        return {};
    }
    const int count = static_cast<int>(distance);
    // A quarter of the drawn width: a 40-unit brush at scale 0.5 gives 5, so a 12-unit stroke is
    // stamped at 0, 5 and 10.
    const double spacing = double(brushWidth) * 0.25 * double(brushScaleX);
    // A brush under 4 units (or mirrored, or with a NaN scale) would give a spacing of 0 or less
    // and never end. A spacing past the stroke's length stamps `from` alone; clamping it first
    // also keeps a huge value out of the integer conversion.
    int step = 1;
    if (spacing >= double(count)) {
        step = count;
    } else if (spacing >= 1.0) {
        step = static_cast<int>(spacing);
    }
    std::vector<Vec2> points;
    for (int i = 0; i < count; i += step) {
        // Dividing by the exact distance, not by the truncated count, keeps i a true length: over
        // 10.5 units, i = 5 lies 5 units from the start. As i stays below count, the fraction
        // stays below 1.
        points.push_back(from + (to - from) * (float(i) / distance));
    }
    return points;
}
