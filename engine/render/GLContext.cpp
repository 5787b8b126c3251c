/*
 * Counts GL contexts in one process-wide atomic number, which goes from 0 to 1 with the first
 * context.
 */
#include "engine/render/GLContext.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<unsigned int> g_generation{0};
}

GLContext::GLContext() {
    newContextBegan();
}

unsigned int GLContext::generation() {
    return g_generation.load();
}

void GLContext::newContextBegan() {
    ++g_generation;
}

}  // namespace engine
