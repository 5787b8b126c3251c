#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"

namespace engine {

// Programs by key. The cache retains what it holds; the standard programs are registered by
// loadDefaultGLPrograms() (called by the platform once a context exists).
class GLProgramCache {
public:
    static GLProgramCache& getInstance();

    // nullptr when no program has that key.
    GLProgram* getGLProgram(const std::string& key) const;
    // Retains the program; replaces (and releases) any program with the same key.
    void addGLProgram(GLProgram* program, const std::string& key);
    void loadDefaultGLPrograms();
    // After a context loss: rebuilds the standard programs, or every program.
    void reloadDefaultGLPrograms();
    void reloadAllGLPrograms();
    void purge();

private:
    GLProgramCache() = default;
    std::map<std::string, RefPtr<GLProgram>> m_programs;
};

}  // namespace engine
