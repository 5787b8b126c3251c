#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/director/Application.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

// What a game can hear from its host, written into one log, for the platform tests that compare
// what each host sends.
namespace engine::platformtest {

using Log = std::vector<std::string>;

class RecordingApplication : public Application {
public:
    explicit RecordingApplication(Log& log) : m_log(log) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { m_log.push_back("background hook"); }
    void applicationWillEnterForeground() override { m_log.push_back("foreground hook"); }

private:
    Log& m_log;
};

// Claims every touch and logs each phase with the touch's location ("began (x, y)"), and with
// its id ("began 3 (x, y)") when asked; logs "back" and "menu" when it is a keypad delegate.
class RecordingLayer : public Layer {
public:
    explicit RecordingLayer(Log& log, bool withTouchIds = false)
        : m_log(log), m_withTouchIds(withTouchIds) {}
    bool onTouchBegan(Touch* touch) override { return record("began", touch); }
    void onTouchMoved(Touch* touch) override { record("moved", touch); }
    void onTouchEnded(Touch* touch) override { record("ended", touch); }
    void onTouchCancelled(Touch* touch) override { record("cancelled", touch); }
    void keyBackClicked() override { m_log.push_back("back"); }
    void keyMenuClicked() override { m_log.push_back("menu"); }

private:
    bool record(const char* phase, Touch* touch) {
        char line[80];
        if (m_withTouchIds) {
            std::snprintf(line, sizeof line, "%s %d (%g, %g)", phase, touch->getID(),
                          touch->getLocation().x, touch->getLocation().y);
        } else {
            std::snprintf(line, sizeof line, "%s (%g, %g)", phase, touch->getLocation().x,
                          touch->getLocation().y);
        }
        m_log.push_back(line);
        return true;
    }
    Log& m_log;
    bool m_withTouchIds;
};

// Logs "background notification" and "foreground notification" while it lives. The names are
// spelt out: these tests pin what the hosts post.
class NotificationLog {
public:
    explicit NotificationLog(Log& log) {
        NotificationCenter& center = NotificationCenter::getInstance();
        center.addObserver(
            this, [&log](Ref*) { log.push_back("background notification"); },
            "event_come_to_background");
        center.addObserver(
            this, [&log](Ref*) { log.push_back("foreground notification"); },
            "event_come_to_foreground");
    }
    ~NotificationLog() { NotificationCenter::getInstance().removeAllObservers(this); }
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;
};

}  // namespace engine::platformtest
