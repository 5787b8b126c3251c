#include "engine/scene/RenderTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Notifications.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    return createdOrNull(new RenderTexture(), &RenderTexture::initWithSize, width, height);
}

RenderTexture::~RenderTexture() {
    NotificationCenter::getInstance().removeAllObservers(this);
}

bool RenderTexture::initWithSize(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || (maxSize > 0 && (width > maxSize || height > maxSize))) {
        ENGINE_LOG_ERROR("RenderTexture", "cannot make a render texture of %d x %d", width, height);
        return false;
    }
    m_width = width;
    m_height = height;

    // Until the first drawing the display sprite has the canvas's size and no texture.
    m_sprite = Sprite::create();
    m_sprite->setTextureRect(Rect(0, 0, float(width), float(height)));
    // Canvas row 0 is its bottom row but sprites show texture row 0 at the top: flip it back.
    m_sprite->setScaleY(-1.0f);
    addChild(m_sprite.get());

    NotificationCenter& center = NotificationCenter::getInstance();
    center.addObserver(
        this, [this](Ref*) { onBackground(); }, kComeToBackground);
    center.addObserver(
        this, [this](Ref*) { onForeground(); }, kComeToForeground);
    return true;
}

bool RenderTexture::makeCanvas(bool clearIt) {
    if (m_frameBuffer) {
        return true;
    }
    if (m_canvasFailed) {
        return false;
    }
    m_frameBuffer = FrameBuffer::create(m_width, m_height);
    if (!m_frameBuffer) {
        // Logged once: every later drawing would fail the same way.
        m_canvasFailed = true;
        ENGINE_LOG_ERROR("RenderTexture", "cannot make a render texture of %d x %d", m_width,
                         m_height);
        return false;
    }
    // Canvases are drawn into through begin/end and clear alone.
    m_frameBuffer->setSampledThroughCopy(true);
    if (clearIt) {
        m_frameBuffer->clear(Color4F::TRANSPARENT);
    }
    m_painted = false;
    showPaintedPart();
    showCanvasTexture();
    return true;
}

void RenderTexture::showPaintedPart() {
    if (!m_frameBuffer) {
        return;
    }
    Rect visible = Rect::ZERO;
    if (m_painted) {
        // A pixel is drawn only when its centre lies inside a draw's box, so every texel outside
        // the box's whole texels is as the last clear left it; one more texel on every side for
        // linear filtering, as for pictures.
        const float minX = std::max(std::floor(m_paintedBox.getMinX()) - 1.0f, 0.0f);
        const float minY = std::max(std::floor(m_paintedBox.getMinY()) - 1.0f, 0.0f);
        const float maxX = std::min(std::ceil(m_paintedBox.getMaxX()) + 1.0f, float(m_width));
        const float maxY = std::min(std::ceil(m_paintedBox.getMaxY()) + 1.0f, float(m_height));
        if (minX < maxX && minY < maxY) {
            // Texel row r is canvas row r (the texture's rows run bottom-up).
            visible = Rect(minX, minY, maxX - minX, maxY - minY);
        }
    }
    m_frameBuffer->getTexture()->setVisibleRect(visible);
}

void RenderTexture::showCanvasTexture() {
    const bool flippedX = m_sprite->isFlippedX();
    m_sprite->setTexture(m_frameBuffer->getTexture());
    m_sprite->setFlippedX(flippedX);
}

Texture2D* RenderTexture::getTexture() {
    return makeCanvas() ? m_frameBuffer->getTexture() : nullptr;
}

void RenderTexture::begin() {
    QuadRenderer& renderer = QuadRenderer::getInstance();
    if (m_depth++ == 0) {
        m_drawMark = renderer.getDrawSerial();
    }
    renderer.beginDrawnBounds();
    if (makeCanvas()) {
        m_frameBuffer->begin();
    }
}

void RenderTexture::end() {
    if (m_frameBuffer) {
        m_frameBuffer->end();
    }
    if (m_depth > 0) {
        --m_depth;
        Rect ndc;
        if (QuadRenderer::getInstance().endDrawnBounds(ndc) && m_frameBuffer) {
            // Begin set the viewport to the whole canvas: device coordinates -1..1 are its
            // pixels 0..size.
            const Rect drawn((ndc.getMinX() + 1.0f) * 0.5f * float(m_width),
                             (ndc.getMinY() + 1.0f) * 0.5f * float(m_height),
                             ndc.size.width * 0.5f * float(m_width),
                             ndc.size.height * 0.5f * float(m_height));
            m_paintedBox = m_painted ? m_paintedBox.unionWithRect(drawn) : drawn;
            m_painted = true;
            showPaintedPart();
        }
    }
    // Drawing into another canvas nested inside counts too: that can only err towards drawing.
    if (m_frameBuffer && QuadRenderer::getInstance().getDrawSerial() != m_drawMark) {
        m_holdsSomething = true;
        Director::getInstance()->requestFrame();
    }
}

