#pragma once

// A man on the stage, as the grooming layer puts him there: the chosen model (1 to 3, the
// selection screen's number), anchored at his feet' centre, displayed and with every part
// loaded. For example "the second man, bottom-centred on a 768-wide layer":
//     People* man = scenario::placeModel(layer, 2, {384, 0});

#include "Classes/COM/People.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace scenario {

// Selects `model` (Common::selectedModel) and adds the loaded man to `parent` at `position`
// (his bottom centre, parent coordinates) with z order `z`.
People* placeModel(engine::Node* parent, int model, engine::Vec2 position, int z = 0);

}  // namespace scenario
