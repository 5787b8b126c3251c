// The razor, the shaver and the tweezers of People.

#include <cstdio>

#include "Classes/Base/AudioEngine.h"
#include "Classes/COM/People.h"
#include "Classes/scribble/Scribble.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::RenderTexture;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

const Vec2 kRazorTip(-38, 91);
const Vec2 kShaverTip(-25, 84);
const Vec2 kTweezersTip(-53, 90);
// From a hair's centre to the point where the tweezers hold it.
const Vec2 kHairGrip(47, -81);

void startBeardStroke(People* people, Vec2 p) {
    people->lastPoint = p;
}

}  // namespace

void People::startRemoveBeard(Vec2 p) {
    if (!canGroom()) {
        return;
    }
    startBeardStroke(this, p);
    giveBrush(scribble1.get(), "solid_brush.png", kScribbleBrushErase);
    giveBrush(scribble2.get(), "solid_brush.png", kScribbleBrushPaint);
    giveBrush(scribble3.get(), "solid_brush.png", kScribbleBrushPaint);
}

void People::startRemoveBeard2(Vec2 p) {
    startRemoveBeard(p);
}

void People::drawRemoveBeard(Vec2 p, int* hurt1, int* hurt2) {
    if (!canGroom()) {
        return;
    }
    // Only the beard segment runs back to the previous point; the rest is the blade's band
    // from the tip to the reference point.
    const Vec2 q = p + kRazorTip;
    scribble1->paint(beardImage1, beardLayer1, q, lastPoint);
    lastPoint = p;
    scribble1->paint(foamImage, foamLayer, q, p);
    scribble2->paint(spotImage1, spotLayer1, q, p);
    scribble3->paint(spotImage2, spotLayer2, q, p);
    hurt(hurt1, spotLayer1, spotImage1, q);
    hurt(hurt2, spotLayer2, spotImage2, q);
}

void People::drawRemoveBeard2(Vec2 p, int* hurt1, int* hurt2) {
    if (!canGroom()) {
        return;
    }
    const Vec2 q = p + kShaverTip;
    scribble1->paint(beardImage2, beardLayer2, q, lastPoint);
    lastPoint = p;
    scribble1->paint(beardImage1, beardLayer1, q, p);
    scribble1->paint(foamImage, foamLayer, q, p);
    scribble2->paint(cutImage1, cutLayer1, q, p);
    scribble2->paint(cutImage2, cutLayer2, q, p);
    hurt(hurt1, cutLayer1, cutImage1, q);
    hurt(hurt2, cutLayer2, cutImage2, q);
}

void People::hurt(int* flag, RenderTexture* layer, Sprite* image, Vec2 tip) {
    if (!flag || *flag != 0) {
        return;
    }
    // The hit rectangle starts at the layer's position, the centre of its picture, and reaches
    // a full picture size up and to the right. Edges count as inside.
    const Rect area(layer->getBoundingBox().origin, image->getContentSize());
    if (area.containsPoint(convertToNodeSpace(tip))) {
        *flag = 1;
        playMouthAnimation(kMouthPain);
        playOuch();
    }
}

void People::playOuch() {
    char name[32];
    std::snprintf(name, sizeof(name), "Ouch%uMusic", engine::Random::shared().nextUInt32() % 7 + 1);
    cpp_cgame::AudioEngine::sharedEngine()->playEffect(name, false);
}

void People::clampRemoveBeard(Vec2 p, Sprite* tweezers) {
    if (!canGroom() || !tweezers) {
        return;
    }
    const Vec2 tip = convertToNodeSpace(p + kTweezersTip);
    if (beardHair1 && beardHair1->getBoundingBox().containsPoint(tip)) {
        pluck(beardHair1, tweezers);
    } else if (beardHair2 && beardHair2->getBoundingBox().containsPoint(tip)) {
        pluck(beardHair2, tweezers);
    } else if (tweezers->getChildrenCount() > 0) {
        dropHeldHair(tweezers);
    }
}

void People::pluck(Sprite*& member, Sprite* tweezers) {
    Sprite* hairSprite = member;
    const Size size = tweezers->getContentSize();
    // The tweezers' tip goes to the hair's grip point; with their anchor at (0.5, 0) the hair,
    // hung from them below, stays where it was on the screen.
    tweezers->setPosition(convertToWorldSpace(hairSprite->getPosition() + kHairGrip) +
                          Vec2(0, -size.height * 0.5f));
    engine::RefPtr<Sprite> keep(hairSprite);
    hairSprite->removeFromParentAndCleanup(true);
    hairSprite->setPosition(size.width * 0.5f - kHairGrip.x, size.height * 0.5f - kHairGrip.y);
    tweezers->addChild(hairSprite, 0);
    tweezers->setPosition(tweezers->getPosition() + Vec2(10, -10));

    cpp_cgame::AudioEngine::sharedEngine()->playEffect("UseUnplugMusic", false);
    playOuch();
    member = nullptr;
    playMouthAnimation(kMouthPain);
}

void People::dropHeldHair(Sprite* tweezers) {
    engine::RefPtr<Sprite> closed(Sprite::create("tool8_2.png"));
    tweezers->setSpriteFrame(closed->getSpriteFrame());

    engine::RefPtr<engine::Node> hairNode(tweezers->getChildren().front());
    const Vec2 world = tweezers->convertToWorldSpace(hairNode->getPosition());
    hairNode->removeFromParentAndCleanup(true);
    hairNode->setPosition(convertToNodeSpace(world));
    addChild(hairNode, 17);
    engine::Node* falling = hairNode.get();
    m_fallingHairs.push_back(hairNode);
    hairNode->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.5f, Vec2(0, -100)),
                              engine::FadeOut::create(0.5f)),
        engine::CallFunc::create([this, falling] { removeNode(falling); })));
}

bool People::isInBeardArea(Vec2 p) {
    if (!canGroom()) {
        return false;
    }
    const Size size = beardImage1->getContentSize();
    const Vec2 centre = beardLayer1->getPosition();
    const Rect area(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f, size.width,
                    size.height);
    return area.containsPoint(convertToNodeSpace(p));
}
