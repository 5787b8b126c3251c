/*
 * Runs the grooming screen: a model, a tray of tools in pages, and one tool at a time held under
 * the finger. A touch on a tool hides it in the tray and puts a larger role on a separate held
 * picture; moves shift that picture and pass its reference point to the model, and the end of the
 * touch removes it and shows the tray tool again. What each tool does comes from its row in
 * kToolInfo. The model is either made here or handed over from the dress-up screen, in which case
 * it becomes a child only in onEnter.
 */
#include "Classes/Layers/GameLayer.h"

#include <cstdio>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KHelper.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/COM/People.h"
#include "Classes/COM/Tool.h"
#include "Classes/Layers/Service.h"
#include "Classes/Layers/TraySlide.h"
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

const char* const kBackground = "gamelayer_bg_ipad.png";
const char* const kSprayAtlas = "SparyWaterAnimation.plist";
// This has to be constexpr because the constexpr table kToolInfo holds it; a merely const pointer
// cannot be read in a constant expression.
constexpr const char* kRazorSound = "UseRazorMusic";
const char* const kRazorBeardSound = "UseRazorBreadMusic";

// Layers alive that loaded the spray frames. A grooming scene can be built while the previous
// one is still fading out; the frames go only with the last layer, so the old one's end does
// not take them from the new one.
int s_sprayFrameUsers = 0;

// From back to front: the model, the tray plate, the tools lying on it, and the held picture,
// which passes over them all.
constexpr int kPeopleZ = 0;
constexpr int kPlateZ = 1;
constexpr int kToolZ = 3;
constexpr int kHeldZ = 4;
constexpr float kTrayY = 110.0f;
constexpr float kShowerTrayY = 100.0f;
constexpr float kPageSlideSeconds = 0.2f;
constexpr float kUseSoundInterval = 2.0f;

// What the held picture shows once the tool is picked up, besides itself.
enum class HeldEffect { None, Spray, Steam };

using PeopleStart = void (People::*)(Vec2);
using PeopleDraw = void (People::*)(Vec2);
using PeopleShave = void (People::*)(Vec2, int*, int*);

// One row per tool. dragSelectedTool looks at draw first, then shave, and a row with neither is
// handled as the tweezers, so a new tool without a draw function would pluck hairs.
struct ToolInfo {
    int page;
    const char* pickSound;
    const char* useSound;  // nullptr for none; the razor's is chosen at play time
    HeldEffect effect;
    PeopleStart start;  // on pick-up, at the reference point; nullptr for none
    // On each move: draw, or shave (counting the hurts), or (neither) clamp with the tweezers.
    PeopleDraw draw;
    PeopleShave shave;
    // The model's reaction on pick-up off the first page: eye (0 for none) and sound.
    EyeState reactionEye;
    // Read only for tools off the first page; playPeopleMusic answers the first page's tools with
    // a hum before it gets to the table.
    const char* reactionSound;
};

// Indexed by tool number - 1.
constexpr ToolInfo kToolInfo[kToolCount] = {
    {1, "PickTowelMusic", "TowelMusic", HeldEffect::None, &People::startRemoveBubble,
     &People::drawRemoveUngentAndShave, nullptr, EyeState(0), nullptr},
    {1, "PickTowelMusic", "UseBathFlowerMusic", HeldEffect::None, &People::startDrawBubble,
     &People::drawHubble, nullptr, EyeState(0), nullptr},
    {1, "PickShowerHeadMusic", "UseShowerHeadMusic", HeldEffect::Spray,
     &People::startWaterRemoveBubble, &People::drawWaterRemoveBubble, nullptr, EyeState(0),
     nullptr},
    {2, "PickFoamMusic", "UseFoamMusic", HeldEffect::None, &People::startAddForm,
     &People::drawAddForm, nullptr, kEyeR, "OhMusic"},
    {2, "PickTowelMusic", "TowelMusic", HeldEffect::Steam, &People::startRemoveBubble,
     &People::drawRemoveUngentAndShave, nullptr, kEyeL, "YeahMusic"},
    {3, "PickRazorMusic", kRazorSound, HeldEffect::None, &People::startRemoveBeard, nullptr,
     &People::drawRemoveBeard, EyeState(0), "NoMusic"},
    {3, "PickShaverMusic", "UseShaverMusic", HeldEffect::None, &People::startRemoveBeard2, nullptr,
     &People::drawRemoveBeard2, EyeState(0), nullptr},
    {3, "PickUnplugMusic", nullptr, HeldEffect::None, nullptr, nullptr, nullptr, EyeState(0),
     nullptr},
    {4, "PickTowelMusic", "TowelMusic", HeldEffect::Steam, &People::startRemoveBubble,
     &People::drawRemoveAllTypesBubble, nullptr, kEyeR, "NiceMusic"},
    {4, "PickOintmentMusic", "UseOintmentMusic", HeldEffect::None, &People::startMoveUnguent,
     &People::drawUnguent, nullptr, EyeState(0), nullptr},
    {4, "PickAfterShaveMusic", "UseAfterShaveMusic", HeldEffect::None, &People::startShaveAfter,
     &People::drawShaveAfter, nullptr, EyeState(0), nullptr},
};

