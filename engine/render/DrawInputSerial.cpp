#include "engine/render/DrawInputSerial.h"

#include <atomic>

namespace engine {
namespace {

// Textures are made on the engine thread, but nothing depends on that here.
std::atomic<unsigned long> g_serial{0};

}  // namespace

unsigned long drawInputSerial() {
    return g_serial.load(std::memory_order_relaxed);
}

void noteDrawInputChanged() {
    g_serial.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
