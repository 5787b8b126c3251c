#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

// Small per-user settings by key, kept in "UserDefault.plist" (an XML property-list dictionary)
// in the storage folder. Every set that changes a value (a set to the value already stored
// writes nothing) writes the whole file atomically at once, so a crash never
// leaves a half-written file; sets made inside a Batch are written together, once, when it
// ends, so a crash keeps all of them or none. Temporaries of the file that killed writers left
// behind are removed when the file is first read and before every write. A damaged file is
// logged and read as empty; the next set repairs it.
// A missing key reads as the given default; a stored value of another scalar kind is converted
// (an integer read as a float, "12" read as an integer).
// Not thread-safe: use it from the engine thread.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Flushes and drops the shared instance; the next getInstance reads the file again.
    static void destroyInstance();

    // The folder the file lives in; default $XDG_DATA_HOME/mossgrove or ~/.local/share/mossgrove.
    // Takes effect for the next getInstance (call destroyInstance first to switch).
    static void setStorageDirectory(const std::string& dir);
    static std::string getStorageDirectory();
    // The full path of the settings file.
    static std::string getFilePath();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the file now. Returns false (and logs) when it cannot be written.
    bool flush();

    // While one lives, sets wait; the last to end writes them in one atomic update. Batches
    // nest. destroyInstance while a batch is open is refused (an assertion).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        UserDefault* m_store;
    };

private:
    explicit UserDefault(std::string filePath);
    void set(const std::string& key, Value value);
    const Value* find(const std::string& key) const;

    void removeStaleTemporaries() const;

    std::string m_filePath;
    ValueMap m_values;
    bool m_unsaved = false;
    int m_batchDepth = 0;
};

}  // namespace engine