// Gives nullptr for no tool and for a number outside 1 to 11, including the 0 of a tool that was
// never numbered, so callers test the result before using the row.
const ToolInfo* infoFor(const Tool* tool) {
    if (!tool || tool->toolId < 1 || tool->toolId > kToolCount) {
        return nullptr;
    }
    return &kToolInfo[tool->toolId - 1];
}

// This asks for the tool's own page, not the page the tray is showing.
bool onFirstPage(const Tool* tool) {
    return tool && tool->page == 1;
}

cpp_cgame::AudioEngine* audio() {
    return cpp_cgame::AudioEngine::sharedEngine();
}

// The tray x of tool n (1 to 11): three tools to a page on pages 1, 3 and 4, two on page 2,
// each page R to the right of the one before, the design area offset by m within it.
float trayX(int n, float designWidth, float realWidth) {
    // With d = 768 and r = 1024 the margin m is 128. Tool 2 then lies at 128 + 128 + 256 = 512,
    // the middle of page 1, and tool 4 at 128 + 1024 + 192 = 1344 on page 2.
    const float d = designWidth;
    const float r = realWidth;
    const float m = (r - d) * 0.5f;
    const int i = n - 1;
    if (i <= 2) {
        return m + d / 6 + i * d / 3;
    }
    if (i <= 4) {
        // Two tools share this page, at a quarter and three quarters of the design width; the
        // pages of three use a sixth, a half and five sixths.
        return m + r + d * 0.25f + (i - 3) * d * 0.5f;
    }
    if (i <= 7) {
        // Subtracting the index of the page's first tool restarts the columns at 0, so tool 6 is
        // in the left one.
        return m + 2 * r + d / 6 + (i - 5) * d / 3;
    }
    return m + 3 * r + d / 6 + (i - 8) * d / 3;
}

}  // namespace

GameLayer* GameLayer::create() {
    return engine::createdOrNull(new GameLayer(), &GameLayer::initWithNewPeople);
}

GameLayer* GameLayer::create(People* people) {
    return engine::createdOrNull(new GameLayer(), &GameLayer::initWithPeople, people);
}

GameLayer::~GameLayer() {
    // The flag is tested first, so a layer whose init failed before the frames were loaded does
    // not lower a count it never raised.
    if (m_holdsSprayFrames && --s_sprayFrameUsers == 0) {
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSprayAtlas);
    }
}

bool GameLayer::initCommon() {
    if (!BackLayer::init()) {
        return false;
    }
    initLoadBg(kBackground);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSprayAtlas);
    // The flag and the count change together; the destructor relies on this to give back exactly
    // one use.
    m_holdsSprayFrames = true;
    ++s_sprayFrameUsers;
    return true;
}

// The start with a fresh model. Only this way in starts the background music; with a model handed
// over the music is left alone. A failure after initCommon is still balanced by the destructor.
bool GameLayer::initWithNewPeople() {
    if (!initCommon()) {
        return false;
    }
    loadPeople();
    if (!m_people) {
        return false;
    }
    initTray();
    // The home menu restarts its own track when it is next entered.
    Common::shareCommon()->menuMusicPlaying = false;
    audio()->playBackgroundMusic("BGMMusic", true);
    m_service = Service::create();
    addChild(m_service);
    return true;
}

bool GameLayer::initWithPeople(People* people) {
    if (!people) {
        ENGINE_LOG_ERROR("GameLayer", "no model to groom");
        return false;
    }
    if (!initCommon()) {
        return false;
    }
    // Still a child of the dress-up screen; it moves here on enter.
    m_people = people;
    // The dress-up screen released these pictures when it took the model, so they have to be back
    // before a tool is used.
    m_people->restoreGroomingPictures();
    // Holds the model until onEnter has made it a child, since its present parent may go away
    // first.
    m_keptPeople = people;
    initTray();
    m_service = Service::create();
    addChild(m_service);
    return true;
}

