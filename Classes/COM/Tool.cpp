#include "Classes/COM/Tool.h"

#include <cstdio>

Tool* Tool::create(const std::string& fileName) {
    auto* tool = new Tool();
    if (!tool->initWithFile(fileName)) {
        delete tool;
        return nullptr;
    }
    tool->autorelease();
    return tool;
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
