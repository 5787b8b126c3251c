#pragma once

#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class FrameBuffer;
class Image;
class Sprite;
class Texture2D;

// An off-screen canvas of w x h pixels as a node. Between begin() and end(), drawing goes to
// the canvas in canvas pixels (origin bottom-left, y up, one texel per point); begin/end pairs
// nest. Its pixels are premultiplied.
//
// The canvas is shown by its display sprite, a child at the render texture's origin with anchor
// (0.5, 0.5) and a y-scale of -1, so it appears upright. Draws sample its texture through a
// plain copy, made again on the first draw after each change (Texture2D::getNameForSampling).
//
// Its pixels (a frame buffer and its texture) are made when they are first needed: the first
// begin(), a clear to a visible colour, getTexture(), or a visit with the renderer's culling off.
// Until then the display sprite has the canvas's size and no texture, and a canvas that is
// never drawn into costs no texture memory.
//
// A canvas knows whether it may hold something: it does once anything was drawn between
// begin() and end() or it was cleared to a visible colour, and it does not after a clear to
// transparent. While it holds nothing it is not drawn (with the renderer's culling on), since a
// transparent canvas would leave every pixel under it as it was.
//
// It also knows where it was drawn into (the box around what was drawn since the last clear,
// kept as its texture's visible rect), so sprites that show it draw only that part: the rest of
// a canvas is transparent and would change nothing.
//
// The render texture observes "event_come_to_background" (it keeps a copy of its pixels) and
// "event_come_to_foreground" (it re-creates its frame buffer after a context loss and puts the
// kept pixels back) with itself as the observer target.
class RenderTexture : public Node {
public:
    // nullptr when the size is not positive or beyond the largest texture (a log line says
    // why). A frame buffer that cannot be made when first needed is logged once; drawing meant
    // for it is then lost.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    void end();
    void beginWithClear(float r, float g, float b, float a);
    // Clears the canvas to a premultiplied colour; works inside or outside begin/end.
    void clear(float r, float g, float b, float a);

    // False only when the canvas is certainly transparent: never drawn into, or cleared to
    // transparent with nothing drawn since. An erase that emptied it still counts as holding.
    bool holdsSomething() const { return m_holdsSomething; }

    // Skips the canvas while it holds nothing, its display sprite is its only child, and that
    // sprite blends so that transparent pixels change nothing.
    void visit(const AffineTransform& parentToWorld) override;
    using Node::visit;

    Sprite* getSprite() const { return m_sprite.get(); }
    // Makes the canvas if it was not made yet; nullptr only when it cannot be made.
    Texture2D* getTexture();
    // Whether the canvas's pixels exist yet.
    bool hasCanvas() const { return m_frameBuffer != nullptr; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }

    // An upright image of the canvas (top row first), premultiplied, held by the returned
    // RefPtr alone; transparent for a canvas not made yet. Null when it cannot be read back.
    RefPtr<Image> readImage();
    // Draws `node` (its visit()) as a canvas as wide as this one and `height` pixels high would
    // hold it, one band of this canvas's height at a time, and returns that canvas's upright
    // image: each band is cleared to transparent, drawn with the projection of its rows and
    // read back into them. So a tall picture costs one band of GPU memory besides the image.
    // Leaves this canvas holding the last band. Null when the canvas cannot be made or read
    // back, or the height is not positive.
    RefPtr<Image> drawInBands(Node* node, int height);
    // A full path, or a name in the writable folder; PNG or JPEG by extension.
    bool saveToFile(const std::string& path, bool isToRGB = true);

    // Re-creates the frame buffer (empty) after the GL context was lost; a canvas not made yet
    // stays so.
    void recreate();
    // Replaces the pixels with an upright, premultiplied image of the canvas's size (as
    // readImage() gives); for owners that keep a detached canvas across a context loss.
    void restoreFromImage(Image* image);

private:
    RenderTexture() = default;
    bool initWithSize(int width, int height);
    // Makes the frame buffer on first need, cleared to transparent unless the caller clears
    // it at once; false when it cannot be made.
    bool makeCanvas(bool clearIt = true);
    void showCanvasTexture();
    void onBackground();
    void onForeground();
    // The texture's visible rect from the painted box.
    void showPaintedPart();

    std::unique_ptr<FrameBuffer> m_frameBuffer;
    RefPtr<Sprite> m_sprite;
    RefPtr<Image> m_keptImage;
    int m_width = 0;
    int m_height = 0;
    bool m_holdsSomething = false;
    bool m_canvasFailed = false;
    int m_depth = 0;
    // The renderer's draw serial at the outermost begin() or the last clear.
    unsigned long m_drawMark = 0;
    // Canvas pixels (origin bottom-left) that may have been drawn into since the last clear.
    bool m_painted = false;
    Rect m_paintedBox;
};

}  // namespace engine