void GameLayer::initTray() {
    engine::Sprite* plate = KHelper::AddSprite("plate.png", this, kPlateZ, 0);
    KwVisibleRect::setPosition(plate, Vec2(385, 97), false, true);
    loadAllTools();
    page = 1;
    setTouchPriority(-1);
    // onTouchBegan claims every touch, even one that hits no tool, so swallowing them would keep
    // them from the other touch receivers.
    setSwallowsTouches(false);
    setTouchEnabled(true);
}

// Used for a fresh model and for one moved here in onEnter. The anchor makes the position the
// model's bottom centre.
void GameLayer::placePeople() {
    const float d = KwVisibleRect::getDesignSize().width;
    KwVisibleRect::setPosition(m_people, Vec2(d * 0.5f, 0), false, true);
    m_people->setAnchorPoint(Vec2(0.5f, 0.0f));
}

void GameLayer::loadPeople() {
    // On failure the member stays null, which is how initWithNewPeople learns of it.
    m_people = People::create();
    if (!m_people) {
        ENGINE_LOG_ERROR("GameLayer", "the model could not be made");
        return;
    }
    addChild(m_people, kPeopleZ);
    placePeople();
    m_people->display();
    m_people->laodAllData();
}

void GameLayer::loadAllTools() {
    const float d = KwVisibleRect::getDesignSize().width;
    const float r = KwVisibleRect::getRealDesignSize().width;
    for (int n = 1; n <= kToolCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "tool%d.png", n);
        Tool* tool = Tool::makeTool(name, n);
        if (!tool) {
            // The texture cache has named the file; the tray goes on without it.
            continue;
        }
        tool->page = kToolInfo[n - 1].page;
        tool->setAnchorPoint(Vec2(0.5f, 0.0f));
        // The pages lie side by side in one long row, so tools beyond page 1 start off to the
        // right of the screen until slideTools brings them in.
        tool->setPosition(trayX(n, d, r), n == kShowerHead ? kShowerTrayY : kTrayY);
        addChild(tool, kToolZ);
        m_tools.emplace_back(tool);
    }
}

// The search does not stop at the first hit: where boxes overlap, the tool with the highest number
// wins, which is also the one added last. The result is owned by m_tools.
Tool* GameLayer::getTool(const Vec2& point) const {
    Tool* found = nullptr;
    for (const engine::RefPtr<Tool>& tool : m_tools) {
        if (tool->getBoundingBox().containsPoint(point)) {
            found = tool.get();
        }
    }
    return found;
}

// The held picture is anchored at its bottom centre, so half its height up is its middle: at (300,
// 110) with a height of 200 this gives (300, 210). The model adds each tool's tip offset to this
// point. With nothing held the result is the origin.
Vec2 GameLayer::getReferencePoint() const {
    if (!m_heldImage) {
        return Vec2();
    }
    return m_heldImage->getPosition() + Vec2(0, m_heldImage->getContentSize().height * 0.5f);
}

void GameLayer::checkSelectTool(const Vec2& point) {
    Tool* tool = getTool(point);
    if (!tool) {
        return;
    }
    // The selection outlives the touch, and a later touch that misses leaves it as it was;
    // m_heldImage is what tells whether something is held now.
    m_selectedTool = tool;
    tool->setVisible(false);

    m_heldImage = KHelper::AddSprite(tool->getMayMoveStr(), this, kHeldZ, 0);
    m_heldImage->setAnchorPoint(Vec2(0.5f, 0.0f));
    Vec2 position = tool->getPosition();
    if (tool->toolId == kShowerHead) {
        // From its tray height of 100 the picture drops to y = -376, so it can rise by 376 before
        // onTouchMoved stops it at 0.
        position = position + Vec2(12.5f, -476.0f);
    }
    if (tool->toolId == kTweezers) {
        engine::Animation* grip = engine::Animation::create();
        // The two held pictures alternate every half second for as long as the tweezers are held.
        for (int frame = 2; frame <= 3; ++frame) {
            char name[32];
            std::snprintf(name, sizeof(name), "tool%d_%d.png", kTweezers, frame);
            grip->addSpriteFrame(engine::Sprite::create(name)->getSpriteFrame());
        }
        grip->setDelayPerUnit(0.5f);
        m_heldImage->runAction(engine::RepeatForever::create(engine::Animate::create(grip)));
    }
    m_heldImage->setPosition(position);
    // Taken only after the anchor and the position are set, because the start function below needs
    // the final point.
    const Vec2 r = getReferencePoint();

    const ToolInfo* info = infoFor(tool);
    if (info && info->effect == HeldEffect::Spray) {
        engine::Sprite* spray = engine::Sprite::createWithSpriteFrameName("spray_water_1.png");
        spray->setPosition(-220, 600);
        // As a child the spray moves and vanishes with the held picture, and the negative order
        // draws it behind. Its position is relative to that picture.
        m_heldImage->addChild(spray, -1);
        engine::Animation* water = engine::Animation::create();
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        for (int frame = 1; frame <= 3; ++frame) {
            char name[32];
            std::snprintf(name, sizeof(name), "spray_water_%d.png", frame);
            // A frame missing from the cache is skipped, which shortens the animation; with all
            // three it runs once, for 0.3 s.
            if (engine::SpriteFrame* f = frames.getSpriteFrameByName(name)) {
                water->addSpriteFrame(f);
            }
        }
        water->setDelayPerUnit(0.1f);
        spray->runAction(engine::Animate::create(water));
    } else if (info && info->effect == HeldEffect::Steam) {
        engine::ParticleSystem* steam = engine::ParticleSystem::create("steam.plist");
        steam->setAutoRemoveOnFinish(true);
        const engine::Size size = m_heldImage->getContentSize();
        steam->setPosition(size.width * 0.5f, size.height * 0.5f);
        m_heldImage->addChild(steam, 0);
    }
    // The tweezers have no start function; their work begins with the first move.
    if (info && info->start) {
        (m_people->*info->start)(r);
    }
    playPickToolMusic(tool);
    playPeopleMusic();
}

