#pragma once

// The expressions of the mouth.
enum MouthState : int {
    kMouthNormal = 0,
    kMouthPain = 1,
    kMouthSmile = 2,
};
