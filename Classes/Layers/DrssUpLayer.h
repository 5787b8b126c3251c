#pragma once

#include <string>

#include "Classes/Base/BackLayer.h"
#include "Classes/Layers/ChooseLayerDelegate.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Menu;
class Ref;
}  // namespace engine

class DrassUpUILayer;
class People;

// The dress-up screen: the background, the groomed model and five type buttons (hair, glasses,
// hat, accessory, clothes; tags 1..5), each opening a ChooseLayer pushed as its own scene. On
// its first entry the layer takes the model from its old parent and stands it bottom-centred;
// returns from the chooser leave the model as it is. A pick dresses the model and, about 1 s
// after the dress-up scene shows again, plays a praise voice.
class DrssUpLayer : public BackLayer, public ChooseLayerDelegate {
public:
    // The layer around the model, which stays with its old parent until the layer enters.
    static DrssUpLayer* createDrssUpLayer(People* people);
    static DrssUpLayer* create();
    bool init() override;

    void onEnter() override;

    void loadAllTypes();
    // A type button: opens the chooser for the sender's tag.
    void doAction(engine::Ref* sender);
    // Dresses the model with the chooser's pick and pops the chooser.
    void chooseLayerBack(ChooseLayer* chooser) override;
    void startPlaySound(const std::string& name);

    People* getPeople() const { return m_people; }
    DrassUpUILayer* getUILayer() const { return m_uiLayer; }
    engine::Menu* getTypeMenu() const { return m_typeMenu; }

protected:
    DrssUpLayer() = default;

private:
    DrassUpUILayer* m_uiLayer = nullptr;  // a child
    People* m_people = nullptr;           // a child once entered
    // Keeps the model alive until it is this layer's child.
    engine::RefPtr<People> m_keptPeople;
    engine::Menu* m_typeMenu = nullptr;  // a child
};