// Turns the reference point into the model's action for the selected tool. The hurt counters go in
// by address: People::hurt sets one to 1 at the first hit and ignores it from then on, so each
// spot cries out at most once per touch.
void GameLayer::dragSelectedTool(const Vec2& r) {
    if (!m_selectedTool) {
        return;
    }
    const ToolInfo* info = infoFor(m_selectedTool);
    if (!info) {
        return;
    }
    if (info->draw) {
        (m_people->*info->draw)(r);
    } else if (info->shave) {
        (m_people->*info->shave)(r, &hurt1, &hurt2);
    } else {
        // The tweezers pass the held sprite itself, because a plucked hair is hung on it as a
        // child.
        m_people->clampRemoveBeard(r, m_heldImage);
    }
}

bool GameLayer::onTouchBegan(engine::Touch* touch) {
    const Vec2 t = touch->getLocation();
    m_lastPoint = t;
    m_moved = false;
    // A new touch ends the holding of an earlier one that never ended.
    if (m_heldImage) {
        // This has to come before checkSelectTool, which overwrites the pointer and would leave
        // the old picture on the layer.
        m_heldImage->removeFromParentAndCleanup(true);
        m_heldImage = nullptr;
    }
    if (m_selectedTool) {
        m_selectedTool->setVisible(true);
    }
    checkSelectTool(t);
    // Every touch starts with both spots unhurt, so the razor or the shaver can hurt them again.
    hurt1 = 0;
    hurt2 = 0;
    // Claiming the touch brings its moves and its end to this layer.
    return true;
}

void GameLayer::onTouchMoved(engine::Touch* touch) {
    if (!m_heldImage) {
        return;
    }
    // The service starts with the first move and not on pick-up, so a tap that never moves does
    // not start it.
    if (!m_moved) {
        m_moved = true;
        if (m_selectedTool) {
            m_service->startService(kUseSoundInterval, this);
        }
    }
    Vec2 t = touch->getLocation();
    // The picture moves by the finger's step and does not jump to the finger, so the distance
    // between them at pick-up is kept.
    Vec2 d = t - m_lastPoint;
    const Vec2 old = m_heldImage->getPosition();
    m_heldImage->setPosition(old + d);
    if (m_selectedTool && m_selectedTool->toolId == kShowerHead &&
        m_heldImage->getPosition().y >= 0) {
        // The picture's bottom never rises above the layer's; the stored finger position
        // follows the picture.
        m_heldImage->setPosition(m_heldImage->getPosition().x, 0);
        // With the picture at y = -20 and the finger going from 150 to 200, the picture stops at 0
        // and the step counts as 20, so 170 is stored. A finger then coming down to 195 is still
        // 25 above that, and the picture stays at 0 until the finger is below 170.
        d = m_heldImage->getPosition() - old;
        t = m_lastPoint + d;
    }
    m_lastPoint = t;
    dragSelectedTool(getReferencePoint());
}

void GameLayer::onTouchEnded(engine::Touch*) {
    releaseTool();
}

void GameLayer::onTouchCancelled(engine::Touch*) {
    releaseTool();
}

