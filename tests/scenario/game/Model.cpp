/*
 * Creates a man, attaches him to the parent, places him, and only then displays him and loads his
 * parts.
 */
#include "scenario/game/Model.h"

#include "Classes/Base/Common.h"

namespace scenario {

People* placeModel(engine::Node* parent, int model, engine::Vec2 position, int z) {
    // Set before the man is created, and left at this value after the call.
    Common::shareCommon()->selectedModel = model;
    People* people = People::create();
    parent->addChild(people, z);
    people->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    people->setPosition(position);
    people->display();
    people->laodAllData();
    return people;
}

}  // namespace scenario
