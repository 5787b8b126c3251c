#include "engine/base/Assert.h"

#include "engine/base/Log.h"

namespace engine {

void reportAssertion(const char* message, const char* file, const char* function, int line) {
    ENGINE_LOG_ERROR("assert", "Assert failed: %s", message ? message : "");
    ENGINE_LOG_ERROR("assert", "%s function:%s line:%d", file, function, line);
}

}  // namespace engine
