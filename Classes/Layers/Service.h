#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"

class GameLayer;

// Replays the grooming layer's use sound for its selected tool while a touch holds the tool:
// at once on start, then every `interval` ticks of a 1.0 s timer, until stopped. The sounds
// themselves are the grooming layer's (playUseToolMusic, stopToolMusic).
//
// Runs only while it is in a running scene: the grooming layer adds it as a child.
class Service : public engine::Layer {
public:
    // Stopped, with no owner.
    static Service* create();

    // Ignored while running (the interval stays). Otherwise stores the owner (not retained: it
    // must outlive the service, as a parent does), replays the sound at once and starts the
    // 1.0 s timer.
    void startService(float interval, GameLayer* owner);
    // One tick: counted only while the owner has a selected tool; replays its sound once
    // `interval` ticks have been counted.
    void updateService();
    // Nothing before the first start. Otherwise stops the timer and the selected tool's sound,
    // even when already stopped. The owner stays stored.
    void stopService();

    bool isRunning() const { return m_running; }
    float getInterval() const { return m_interval; }

protected:
    Service() = default;

private:
    GameLayer* m_owner = nullptr;
    bool m_running = false;
    float m_interval = 0.0f;
    int32_t m_ticks = 0;
};
