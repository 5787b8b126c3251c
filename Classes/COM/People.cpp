/*
 * Builds the model from face parts, paint canvases and dress-up items, and carries it through
 * expressions, idle smiles and loss of the graphics context. laodAllData drives the set-up: parts
 * first, then painters, then pictures, then the canvases that need both. Timed expressions run as
 * actions on this node and end in a method that puts the face back. Going to the background copies
 * the canvases to images, and coming back rebuilds them from those copies.
 */
#include "Classes/COM/People.h"

#include <vector>

#include "Classes/Base/Common.h"
#include "Classes/Base/KHelper.h"
#include "Classes/COM/Cap.h"
#include "Classes/COM/Clothes.h"
#include "Classes/COM/Eye.h"
#include "Classes/COM/Glasses.h"
#include "Classes/COM/HeadWear.h"
#include "Classes/COM/Mouth.h"
#include "Classes/COM/THair.h"
#include "Classes/scribble/Scribble.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Notifications.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using engine::RenderTexture;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr const char* kIdleTimerKey = "People::updateService";

const Vec2 kEyePosition(384, 636);
const Vec2 kHairPosition(376, 762);
const Vec2 kMouthPosition(383, 516);
// During an expression the mouth sits 22 units higher and 1 further left than at rest.
const Vec2 kMouthExpressionPosition(382, 538);
const Vec2 kFacePosition(376, 460);  // beard, bubbles, foam, ointment and after-shave

engine::RefPtr<Sprite> loadTargetImage(const char* file) {
    engine::RefPtr<Sprite> image(Sprite::create(file));
    const Size size = image->getContentSize();
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centred on half its size, so that its pixels line up with a canvas of its own size.
    image->setPosition(size.width * 0.5f, size.height * 0.5f);
    return image;
}

// Creates an item part on first use: centred, at its place and z-order, showing item 1.
template <typename Part>
Part* addPart(People* people, Vec2 position, int z) {
    Part* part = Part::create();
    if (!part) {
        return nullptr;
    }
    part->setPosition(position);
    part->setAnchorPoint(Vec2(0.5f, 0.5f));
    people->addChild(part, z);
    // The part shows its default item here; the show methods then switch it to the one asked for.
    part->display();
    return part;
}

}  // namespace

People* People::create() {
    return engine::createdOrNull(new People(), &People::init);
}

People::~People() {
    // The observers capture this, so they must be gone before the object is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

std::string People::getDisplayName() {
    const std::string letter = skinLetter();
    // Without a skin letter the name is empty rather than a bare "_model.png".
    return letter.empty() ? std::string() : letter + "_model.png";
}

void People::laodAllData() {
    laodEyes();
    loadHairs();
    // Has to follow loadHairs, which creates hair. Models 2 and 3 start with hair 4 and 5; another
    // choice keeps what loadHairs showed.
    switch (Common::shareCommon()->selectedModel) {
        case 2:
            hair->display(4);
            break;
        case 3:
            hair->display(5);
            break;
        default:
            break;
    }
    loadMouth();
    // makeLayer and fillLayer use scribble1, so the painters must exist before loadRenderTexture.
    // So must the pictures, which give each canvas its size.
    loadScribble();

    loadGroomingPictures();
    loadRenderTexture();

    beardHair1 = KHelper::AddSprite("beard_01.png", this, 7, 0);
    beardHair1->setPosition(257, 380);
    beardHair2 = KHelper::AddSprite("beard_02.png", this, 7, 0);
    beardHair2->setPosition(482, 372);

    // One canvas that could not be made leaves m_ready false, and canGroom with it. The observers
    // are added only when all ten exist, so keepLayers and restoreLayers can use each pointer
    // without a null check.
    m_ready = beardLayer1 && beardLayer2 && bubbleLayer && foamLayer && spotLayer1 && spotLayer2 &&
              cutLayer1 && cutLayer2 && afterShaveLayer && ointmentLayer;
    if (m_ready) {
        engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
        center.addObserver(
            this, [this](engine::Ref*) { keepLayers(); }, engine::kComeToBackground);
        center.addObserver(
            this, [this](engine::Ref*) { restoreLayers(); }, engine::kComeToForeground);
    }
    // The idle smile needs no canvas, so it starts even when m_ready stayed false.
    startService();
}

void People::loadGroomingPictures() {
    beardImage1 = loadTargetImage("beard_m_01.png");
    beardImage2 = loadTargetImage("beard_m_02.png");
    bubbleImage = loadTargetImage("hubble_hubble.png");
    foamImage = loadTargetImage("foam.png");
    spotImage1 = loadTargetImage("red_spot_01.png");
    spotImage2 = loadTargetImage("red_spot_02.png");
    cutImage1 = loadTargetImage("cut_01.png");
    cutImage2 = loadTargetImage("cut_02.png");
    ointmentImage = loadTargetImage("yaogao.png");
    afterShaveImage = loadTargetImage("shave_after.png");
}

void People::restoreGroomingPictures() {
    // Loads only after a release, so a call on a model that still has its pictures does nothing.
    if (m_groomingReleased) {
        loadGroomingPictures();
        m_groomingReleased = false;
    }
}

void People::releaseGroomingPictures() {
    // Turns canGroom false before the pictures it vouches for are dropped.
    m_groomingReleased = true;
    for (engine::RefPtr<Sprite>* image :
         {&beardImage1, &beardImage2, &bubbleImage, &foamImage, &spotImage1, &spotImage2,
          &cutImage1, &cutImage2, &ointmentImage, &afterShaveImage}) {
        *image = nullptr;
    }
    // The painters keep the last picture they were given as their brush.
    for (std::unique_ptr<Scribble>* painter : {&scribble1, &scribble2, &scribble3}) {
        // The painters are null until loadScribble has run.
        if (*painter) {
            giveBrush(painter->get(), "solid_brush.png", kScribbleBrushPaint);
        }
    }
}

std::vector<RenderTexture*> People::layers() const {
    // keepLayers and restoreLayers pair a canvas with its copy by index, so both depend on this
    // one order.
    return {beardLayer1, beardLayer2, bubbleLayer, foamLayer,       spotLayer1,
            spotLayer2,  cutLayer1,   cutLayer2,   afterShaveLayer, ointmentLayer};
}

void People::keepLayers() {
    // Each canvas gets an entry, null for an empty one, so that the indices stay in step with
    // layers().
    m_keptLayers.clear();
    for (RenderTexture* layer : layers()) {
        // An empty layer comes back empty from its re-created frame buffer.
        m_keptLayers.emplace_back(layer->holdsSomething() ? layer->readImage() : nullptr);
    }
}

void People::restoreLayers() {
    // Without a copy (a foreground with no background before it) the canvases are still
    // re-created: drawing into a frame buffer of a lost context only raises GL errors.
    const std::vector<RenderTexture*> all = layers();
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->recreate();
        // The size test covers an empty list, the null test a canvas that was empty when it was
        // copied.
        if (i < m_keptLayers.size() && m_keptLayers[i]) {
            all[i]->restoreFromImage(m_keptLayers[i].get());
        }
    }
    // The copies are whole images in memory and serve one restore, so they are let go here.
    m_keptLayers.clear();
}

