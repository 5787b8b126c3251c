#pragma once

#include <vector>

#include "Classes/Base/BackLayer.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class People;
class Service;
class Tool;

// The working layer of the grooming scene: background, the model, the plate and a tray of the
// eleven tools over four pages. A touch that begins on a tool picks it up: the tool hides in
// the tray and its held picture follows the finger, the model is told at the reference point
// (the centre of the held picture, in world coordinates) on pick-up and on every move, and the
// tool goes back to the tray when the touch ends. The layer claims every touch (priority -1,
// not swallowing) and sits at the world origin.
class GameLayer : public BackLayer {
public:
    // A layer with a new model (from model selection); nullptr when set-up fails. The layers
    // share the water-spray frames, which leave the frame cache with the last of them.
    static GameLayer* create();
    // A layer around a model that is still a child of another screen (back from dress-up): it
    // is kept and moved onto this layer when the layer enters. nullptr for no model.
    static GameLayer* create(People* people);
    ~GameLayer() override;

    People* getPeople() const { return m_people; }
    void loadPeople();
    void loadAllTools();

    // The last tool in tool-number order whose bounding box holds the point, or nullptr.
    Tool* getTool(const engine::Vec2& point) const;
    // Picks up the tool under the point, if any.
    void checkSelectTool(const engine::Vec2& point);

    // Slide the tray one page (R, the real design width) left or right over 0.2 s. No bounds
    // are checked: the overlay keeps `page` within 1 to 4.
    void addGameLayerPage();
    void reduceGameLayerPage();
    // Every tool back to its tray height, keeping its x.
    void updateAllToolsPosition();

    void playPickToolMusic(Tool* tool);
    // The model's reaction to the selected tool; nothing with none.
    void playPeopleMusic();
    // Restarts the tool's use sound (the razor's by whether the held tool is over the beard).
    void playUseToolMusic(Tool* tool);
    void stopToolMusic(Tool* tool);

    // The last tool picked up; it stays selected after its touch ends.
    Tool* getSelectedTool() const { return m_selectedTool; }
    // The held picture while a touch holds a tool, else nullptr.
    engine::Sprite* getHeldImage() const { return m_heldImage; }
    engine::Vec2 getReferencePoint() const;
    const std::vector<engine::RefPtr<Tool>>& getTools() const { return m_tools; }
    Service* getService() const { return m_service; }
    engine::Vec2 getLastPoint() const { return m_lastPoint; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void onEnter() override;

    // The tray page on show, 1 to 4.
    int page = 1;
    // The razor's and shaver's hurt flags, cleared at every touch begin.
    int hurt1 = 0;
    int hurt2 = 0;

protected:
    GameLayer() = default;

private:
    bool initWithNewPeople();
    bool initWithPeople(People* people);
    // Background, water-spray frames; shared by both ways of building.
    bool initCommon();
    // Plate, tray, touches and the sound service; shared by both ways of building.
    void initTray();
    void placePeople();
    void releaseTool();
    void dragSelectedTool(const engine::Vec2& r);
    void slideTools(float dx);

    People* m_people = nullptr;  // a child once entered
    // The reference taken on a model handed in, dropped once it is this layer's child.
    engine::RefPtr<People> m_keptPeople;
    engine::Sprite* m_heldImage = nullptr;  // a child while held
    Tool* m_selectedTool = nullptr;         // one of m_tools
    engine::Vec2 m_lastPoint;
    std::vector<engine::RefPtr<Tool>> m_tools;
    bool m_moved = false;
    Service* m_service = nullptr;  // a child
    bool m_holdsSprayFrames = false;
};
