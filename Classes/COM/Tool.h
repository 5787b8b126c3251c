#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// The grooming tools by tool number, in tray order.
enum ToolId : int {
    kTowel = 1,
    kBathFlower = 2,
    kShowerHead = 3,
    kFoam = 4,
    kSteamTowel = 5,
    kRazor = 6,
    kShaver = 7,
    kTweezers = 8,
    kSteamTowel2 = 9,
    kOintment = 10,
    kAfterShave = 11,
};
constexpr int kToolCount = 11;

// A grooming tool lying in the tray: a sprite of its tray picture that carries its tool number
// (1 to 11) and the tray page (1 to 4) that the grooming layer puts it on.
class Tool : public engine::Sprite {
public:
    // A tool showing the picture, or nullptr when the picture cannot be loaded.
    static Tool* create(const std::string& fileName);
    // create(fileName) with toolId set; nullptr when the picture cannot be loaded.
    static Tool* makeTool(const std::string& fileName, int toolId);

    // The held picture that follows the finger: "tool<toolId>_2.png", whatever the tray
    // picture was made from.
    std::string getMayMoveStr() const;

    // 0 until the grooming layer places the tool.
    int page = 0;
    int toolId = 0;

protected:
    Tool() = default;
};