void People::laodEyes() {
    eye = Eye::create();
    // The face parts take z 0 to 2, below the canvases at 3 to 12 and the dress-up items at 13 to
    // 16.
    addChild(eye, 0);
    eye->setPosition(kEyePosition);
    eye->setAnchorPoint(Vec2(0.5f, 0.5f));
    eye->display();
}

void People::loadHairs() {
    hair = THair::create();
    hair->setPosition(kHairPosition);
    hair->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(hair, 1);
    hair->display();
}

void People::loadMouth() {
    mouth = Mouth::create();
    mouth->setPosition(kMouthPosition);
    mouth->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(mouth, 2);
    mouth->display();
}

void People::loadScribble() {
    for (std::unique_ptr<Scribble>* painter : {&scribble1, &scribble2, &scribble3}) {
        *painter = std::make_unique<Scribble>(Sprite::create("solid_brush.png"));
        (*painter)->setBrushShader();
        (*painter)->setBrushType(kScribbleBrushPaint);
        (*painter)->setTargetSolid(true);
        (*painter)->setTargetAlphaTestValue(0.1f);
    }
}

RenderTexture* People::makeLayer(Sprite* image, int z, Vec2 position) {
    // The canvas takes the size of its picture, with any fraction cut off. A failed creation
    // returns null, which laodAllData turns into m_ready staying false.
    const Size size = image->getContentSize();
    RenderTexture* layer = RenderTexture::create(int(size.width), int(size.height));
    if (!layer) {
        return nullptr;
    }
    // The model's canvases are never saved and rebuilt through the engine's notifications.
    scribble1->removeTargetObserver(layer);
    addChild(layer, z);
    layer->setPosition(position);
    return layer;
}

// The painter is given a world point, so the model must already be placed under its parent. The
// caller must also have made this picture scribble1's brush.
void People::fillLayer(Sprite* image, RenderTexture* layer) {
    if (!layer) {
        return;
    }
    // With the picture itself as the brush, one stamp at the canvas centre copies all of it.
    scribble1->paint(image, layer, convertToWorldSpace(layer->getPosition()));
}

// Only the two beard canvases are filled; the other eight start empty. Each beard picture becomes
// the brush before its own fill, since fillLayer does not set one.
void People::loadRenderTexture() {
    beardLayer1 = makeLayer(beardImage1, 6, kFacePosition);
    scribble1->setBrush(beardImage1->getTexture());
    scribble1->setBrushAlphaTestValue(0.1f);
    scribble1->setTargetAlphaTestValue(0.1f);
    fillLayer(beardImage1, beardLayer1);

    scribble1->setBrush(beardImage2->getTexture());
    beardLayer2 = makeLayer(beardImage2, 5, kFacePosition);
    fillLayer(beardImage2, beardLayer2);

    scribble1->setBrush(bubbleImage->getTexture());
    bubbleLayer = makeLayer(bubbleImage, 8, kFacePosition);
    foamLayer = makeLayer(foamImage, 10, kFacePosition);
    spotLayer1 = makeLayer(spotImage1, 4, Vec2(261, 442));
    spotLayer2 = makeLayer(spotImage2, 4, Vec2(512, 437));
    scribble1->setBrush(cutImage1->getTexture());
    cutLayer1 = makeLayer(cutImage1, 3, Vec2(475, 405));
    scribble1->setBrush(cutImage2->getTexture());
    cutLayer2 = makeLayer(cutImage2, 3, Vec2(242, 452));
    afterShaveLayer = makeLayer(afterShaveImage, 12, kFacePosition);
    ointmentLayer = makeLayer(ointmentImage, 11, kFacePosition);

    if (ointmentLayer) {
        // Read while the canvas is new, so this is its colour before any tint or fade.
        ointmentColor = ointmentLayer->getSprite()->getColor();
    }
}

