/*
 * Hands each analytics call straight to AnalyticsJNI; a call made while no Java object is bound
 * there ends as an error line.
 */
#include "Classes/crossplatformapi/Analytics.h"
#include "Classes/crossplatformapi/android/AnalyticsJNI.h"

Analytics* Analytics::getInstance() {
    static Analytics* instance = new Analytics();
    return instance;
}

void Analytics::setUserProperty(const std::string& key, const std::string& value) {
    AnalyticsJNI::getInstance()->setUserProperties(key, value);
}

void Analytics::endSession() {
    AnalyticsJNI::getInstance()->endSession();
}