// The common end for a lifted and a cancelled touch. It also runs after a touch that picked
// nothing, so each part checks its own pointer.
void GameLayer::releaseTool() {
    m_service->stopService();
    if (m_selectedTool) {
        if (m_selectedTool->toolId == kOintment || m_selectedTool->toolId == kAfterShave) {
            m_people->fadeUnguentAndShaveAfter();
        }
        if (onFirstPage(m_selectedTool)) {
            m_people->resumeEyeToNormal();
        }
    }
    if (m_heldImage) {
        // Whatever hangs on the picture goes with it: the spray, the steam, or a hair still in the
        // tweezers.
        m_heldImage->removeFromParentAndCleanup(true);
        m_heldImage = nullptr;
    }
    if (m_selectedTool) {
        m_selectedTool->setVisible(true);
    }
}

// Every tool moves, not just those in view, so the spacing set up by trayX stays the same.
void GameLayer::slideTools(float dx) {
    for (const engine::RefPtr<Tool>& tool : m_tools) {
        tool->runAction(TraySlide::create(kPageSlideSeconds, Vec2(dx, 0)));
    }
}

void GameLayer::addGameLayerPage() {
    ++page;
    // One page is one real design width, as in trayX: at 1024, tool 4 slides from 1344 to 320. The
    // page number is not checked against the four pages here or in reduceGameLayerPage, so the
    // caller has to know where to stop.
    slideTools(-KwVisibleRect::getRealDesignSize().width);
}

void GameLayer::reduceGameLayerPage() {
    --page;
    slideTools(KwVisibleRect::getRealDesignSize().width);
}

void GameLayer::updateAllToolsPosition() {
    for (const engine::RefPtr<Tool>& tool : m_tools) {
        // Only the height is reset; x is kept because it carries the page the tray has been slid
        // to.
        tool->setPosition(tool->getPosition().x,
                          tool->toolId == kShowerHead ? kShowerTrayY : kTrayY);
    }
}

void GameLayer::playPickToolMusic(Tool* tool) {
    if (const ToolInfo* info = infoFor(tool)) {
        audio()->playEffect(info->pickSound, false);
    }
}

void GameLayer::playPeopleMusic() {
    if (!m_selectedTool) {
        return;
    }
    if (onFirstPage(m_selectedTool)) {
        // Tools of the first page share this eye and a random hum from 1 to 10. releaseTool puts
        // the eye back for these tools only.
        m_people->showEyeAnimation(kEyeC);
        char name[32];
        std::snprintf(name, sizeof(name), "Hum%uMusic",
                      engine::Random::shared().nextUInt32() % 10 + 1);
        audio()->playEffect(name, false);
        return;
    }
    const ToolInfo* info = infoFor(m_selectedTool);
    if (!info) {
        return;
    }
    if (info->reactionEye != 0) {
        m_people->playEyeAnimation(info->reactionEye);
    }
    if (info->reactionSound) {
        audio()->playEffect(info->reactionSound, false);
    }
}

void GameLayer::playUseToolMusic(Tool* tool) {
    const ToolInfo* info = infoFor(tool);
    if (!info || !info->useSound) {
        return;
    }
    if (tool->toolId != kRazor) {
        // Stopping first makes a repeated call restart the sound instead of laying a second copy
        // over it.
        audio()->stopEffect(info->useSound);
        audio()->playEffect(info->useSound, false);
        return;
    }
    // The call before may have played either razor sound, depending on where the blade was, so
    // both are stopped.
    audio()->stopEffect(kRazorSound);
    audio()->stopEffect(kRazorBeardSound);
    if (m_heldImage) {
        // The choice is made afresh on each call, so the sound follows the razor on and off the
        // beard.
        const bool overBeard = m_people->isInBeardArea(getReferencePoint());
        audio()->playEffect(overBeard ? kRazorBeardSound : kRazorSound, false);
    }
}

void GameLayer::stopToolMusic(Tool* tool) {
    const ToolInfo* info = infoFor(tool);
    if (!info || !info->useSound) {
        return;
    }
    audio()->stopEffect(info->useSound);
    if (tool->toolId == kRazor) {
        // The razor's row names only its plain sound, so the one used over the beard has to be
        // stopped separately.
        audio()->stopEffect(kRazorBeardSound);
    }
}

void GameLayer::onEnter() {
    BackLayer::onEnter();
    // Skipped for a model made by this layer, which is already its child, and on any later entry.
    if (m_people && m_people->getParent() != this) {
        // Its running actions and timers stop here; what was painted on it stays.
        m_people->removeFromParentAndCleanup(true);
        addChild(m_people, kPeopleZ);
        placePeople();
    }
    // Dropped only now that the child list holds the model; earlier, removing it from its old
    // parent could have destroyed it.
    m_keptPeople = nullptr;
    updateAllToolsPosition();
}
