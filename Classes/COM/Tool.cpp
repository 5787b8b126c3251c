/*
 * Creates tray tools and derives the held picture's name from the current toolId on each call, so
 * 6 gives "tool6_2.png" and an unset id gives "tool0_2.png".
 */
#include "Classes/COM/Tool.h"

#include <cstdio>

Tool* Tool::create(const std::string& fileName) {
    return engine::createdOrNull(new Tool(), &Tool::initWithFile, fileName);
}

Tool* Tool::makeTool(const std::string& fileName, int toolId) {
    Tool* tool = create(fileName);
    if (tool) {
        tool->toolId = toolId;
    }
    return tool;
}

std::string Tool::getMayMoveStr() const {
    char name[32];
    std::snprintf(name, sizeof(name), "tool%d_2.png", toolId);
    return name;
}
