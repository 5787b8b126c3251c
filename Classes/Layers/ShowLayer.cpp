#include "Classes/Layers/ShowLayer.h"

#include "Classes/Base/KwVisibleRect.h"
#include "Classes/COM/People.h"
#include "Classes/Layers/ShowUILayer.h"
#include "engine/base/Log.h"

namespace {

constexpr int kPeopleZ = 0;
constexpr int kDrawZ = 1;
constexpr int kUIZ = 2;
// Where the drawing layer sits while the model is at his own size.
const engine::Vec2 kDrawOrigin(0, 0);

}  // namespace

ShowLayer* ShowLayer::createShowLayer(People* people) {
    if (!people) {
        ENGINE_LOG_ERROR("ShowLayer", "no model to show");
        return nullptr;
    }
    ShowLayer* layer = create();
    if (!layer) {
        return nullptr;
    }
    // Still the dress-up screen's child; it moves here on enter.
    layer->m_people = people;
    layer->m_keptPeople = people;
    return layer;
}

ShowLayer* ShowLayer::create() {
    return engine::createdOrNull(new ShowLayer(), &ShowLayer::init);
}

ShowLayer::~ShowLayer() {
    // The drawing layer keeps a plain pointer back here; it may outlive this layer if someone
    // else still holds it.
    if (m_drawLayer) {
        m_drawLayer->setDelegate(nullptr);
    }
}

bool ShowLayer::init() {
    if (!BackLayer::init()) {
        return false;
    }
    initLoadBg("gamelayer_bg_ipad.png");

    m_drawLayer = DrawLayer::create();
    if (!m_drawLayer) {
        return false;
    }
    m_drawLayer->setDelegate(this);
    addChild(m_drawLayer, kDrawZ);
    m_drawLayer->setPosition(kDrawOrigin);

    m_uiLayer = ShowUILayer::create();
    if (!m_uiLayer) {
        return false;
    }
    addChild(m_uiLayer, kUIZ);
    return true;
}

void ShowLayer::onEnter() {
    BackLayer::onEnter();
    adoptPeople();
}

void ShowLayer::adoptPeople() {
    if (m_people && m_people->getParent() != this) {
        // Its running actions and timers stop here; what was painted and worn stays.
        m_people->removeFromParentAndCleanup(true);
        addChild(m_people, kPeopleZ);
        const float d = KwVisibleRect::getDesignSize().width;
        KwVisibleRect::setPosition(m_people, engine::Vec2(d * 0.5f, 0), false, true);
        m_people->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    }
    m_keptPeople = nullptr;
}

void ShowLayer::setDrawColor(const engine::Color4B& color) {
    m_drawLayer->setDrawColor(color);
}

void ShowLayer::setDrawType(DarwType type) {
    m_drawLayer->setDrawType(type);
}

void ShowLayer::scalePeople(bool scaled) {
    if (!m_people) {
        return;
    }
    if (scaled) {
        const float d = KwVisibleRect::getDesignSize().width;
        const float scale = d > 0 ? KwVisibleRect::getRealDesignSize().width / d : 1.0f;
        m_people->setScale(scale);
        // The model grows about his anchor point A; a drawing point p must land where his part
        // under it lands, A + scale (p - A), which is a sibling at this position and scale.
        const engine::Vec2 a = m_people->getPosition();
        const engine::Vec2 p = kDrawOrigin;
        m_drawLayer->setScale(scale);
        m_drawLayer->setPosition(a.x + scale * (p.x - a.x), a.y + scale * (p.y - a.y));
    } else {
        m_people->setScale(1.0f);
        m_drawLayer->setScale(1.0f);
        m_drawLayer->setPosition(kDrawOrigin);
    }
}

void ShowLayer::drawLayerStartDraw() {
    m_uiLayer->hiddleAllMenu();
}

void ShowLayer::drawLayerEndDraw() {
    m_uiLayer->resumeMenuState();
}