// Shows the state at once, then lets a 0.5 s action on the model, not on the eye, call
// resumeEyeToNormal.
void People::playEyeAnimation(EyeState state) {
    if (!eye) {
        return;
    }
    eye->display(state);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { resumeEyeToNormal(); })));
}

void People::showEyeAnimation(EyeState state) {
    if (eye) {
        eye->display(state);
    }
}

void People::resumeEyeToNormal() {
    if (eye) {
        eye->display(kEyeNormal);
    }
}

// Hides the eyes, then switches and moves the mouth. mouthResumeToNormal undoes all three, so a
// change added here needs its reverse there.
void People::playMouthAnimation(MouthState state) {
    if (!eye || !mouth) {
        return;
    }
    eye->setVisible(false);
    mouth->display(state);
    mouth->setPosition(kMouthExpressionPosition);
    const float hold = state == kMouthSmile ? 1.0f : 0.5f;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(hold),
                                 engine::CallFunc::create([this] { mouthResumeToNormal(); })));
}

void People::mouthResumeToNormal() {
    if (!eye || !mouth) {
        return;
    }
    mouth->display(kMouthNormal);
    mouth->setPosition(kMouthPosition);
    eye->setVisible(true);
}

void People::startService() {
    schedule([this](float) { updateService(); }, kIdleTimerKey, 5.0f);
}

void People::updateService() {
    // The remainder is taken while the number is unsigned, so r is 0 to 9 and not negative.
    const int r = int(engine::Random::shared().nextUInt32() % 10);
    // r is drawn anew on each tick. A count of 9 passes only with r = 0, while 18 passes even with
    // r = 9, so smiles come 50 to 95 s apart.
    if (idleTicks > r + 8) {
        idleTicks = 0;
        playMouthAnimation(kMouthSmile);
    } else {
        ++idleTicks;
    }
}

// Hair comes from loadHairs, so unlike the items below it is not created on demand.
void People::showHair(int n) {
    if (hair) {
        hair->display(n);
    }
}

// The pointer is tested again after loading because addPart can return null; it then stays null
// and the next call tries again. The cap, headwear and clothes work the same way.
void People::showGlasses(int n) {
    if (!glasses) {
        loadGlasses();
    }
    if (glasses) {
        glasses->display(n);
    }
}

void People::showCap(int n) {
    if (!cap) {
        loadCap();
    }
    if (cap) {
        cap->display(n);
    }
}

void People::showHeadWear(int n) {
    if (!headWear) {
        laodHeadWear();
    }
    if (headWear) {
        headWear->display(n);
    }
}

void People::showClothes(int n) {
    if (!clothes) {
        loadClothes();
    }
    if (clothes) {
        clothes->display(n);
    }
}

void People::loadGlasses() {
    glasses = addPart<Glasses>(this, Vec2(383, 589), 13);
}

void People::loadCap() {
    cap = addPart<Cap>(this, Vec2(367, 648), 16);
}

void People::laodHeadWear() {
    // The negative y puts the centre of this part below the bottom edge of the model image.
    headWear = addPart<HeadWear>(this, Vec2(397, -44), 15);
}

void People::loadClothes() {
    clothes = addPart<Clothes>(this, Vec2(385, 208), 14);
}

void People::removeNode(engine::Node* node) {
    if (node) {
        // Dropping the list's reference first leaves a falling hair alive through its parent,
        // which still holds it as a child. A node that is not in the list matches nothing and is
        // simply removed.
        std::erase_if(m_fallingHairs, [node](const engine::RefPtr<engine::Node>& hair) {
            return hair.get() == node;
        });
        node->removeFromParentAndCleanup(true);
    }
}

void People::cleanup() {
    // Clean-up stops the fall, and with it the call that removes the hair at its end.
    std::vector<engine::RefPtr<engine::Node>> falling;
    // The list is emptied before the loop, so a removal that reaches m_fallingHairs cannot disturb
    // the iteration, and the local references keep each hair alive meanwhile.
    falling.swap(m_fallingHairs);
    for (const engine::RefPtr<engine::Node>& hair : falling) {
        // A hair that no longer belongs to the model is left alone.
        if (hair->getParent() == this) {
            hair->removeFromParentAndCleanup(true);
        }
    }
    TargetNode::cleanup();
}
