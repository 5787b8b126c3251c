#pragma once

#include <optional>
#include <string>

#include "engine/base/Value.h"

namespace cpp_cgame {

// Reads the game's configuration property list. One instance, made on first use with nothing
// loaded. Failures are assertions (logged, never fatal) and leave the loaded configuration as
// it was.
class AppConfiger {
public:
    static AppConfiger* sharedConfiger();
    // The game uses sharedConfiger(); tests make their own.
    AppConfiger() = default;

    // "http://..." is a URL (not supported: loads nothing); "/..." an absolute path; a name with
    // a file extension is looked up through the search paths; anything else is "no data source".
    void setConfigDataSource(const std::string& source);

    bool getAppConfigFromUrl(const std::string& url);
    bool getAppConfigFromPath(const std::string& path);
    bool getAppConfigFromFile(const std::string& name);

    // The "SoundInfo" dictionary, or nullptr (with an assertion) when there is none. Valid until
    // the next load.
    const engine::ValueMap* getSoundInfo() const;
    bool hasAppConfig() const { return m_appConfig.has_value(); }

    // Whether setConfigDataSource takes the source for a file name.
    static bool isFileName(const std::string& source);

private:
    std::optional<engine::ValueMap> m_appConfig;
};

}  // namespace cpp_cgame