void RenderTexture::visit(const AffineTransform& parentToWorld) {
    // With culling off every canvas is drawn, as if it had been made with the node.
    if (!m_frameBuffer && !QuadRenderer::getInstance().isCullingEnabled()) {
        makeCanvas();
    }
    // Only the display sprite is left out: other children draw whatever the canvas holds.
    if (!m_holdsSomething && QuadRenderer::getInstance().isCullingEnabled() && m_sprite &&
        getChildrenCount() == 1 && m_sprite->getParent() == this &&
        m_sprite->getGLProgram() == nullptr) {
        // Whatever the source factor, a transparent source adds nothing; these destination
        // factors keep the destination as it is.
        const GLenum dst = m_sprite->getBlendFunc().dst;
        if (dst == GL_ONE || dst == GL_ONE_MINUS_SRC_ALPHA) {
            return;
        }
    }
    Node::visit(parentToWorld);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // A canvas made here is cleared once, by the clear asked for (a photo's canvas is made
    // for each photo and is a screen's worth of pixels).
    makeCanvas(false);
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    m_holdsSomething = r != 0.0f || g != 0.0f || b != 0.0f || a != 0.0f;
    // A canvas not made yet is transparent already.
    if (m_frameBuffer || m_holdsSomething) {
        if (makeCanvas()) {
            m_frameBuffer->clear(Color4F{r, g, b, a});
            m_painted = m_holdsSomething;
            m_paintedBox = Rect(0, 0, float(m_width), float(m_height));
            showPaintedPart();
        } else {
            m_holdsSomething = false;
        }
    }
    m_drawMark = QuadRenderer::getInstance().getDrawSerial();
    Director::getInstance()->requestFrame();
}

RefPtr<Image> RenderTexture::readImage() {
    if (!m_frameBuffer) {
        // Never drawn into: transparent, and no canvas needs making to say so.
        std::vector<uint8_t> transparent(size_t(m_width) * size_t(m_height) * 4, 0);
        RefPtr<Image> image = makeRef<Image>();
        if (!image->initWithRawData(std::move(transparent), m_width, m_height, true)) {
            return nullptr;
        }
        return image;
    }
    return m_frameBuffer->readImage();
}

RefPtr<Image> RenderTexture::drawInBands(Node* node, int height) {
    if (!node || height <= 0 || !makeCanvas(false)) {
        ENGINE_LOG_ERROR("RenderTexture", "cannot draw a picture %d pixels high in bands", height);
        return nullptr;
    }
    QuadRenderer& renderer = QuadRenderer::getInstance();
    const size_t stride = static_cast<size_t>(m_width) * 4;
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
    // Bottom band first; band k holds the picture's rows k * m_height and up (GL's y up).
    for (int bottom = 0; bottom < height; bottom += m_height) {
        beginWithClear(0, 0, 0, 0);
        renderer.setProjection(
            Mat4::orthographic(0, float(m_width), float(bottom), float(bottom + m_height)));
        node->visit();
        end();
        const int rows = std::min(m_height, height - bottom);
        // Upright, the band's top row is the picture's row height - bottom - rows.
        if (!m_frameBuffer->readRows(rows,
                                     pixels.data() + stride * size_t(height - bottom - rows))) {
            return nullptr;
        }
    }
    RefPtr<Image> image = makeRef<Image>();
    if (!image->initWithRawData(std::move(pixels), m_width, height, true)) {
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool isToRGB) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = path;
    if (!files.isAbsolutePath(path)) {
        fullPath = files.getWritablePath();
        if (!fullPath.empty() && fullPath.back() != '/') {
            fullPath += '/';
        }
        fullPath += path;
    }
    RefPtr<Image> image = readImage();
    if (!image) {
        ENGINE_LOG_ERROR("RenderTexture", "cannot read back the canvas to save %s",
                         fullPath.c_str());
        return false;
    }
    return image->saveToFile(fullPath, isToRGB);
}

void RenderTexture::recreate() {
    m_holdsSomething = false;
    m_canvasFailed = false;
    m_painted = false;
    if (!m_frameBuffer) {
        return;  // made on the next drawing, in the context of that time
    }
    if (!m_frameBuffer->recreate()) {
        ENGINE_LOG_ERROR("RenderTexture", "cannot re-create a render texture of %d x %d", m_width,
                         m_height);
    }
    showPaintedPart();
    // The frame buffer may have made a new texture object; the display sprite must show it.
    showCanvasTexture();
}

void RenderTexture::onBackground() {
    // The context may be lost while in the background; keep the pixels to put them back.
    if (!m_holdsSomething) {
        m_keptImage = nullptr;
        return;
    }
    m_keptImage = readImage();
}

void RenderTexture::onForeground() {
    recreate();
    if (m_keptImage) {
        restoreFromImage(m_keptImage.get());
        m_keptImage = nullptr;
    }
}

void RenderTexture::restoreFromImage(Image* image) {
    RefPtr<Texture2D> texture = makeRef<Texture2D>();
    if (!texture->initWithImage(image)) {
        return;
    }
    // An upright image drawn upright into the canvas (both have their top at y = height),
    // copied as it stands.
    RefPtr<Sprite> sprite(Sprite::createWithTexture(texture.get()));
    sprite->setAnchorPoint(Vec2());
    sprite->setBlendFunc(BlendFunc::DISABLE);
    begin();
    sprite->visit();
    end();
    if (m_frameBuffer && texture->getPixelsWide() == m_width &&
        texture->getPixelsHigh() == m_height) {
        // The copy replaced every pixel, and outside the picture's visible part with transparent
        // black, as a clear does: what shows is that part (image rows run top-down).
        const Rect& shown = texture->getVisibleRect();
        m_painted = shown.size.width > 0 && shown.size.height > 0;
        m_paintedBox = Rect(shown.getMinX(), float(m_height) - shown.getMaxY(), shown.size.width,
                            shown.size.height);
        showPaintedPart();
    }
}

}  // namespace engine
