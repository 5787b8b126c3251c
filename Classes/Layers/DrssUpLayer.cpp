/*
 * Stands the groomed model on the dress-up screen and runs the round trip to the item chooser. A
 * type button leads to doAction, which snapshots the screen and pushes a chooser with this layer
 * as its delegate; the pick comes back through chooseLayerBack, which dresses the model, pops the
 * chooser and schedules a voice. onEnter runs on the first entry and again after each return, and
 * tells the two apart by the model's parent. Until that first entry a counted reference keeps the
 * model alive.
 */
#include "Classes/Layers/DrssUpLayer.h"

#include <cstdio>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KHelper.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/COM/People.h"
#include "Classes/Layers/ChooseLayer.h"
#include "Classes/Layers/DrassUpUILayer.h"
#include "Classes/crossplatformapi/Analytics.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"

namespace {

// The model stands behind the type buttons, and the overlay with its own buttons lies in front of
// both.
constexpr int kPeopleZ = 1;
constexpr int kTypeMenuZ = 3;
constexpr int kUILayerZ = 4;
constexpr float kVoiceDelay = 1.0f;

struct TypeButton {
    const char* image;
    float x;
};
// The order of the rows matters: row i gets tag i + 1, which becomes the chooser's type and then
// the case in chooseLayerBack. Glasses in row 1 have tag 2 and end in showGlasses.
constexpr TypeButton kTypeButtons[5] = {
    {"hair.png", 128},     {"glasses.png", 256}, {"cap.png", 384},
    {"decorate.png", 512}, {"clothes.png", 640},
};
constexpr float kTypeButtonY = 160;

// The five praises and three teasing voices come with the same odds.
const char* const kVoices[8] = {"GreatMusic", "GoodMusic",      "ExcellentMusic", "CoolMusic",
                                "NiceMusic",  "NoThisOneMusic", "NoMusic",        "OhMusic"};

// The remainder is 0 to 9, so the names run from SelectFilter1 to SelectFilter10; a random 27
// gives 8.
void playSelectFilter() {
    char name[32];
    std::snprintf(name, sizeof(name), "SelectFilter%u",
                  engine::Random::shared().nextUInt32() % 10 + 1);
    cpp_cgame::AudioEngine::sharedEngine()->playEffect(name, false);
}

}  // namespace

DrssUpLayer* DrssUpLayer::createDrssUpLayer(People* people) {
    DrssUpLayer* layer = create();
    if (layer) {
        // The plain pointer is for use throughout the layer's life; the counted one beside it
        // covers the time in which the old parent may let go of the model.
        layer->m_people = people;
        layer->m_keptPeople = people;
    }
    return layer;
}

DrssUpLayer* DrssUpLayer::create() {
    return engine::createdOrNull(new DrssUpLayer(), &DrssUpLayer::init);
}

bool DrssUpLayer::init() {
    if (!BackLayer::init()) {
        return false;
    }
    initLoadBg("gamelayer_bg_ipad.png");
    m_uiLayer = DrassUpUILayer::create();
    if (!m_uiLayer) {
        return false;
    }
    addChild(m_uiLayer, kUILayerZ);
    loadAllTypes();
    return true;
}

void DrssUpLayer::loadAllTypes() {
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(KHelper::menuButton(
            kTypeButtons[i].image, i + 1, engine::Vec2(kTypeButtons[i].x, kTypeButtonY), false,
            true, [this](engine::Ref* sender) { doAction(sender); }));
    }
    m_typeMenu = engine::Menu::createWithItems(items);
    addChild(m_typeMenu, kTypeMenuZ);
    // With the menu's anchor and position at the origin, the buttons' coordinates are those of
    // this layer.
    m_typeMenu->setAnchorPoint(engine::Vec2(0, 0));
    m_typeMenu->setPosition(0, 0);
}

void DrssUpLayer::onEnter() {
    BackLayer::onEnter();
    Analytics::getInstance()->setUserProperty("level", "DressUpScene");
    if (!m_people || m_people->getParent() == this) {
        // Back from the chooser: the model stays as it is.
        return;
    }
    // The model has to leave its old parent before it is added here. In between, m_keptPeople
    // holds it, so losing the old parent's reference does not destroy it.
    m_people->removeFromParentAndCleanup(true);
    addChild(m_people, kPeopleZ);
    KwVisibleRect::setPosition(
        m_people, engine::Vec2(KwVisibleRect::getDesignSize().width * 0.5f, 0), false, true);
    m_people->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // From here on the child list owns the model, so the extra reference can go, but not before
    // addChild.
    m_keptPeople = nullptr;
    // The grooming is over for this model: its tools' pictures are not drawn from again.
    m_people->releaseGroomingPictures();

    m_people->mouthResumeToNormal();
    // These are the starts that picking up the ointment and the after-shave runs in the grooming
    // layer, called here without a finger and so at the origin.
    m_people->startMoveUnguent(engine::Vec2(0, 0));
    m_people->startShaveAfter(engine::Vec2(0, 0));
}

void DrssUpLayer::doAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) {
        return;
    }
    playSelectFilter();
    // The snapshot comes before the chooser is made, because the chooser takes it over from Common
    // as its background.
    Common::shareCommon()->capture(getParent());
    ChooseLayer* chooser = ChooseLayer::createLayer(item->getTag());
    if (!chooser) {
        return;
    }
    chooser->delegate = this;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(chooser);
    engine::Director::getInstance()->pushScene(scene);
}

void DrssUpLayer::chooseLayerBack(ChooseLayer* chooser) {
    if (!chooser) {
        return;
    }
    const int n = chooser->chosenNumber;
    if (m_people) {
        switch (chooser->type) {
            case 1:
                m_people->showHair(n);
                break;
            case 2:
                m_people->showGlasses(n);
                break;
            case 3:
                m_people->showCap(n);
                break;
            case 4:
                m_people->showHeadWear(n);
                break;
            case 5:
                m_people->showClothes(n);
                break;
            default:
                break;
        }
    }
    // The mask keeps the low three bits, 0 to 7, which fits the eight voices exactly; 13 gives 5,
    // "NoThisOneMusic". Another table size needs another way to pick. The delayed callback
    // captures the string by value, as this function has returned long before it runs.
    const std::string voice = kVoices[engine::Random::shared().nextUInt32() & 7];
    cpp_cgame::AudioEngine::sharedEngine()->playEffect("SelectIconSuccessMusic", false);
    engine::Director::getInstance()->popScene();
    // This layer is not running while the chooser covers it, so the delay starts counting when
    // the dress-up scene is back on screen.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kVoiceDelay),
        engine::CallFunc::create([this, voice] { startPlaySound(voice); })));
}

void DrssUpLayer::startPlaySound(const std::string& name) {
    cpp_cgame::AudioEngine::sharedEngine()->playEffect(name, false);
}
