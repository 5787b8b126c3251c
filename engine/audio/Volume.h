#pragma once

namespace engine {

// Clamps a volume to 0..1; NaN counts as silence.
inline float clampVolume(float volume) {
    if (!(volume > 0.0f)) {
        return 0.0f;
    }
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace engine
