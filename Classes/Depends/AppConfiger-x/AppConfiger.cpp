#include "Classes/Depends/AppConfiger-x/AppConfiger.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace cpp_cgame {
namespace {

constexpr const char* kTag = "AppConfiger";

}  // namespace

AppConfiger* AppConfiger::sharedConfiger() {
    static AppConfiger* instance = new AppConfiger();
    return instance;
}

bool AppConfiger::isFileName(const std::string& source) {
    // A bare name with an extension ("DoreriVEDConfig.plist", "conf/app.plist"): a dot inside the
    // last path component, neither leading nor trailing.
    const size_t slash = source.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = source.find_last_of('.');
    return dot != std::string::npos && dot > start && dot + 1 < source.size();
}

void AppConfiger::setConfigDataSource(const std::string& source) {
    ENGINE_ASSERT(!source.empty(), "config data resource is nil");
    if (source.compare(0, 7, "http://") == 0) {
        getAppConfigFromUrl(source);
    } else if (!source.empty() && source[0] == '/') {
        getAppConfigFromPath(source);
    } else if (isFileName(source)) {
        getAppConfigFromFile(source);
    } else {
        ENGINE_ASSERT(false, "no data source");
    }
}

bool AppConfiger::getAppConfigFromUrl(const std::string& url) {
    ENGINE_LOG_DEBUG(kTag, "configuration from a URL is not supported: %s", url.c_str());
    return false;
}

bool AppConfiger::getAppConfigFromPath(const std::string& path) {
    engine::ValueMap config = engine::FileUtils::getInstance().getValueMapFromFile(path);
    // A missing or malformed file has been logged by the reader; the configuration loaded before
    // stays, so a bad reload cannot silence the game.
    if (!config.empty()) {
        m_appConfig = std::move(config);
    }
    return true;
}

bool AppConfiger::getAppConfigFromFile(const std::string& name) {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        return false;
    }
    return getAppConfigFromPath(path);
}

const engine::ValueMap* AppConfiger::getSoundInfo() const {
    if (!m_appConfig) {
        ENGINE_ASSERT(false, "appConfig info is nil");
        return nullptr;
    }
    auto found = m_appConfig->find("SoundInfo");
    if (found == m_appConfig->end() || found->second.getType() != engine::Value::Type::Map) {
        ENGINE_ASSERT(false, "Sound info is nil");
        return nullptr;
    }
    return &found->second.asValueMap();
}

}  // namespace cpp_cgame
