#pragma once

class ChooseLayer;

// Told when the player picks an item in a ChooseLayer.
class ChooseLayerDelegate {
public:
    virtual ~ChooseLayerDelegate() = default;
    // The chooser's type and chosen item number are set when this runs.
    virtual void chooseLayerBack(ChooseLayer*) {}
};
