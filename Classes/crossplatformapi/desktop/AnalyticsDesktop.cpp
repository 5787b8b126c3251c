// Analytics stay on the machine: they are log lines with the tag "analytics".
#include "Classes/crossplatformapi/Analytics.h"
#include "engine/base/Log.h"

Analytics* Analytics::getInstance() {
    static Analytics* instance = new Analytics();
    return instance;
}

void Analytics::setUserProperty(const std::string& key, const std::string& value) {
    ENGINE_LOG_DEBUG("analytics", "setUserProperties %s=%s", key.c_str(), value.c_str());
}

void Analytics::endSession() {
    ENGINE_LOG_DEBUG("analytics", "endSession");
}
