#pragma once

#include "Classes/Base/BackLayer.h"
#include "Classes/scribble/DrawLayer.h"
#include "Classes/scribble/DrawLayerDelegate.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"

class People;
class ShowUILayer;

// The last screen: the dressed model on the stage, a drawing surface over him and the overlay
// with the menus over that. It hides the overlay's menus while a finger draws.
//
// The model handed to createShowLayer may still belong to the previous screen; it is kept
// until this layer enters and adopts it as its own child.
class ShowLayer : public BackLayer, public DrawLayerDelegate {
public:
    // nullptr when the layer cannot be built or there is no model.
    static ShowLayer* createShowLayer(People* people);
    static ShowLayer* create();
    ~ShowLayer() override;
    bool init() override;

    void onEnter() override;

    // The pen's colour (its red, green and blue) for the next strokes.
    void setDrawColor(const engine::Color4B& color);
    // 1 pen, 2 eraser.
    void setDrawType(DarwType type);
    // True scales the model to the real design width over the design width, false back to 1.
    // The drawing is scaled and moved with him, about his anchor point, so every line stays
    // where it was drawn on him.
    void scalePeople(bool scaled);

    void drawLayerStartDraw() override;
    void drawLayerEndDraw() override;

    People* getPeople() const { return m_people; }
    DrawLayer* getDrawLayer() const { return m_drawLayer; }
    ShowUILayer* getUILayer() const { return m_uiLayer; }

protected:
    ShowLayer() = default;

private:
    void adoptPeople();

    People* m_people = nullptr;           // a child once entered
    engine::RefPtr<People> m_keptPeople;  // until then
    DrawLayer* m_drawLayer = nullptr;     // a child
    ShowUILayer* m_uiLayer = nullptr;     // a child
};
