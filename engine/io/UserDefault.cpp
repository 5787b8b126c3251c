/*
 * Keeps settings in a map in memory and mirrors them in one property-list file. The first
 * getInstance() loads the file, the getters read the map, and every setter goes through set(),
 * which rewrites the whole file unless a Batch is open. The storage directory has to be set before
 * that first getInstance(), because the store fixes its path when it is built. g_mutex guards the
 * instance pointer and the directory; the getters and setters do not take it.
 */
#include "engine/io/UserDefault.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/StaleTemporaries.h"

namespace engine {

namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kFileName = "UserDefault.plist";

std::mutex g_mutex;
UserDefault* g_instance = nullptr;
std::string g_storageDirectory;

// Call with g_mutex held. The mutex is not recursive, so getInstance(), which already owns it,
// uses this and not getStorageDirectory().
std::string storageDirectoryLocked() {
    std::string dir =
        g_storageDirectory.empty() ? FileUtils::defaultUserDataDirectory() : g_storageDirectory;
    if (!dir.empty() && dir[0] != '/') {
        // A relative folder (a host's --data) is taken from the working directory now, so the
        // file never gets looked up through the resource search paths.
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(dir, error);
        if (!error) {
            dir = absolute.string();
        }
    }
    // Callers append the file name directly, so "/data/app" has to become "/data/app/". An empty
    // folder stays empty rather than turning into the root.
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// A missing file is the first run and not worth a line; anything unreadable is.
ValueMap loadSettings(const std::string& filePath) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(filePath)) {
        return {};
    }
    std::string text = files.getStringFromFile(filePath);
    plist::ParseResult result = plist::parse(text.data(), text.size(), plist::RootKind::Dictionary);
    if (!result.error.empty()) {
        ENGINE_LOG_ERROR(kTag, "Settings file \"%s\" is damaged (%s); starting from empty settings",
                         filePath.c_str(), result.error.c_str());
        return {};
    }
    // parse() was asked for a dictionary and reported no error, so the root holds a map that can
    // be moved out.
    return std::move(result.root.asValueMap());
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_instance == nullptr) {
        g_instance = new UserDefault(storageDirectoryLocked() + kFileName);
    }
    return g_instance;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_instance != nullptr) {
        if (g_instance->m_batchDepth > 0) {
            // The open batch would end on a deleted store; its sets are written when it ends.
            ENGINE_ASSERT(false, "UserDefault::destroyInstance while a batch is open");
            return;
        }
        // Every set has written already; this only retries a write that failed.
        if (g_instance->m_unsaved) {
            g_instance->flush();
        }
        delete g_instance;
        g_instance = nullptr;
    }
}

// Affects the next store to be created; one that already exists keeps its path.
void UserDefault::setStorageDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_storageDirectory = dir;
}

std::string UserDefault::getStorageDirectory() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return storageDirectoryLocked();
}

std::string UserDefault::getFilePath() {
    return getStorageDirectory() + kFileName;
}

// m_values is loaded from m_filePath, not from the moved-from parameter, so the class must declare
// m_filePath before m_values: members are initialized in declaration order.
UserDefault::UserDefault(std::string filePath)
    : m_filePath(std::move(filePath)), m_values(loadSettings(m_filePath)) {
    removeStaleTemporaries();
}

void UserDefault::removeStaleTemporaries() const {
    const size_t slash = m_filePath.find_last_of('/');
    // "/data/UserDefault.plist" splits into "/data/" and "UserDefault.plist". A path without a
    // slash means the working directory.
    const std::string folder = slash == std::string::npos ? "." : m_filePath.substr(0, slash + 1);
    const std::string name = m_filePath.substr(slash == std::string::npos ? 0 : slash + 1);
    // The engine:: qualifier is needed: inside this member function the plain name would find the
    // member itself, not the free function.
    engine::removeStaleTemporaries(folder, {FileUtils::temporaryNamePattern(name)});
}

// Creates the store, and so loads the file, if nothing has used it yet.
UserDefault::Batch::Batch() : m_store(UserDefault::getInstance()) {
    ++m_store->m_batchDepth;
}

UserDefault::Batch::~Batch() {
    // Batches nest by counting, so only the outermost one writes. If its sets changed nothing,
    // m_unsaved is still false and the file is left alone.
    if (--m_store->m_batchDepth == 0 && m_store->m_unsaved) {
        m_store->flush();
    }
}

// Returns null for a missing key and also for None, maps and vectors, so a getter falls back to
// its default when the entry is not a single value. The pointer refers into m_values, so use it
// before the map changes.
const Value* UserDefault::find(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return nullptr;
    }
    Value::Type type = it->second.getType();
    if (type == Value::Type::None || type == Value::Type::Map || type == Value::Type::Vector) {
        return nullptr;
    }
    return &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* value = find(key);
    return value ? value->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* value = find(key);
    return value ? value->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* value = find(key);
    return value ? value->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* value = find(key);
    return value ? value->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    const Value* value = find(key);
    return value ? value->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Value(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Value(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, Value(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    set(key, Value(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void UserDefault::set(const std::string& key, Value value) {
    // The file already says so: a write would only cost a sync (every launch sets the sound
    // switches to what they are). A write that failed is still retried by this set.
    if (auto it = m_values.find(key); it != m_values.end() && it->second == value && !m_unsaved) {
        return;
    }
    m_values[key] = std::move(value);
    // The map is already updated, so getters see the new value during the batch; only the write
    // waits.
    if (m_batchDepth > 0) {
        m_unsaved = true;
        return;
    }
    flush();
}

bool UserDefault::flush() {
    FileUtils& files = FileUtils::getInstance();
    // Without a slash, npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = m_filePath.substr(0, m_filePath.find_last_of('/') + 1);
    removeStaleTemporaries();
    // The write is attempted only if the folder could be created.
    bool ok = files.createDirectory(folder) && files.writeValueMapToFile(m_values, m_filePath);
    // After a failure the flag stays set, so the next set, even of an equal value, the end of a
    // batch or destroyInstance() tries again.
    m_unsaved = !ok;
    if (!ok) {
        ENGINE_LOG_ERROR(kTag, "Settings not saved to \"%s\"", m_filePath.c_str());
    }
    return ok;
}

}  // namespace engine
