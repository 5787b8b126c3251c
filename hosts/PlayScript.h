#pragma once

#include <string>
#include <vector>

namespace mossgrove {

// A play script drives the headless host: one command per line, `#` starts a comment.
//
//   size W H                 frame size (only as the first command; default 768 1024)
//   seed N                   reseed the random source
//   wait SECONDS             run frames covering the time
//   down X Y | move X Y | up X Y     a touch, in frame pixels, origin top-left
//   tap X Y                  down, one frame, up
//   drag X1 Y1 X2 Y2 SECONDS down, a move every frame along the line, up
//   key back | key menu      a key press
//   background | foreground  the app leaves or comes back
//   lose-context             the graphics context is lost and made again
//   shot NAME.png            screenshot into the output folder
struct ScriptCommand {
    enum class Kind {
        Size,
        Seed,
        Wait,
        Down,
        Move,
        Up,
        Tap,
        Drag,
        KeyBack,
        KeyMenu,
        Background,
        Foreground,
        LoseContext,
        Shot
    };
    Kind kind;
    int line = 0;
    std::vector<double> numbers;
    std::string name;  // Shot
};

struct PlayScript {
    std::vector<ScriptCommand> commands;
    int frameWidth = 768;
    int frameHeight = 1024;
    // Empty when the script is good; otherwise "line N: what is wrong".
    std::string error;
};

PlayScript parsePlayScript(const std::string& text);
// Reads and parses the file; an unreadable file is an error too.
PlayScript loadPlayScript(const std::string& path);

}  // namespace mossgrove
