/*
 * Counts ticks and has the owner play the selected tool's sound when the count reaches the
 * interval; startService makes the first call by hand, and a keyed timer makes the rest.
 */
#include "Classes/Layers/Service.h"

#include "Classes/Layers/GameLayer.h"

namespace {

const char* const kTimerKey = "updateService";
constexpr float kTickSeconds = 1.0f;

}  // namespace

Service* Service::create() {
    return engine::createdOrNull(new Service(), &Service::init);
}

void Service::startService(float interval, GameLayer* owner) {
    if (m_running) {
        return;
    }
    m_owner = owner;
    m_running = true;
    m_interval = interval;
    // Primed so that the first tick below replays at once.
    m_ticks = static_cast<int32_t>(interval);
    updateService();
    // Needed when no tool was selected: updateService then returned early and left the primed
    // count standing.
    m_ticks = 0;
    schedule([this](float) { updateService(); }, kTimerKey, kTickSeconds);
}

void Service::updateService() {
    if (!m_owner) {
        return;
    }
    Tool* tool = m_owner->getSelectedTool();
    if (!tool) {
        return;
    }
    ++m_ticks;
    // With interval 2.5, every third counted tick plays, since 3 >= 2.5.
    if (static_cast<float>(m_ticks) >= m_interval) {
        m_owner->playUseToolMusic(tool);
        m_ticks = 0;
    }
}

void Service::stopService() {
    if (!m_owner) {
        return;
    }
    m_running = false;
    unschedule(kTimerKey);
    if (Tool* tool = m_owner->getSelectedTool()) {
        m_owner->stopToolMusic(tool);
    }
}
