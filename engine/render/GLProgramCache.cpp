#include "engine/render/GLProgramCache.h"

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"

namespace engine {

namespace {

struct StandardProgram {
    const char* key;
    const char* (*vertex)();
    const char* (*fragment)();
};

const StandardProgram kStandardPrograms[] = {
    {GLProgram::SHADER_POSITION_TEXTURE_COLOR, &GLProgram::positionTextureColorVertexSource,
     &GLProgram::positionTextureColorFragmentSource},
    {GLProgram::SHADER_POSITION_COLOR, &GLProgram::positionColorVertexSource,
     &GLProgram::positionColorFragmentSource},
};

}  // namespace

GLProgramCache& GLProgramCache::getInstance() {
    static GLProgramCache instance;
    return instance;
}

GLProgram* GLProgramCache::findGLProgram(const std::string& key) const {
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : it->second.get();
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    if (GLProgram* program = findGLProgram(key)) {
        // Made in a context that is gone (a new one was made without the reload that follows
        // a loss): its GL name means nothing here, or someone else's program.
        if (program->getContextGeneration() != GLContext::generation()) {
            program->reload();
        }
        return program;
    }
    for (const auto& standard : kStandardPrograms) {
        if (key != standard.key) {
            continue;
        }
        // A program that does not build in this context would not build at the next draw
        // either: one log line, not one a frame.
        if (auto failed = m_failed.find(key);
            failed != m_failed.end() && failed->second == GLContext::generation()) {
            return nullptr;
        }
        if (GLProgram* program =
                GLProgram::createWithByteArrays(standard.vertex(), standard.fragment())) {
            addGLProgram(program, standard.key);
            return program;
        }
        ENGINE_LOG_ERROR("GLProgramCache", "the standard program \"%s\" failed to build",
                         standard.key);
        m_failed[key] = GLContext::generation();
        return nullptr;
    }
    return nullptr;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        ENGINE_LOG_ERROR("GLProgramCache", "addGLProgram: no program for key \"%s\"", key.c_str());
        return;
    }
    m_programs[key] = program;
}

void GLProgramCache::loadDefaultGLPrograms() {
    for (const auto& standard : kStandardPrograms) {
        getGLProgram(standard.key);
    }
}

void GLProgramCache::reloadDefaultGLPrograms() {
    for (const auto& standard : kStandardPrograms) {
        if (GLProgram* program = findGLProgram(standard.key)) {
            program->reload();
        }
    }
    loadDefaultGLPrograms();
}

void GLProgramCache::reloadAllGLPrograms() {
    for (auto& [key, program] : m_programs) {
        if (!program->reload()) {
            ENGINE_LOG_ERROR("GLProgramCache", "program \"%s\" failed to reload", key.c_str());
        }
    }
}

void GLProgramCache::purge() {
    m_programs.clear();
    m_failed.clear();
}

}  // namespace engine
