#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"

namespace engine {

// Programs by key. The cache retains what it holds. The standard programs are built the first
// time they are asked for, in the context current then (a screen that never draws a plain
// colour never compiles that program), or all at once by loadDefaultGLPrograms().
class GLProgramCache {
public:
    static GLProgramCache& getInstance();

    // The program of that key; a standard one not built yet is built now, and one made in an
    // earlier context is made again in the current one (GLProgram::reload). nullptr when no
    // program has that key, or a standard one failed to build (logged once per context).
    GLProgram* getGLProgram(const std::string& key);
    // What the cache holds under the key, building nothing.
    GLProgram* findGLProgram(const std::string& key) const;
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
    // Standard programs that failed to build, with the context generation they failed in.
    std::map<std::string, unsigned int> m_failed;
};

}  // namespace engine
