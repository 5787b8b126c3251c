// The bubble, foam, water, ointment and after-shave tools of People.

#include <cmath>
#include <vector>

#include "Classes/COM/People.h"
#include "Classes/scribble/Scribble.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

namespace {

// Both names are passed to giveBrush(), which keeps the painter's earlier brush if the file gives
// no texture.
constexpr const char* kSolidBrush = "solid_brush.png";
constexpr const char* kWaterBrush = "warter_brush.png";

// Offsets from the point given to a draw method to the place where that tool acts. lastPoint
// stores the raw point without the offset, so a stroke has length even when the point stands
// still: foam at (100, 100) twice in a row paints from (104, 184) to (100, 100).
const Vec2 kShowerTip(-172, 268);
const Vec2 kFoamTip(4, 84);
const Vec2 kOintmentTip(0, -80);
const Vec2 kAfterShaveTip(-43, 101);

}  // namespace

// The type is set even when the picture yields no texture; the painter then goes on with its
// earlier brush shape. scribble1 is shared by several tools, so each start method must call this
// before its draw method, or the stroke paints or erases as the previous tool left it.
void People::giveBrush(Scribble* painter, const char* file, int type) {
    engine::RefPtr<Sprite> brush(Sprite::create(file));
    if (brush->getTexture()) {
        painter->setBrush(brush->getTexture());
    }
    painter->setBrushType(ScribbleBrushType(type));
}

void People::startRemoveBubble(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    // Seeds the stroke: without this the first segment would run from wherever the previous tool
    // stopped.
    lastPoint = p;
    giveBrush(scribble1.get(), kSolidBrush, kScribbleBrushErase);
}

// The body is the same as drawHubble(). Whether bubbles vanish or appear depends on the brush type
// the start method gave scribble1: erase after startRemoveBubble(), paint after startDrawBubble().
void People::drawRemoveUngentAndShave(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    scribble1->paint(bubbleImage, bubbleLayer, p, lastPoint);
    lastPoint = p;
}

void People::drawRemoveAllTypesBubble(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    scribble1->paint(bubbleImage, bubbleLayer, p, lastPoint);
    scribble1->paint(foamImage, foamLayer, p, lastPoint);
    lastPoint = p;
}

void People::startDrawBubble(Vec2 p) {
    startAddForm(p);
}

void People::drawHubble(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    scribble1->paint(bubbleImage, bubbleLayer, p, lastPoint);
    lastPoint = p;
}

void People::startWaterRemoveBubble(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    lastPoint = p;
    giveBrush(scribble1.get(), kWaterBrush, kScribbleBrushErase);
}

void People::drawWaterRemoveBubble(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    // Unlike the two-point paint, this stroke runs from the previous point toward the tip and
    // stamps half a brush width apart.
    const Vec2 q = p + kShowerTip;
    const Vec2 delta = q - lastPoint;
    // With a brush 40 wide at scale 1 the step is 20, so a 100-unit stroke is stamped at 0, 20,
    // 40, 60 and 80; the tip itself gets no stamp.
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    std::vector<Vec2> points;
    // Converting a NaN or infinite length to int is undefined, so such a stroke gets no points. A
    // length under 1 gives n = 0, which also keeps the division by d away from zero.
    if (std::isfinite(d)) {
        const int n = int(d);
        const Sprite* brush = scribble1->getBrush();
        int step = int(double(brush->getContentSize().width) * 0.5 * double(brush->getScaleX()));
        // A brush under 2 units wide would give a step of 0 and never end.
        if (step < 1) {
            step = 1;
        }
        for (int i = 0; i < n; i += step) {
            points.push_back(lastPoint + delta * (float(i) / d));
        }
    }
    scribble1->paint(ointmentImage, ointmentLayer, points);
    scribble1->paint(afterShaveImage, afterShaveLayer, points);
    scribble1->paint(bubbleImage, bubbleLayer, points);
    lastPoint = p;
}

void People::startAddForm(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    lastPoint = p;
    giveBrush(scribble1.get(), kSolidBrush, kScribbleBrushPaint);
}

void People::drawAddForm(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    scribble1->paint(foamImage, foamLayer, p + kFoamTip, lastPoint);
    lastPoint = p;
}

void People::startMoveUnguent(Vec2 p) {
    if (!isLoaded()) {
        return;
    }
    // Cuts short a fade still running on this sprite and restores its opacity, so new ointment
    // does not go onto a half-faded picture. It also empties both layers, after-shave included.
    fadeOutEnd(ointmentLayer->getSprite());
    lastPoint = p;
    giveBrush(scribble1.get(), kSolidBrush, kScribbleBrushErase);
    giveBrush(scribble2.get(), kSolidBrush, kScribbleBrushPaint);
}

void People::drawUnguent(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    const Vec2 q = p + kOintmentTip;
    scribble2->paint(ointmentImage, ointmentLayer, q, lastPoint);
    // The cuts that drawRemoveBeard2() painted are erased along the same segment, which is why
    // scribble1 got the erase brush and scribble2 the paint brush.
    scribble1->paint(cutImage1, cutLayer1, q, lastPoint);
    scribble1->paint(cutImage2, cutLayer2, q, lastPoint);
    lastPoint = p;
}

void People::startShaveAfter(Vec2 p) {
    if (!isLoaded()) {
        return;
    }
    fadeOutEnd(afterShaveLayer->getSprite());
    lastPoint = p;
    giveBrush(scribble1.get(), kSolidBrush, kScribbleBrushErase);
    giveBrush(scribble2.get(), kSolidBrush, kScribbleBrushPaint);
}

void People::drawShaveAfter(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    // The segment is copied into the delayed callback because lastPoint will have moved on by the
    // time it runs.
    const std::pair<Vec2, Vec2> segment(p + kAfterShaveTip, lastPoint);
    scribble2->paint(afterShaveImage, afterShaveLayer, segment.first, segment.second);
    // The red spots go 0.2 s later, with whatever scribble1 does by then.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this, segment] { runFuncEnd(segment); })));
    lastPoint = p;
}

void People::runFuncEnd(const std::pair<Vec2, Vec2>& segment) {
    // Checked again because grooming may have stopped being possible during the delay.
    if (!canGroom()) {
        return;
    }
    scribble1->paint(spotImage1, spotLayer1, segment.first, segment.second);
    scribble1->paint(spotImage2, spotLayer2, segment.first, segment.second);
}

void People::fadeUnguentAndShaveAfter() {
    if (!isLoaded()) {
        return;
    }
    fadeOutNode(ointmentLayer);
    fadeOutNode(afterShaveLayer);
}

void People::fadeOutNode(RenderTexture* layer) {
    if (!layer) {
        return;
    }
    Sprite* sprite = layer->getSprite();
    // The fade leaves the sprite transparent and black, so fadeOutEnd() has to follow it before
    // the layer can show a new stroke.
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(0.5f), engine::TintTo::create(0.5f, 0, 0, 0)),
        engine::CallFunc::create([this, sprite] { fadeOutEnd(sprite); })));
}

void People::fadeOutEnd(Sprite* sprite) {
    if (!isLoaded() || !sprite) {
        return;
    }
    sprite->stopAllActions();
    // Undoes what the fade did to the sprite; without this, later strokes on the layer would stay
    // invisible.
    sprite->setOpacity(255);
    sprite->setColor(ointmentColor);
    // Both layers, whichever sprite ended its fade.
    ointmentLayer->clear(0, 0, 0, 0);
    afterShaveLayer->clear(0, 0, 0, 0);
}
