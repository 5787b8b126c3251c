/*
 * Builds sprite frames: the short create passes its rectangle on to the full one, which refuses a
 * null texture and fills in the frame.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    // Neither rotated nor trimmed: a 32 x 16 rectangle gets an original size of 32 x 16.
    return create(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    if (!texture) {
        ENGINE_LOG_ERROR("SpriteFrame", "create: no texture");
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rectInPixels;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    return autoreleased(frame);
}

}  // namespace engine
