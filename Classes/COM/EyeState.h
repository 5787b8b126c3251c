#pragma once

// The expressions of the eyes.
enum EyeState : int {
    kEyeNormal = 0,
    kEyeL = 1,  // looking left
    kEyeR = 2,  // looking right
    kEyeC = 3,  // closed
};
