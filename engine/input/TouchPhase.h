#pragma once

namespace engine {

// Where one finger is in its touch: down, moving, lifted, or taken away by the system (an
// incoming call, a transition, a lost window).
enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
