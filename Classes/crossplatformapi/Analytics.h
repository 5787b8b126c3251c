#pragma once

#include <string>

// Usage analytics. On the phone they go to the host; on the desktop only to the local log.
class Analytics {
public:
    static Analytics* getInstance();

    void setUserProperty(const std::string& key, const std::string& value);
    void endSession();

private:
    Analytics() = default;
};
