#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/COM/EyeState.h"
#include "Classes/COM/MouthState.h"
#include "Classes/COM/TargetNode.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Image;
class RenderTexture;
class Sprite;
}  // namespace engine

class Cap;
class Clothes;
class Eye;
class Glasses;
class HeadWear;
class Mouth;
class Scribble;
class THair;

// The groomable man: the model image with its face parts, ten painted layers (render textures
// filled and emptied through three painters), two pluckable beard hairs and the dress-up items.
//
// Model space is this node's own space: the pixel grid of the model image, origin bottom-left.
// Every point a caller passes is a world point; the model converts where it needs model space.
//
// Set-up, in this order: create(), add to a parent and place (anchor (0.5, 0)), display(),
// laodAllData(). Before laodAllData() the grooming, expression and hair operations return at
// once. Nothing reads pixels back: the painted layers are the whole state of the grooming.
//
// The members keep their design names and are public so that the screens and tests can reach
// the parts and layers; they are owned as noted and must not be replaced from outside.
class People : public TargetNode {
public:
    static People* create();
    ~People() override;

    // "w_model.png", "y_model.png" or "b_model.png" by Common's model choice.
    std::string getDisplayName() override;

    // Builds parts, painters, target images, layers and hairs, and starts the idle smile.
    void laodAllData();
    void laodEyes();
    void loadHairs();
    void loadMouth();
    void loadScribble();
    void loadRenderTexture();

    // Expressions. playEyeAnimation and playMouthAnimation return by themselves (eyes after
    // 0.5 s, mouth after 0.5 s or 1.0 s for the smile); showEyeAnimation stays until
    // resumeEyeToNormal(). The eyes are hidden during a mouth expression.
    void playEyeAnimation(EyeState state);
    void showEyeAnimation(EyeState state);
    void resumeEyeToNormal();
    void playMouthAnimation(MouthState state);
    void mouthResumeToNormal();

    // Idle smile: updateService() runs every 5 s and smiles after 10 to 19 ticks.
    void startService();
    void updateService();

    // Dress-up: show item n of a kind; an item part is created on first use and only ever
    // swapped afterwards.
    void showHair(int n);
    void showGlasses(int n);
    void showCap(int n);
    void showHeadWear(int n);
    void showClothes(int n);
    void loadGlasses();
    void loadCap();
    void laodHeadWear();
    void loadClothes();

    // Grooming. Start operations run when a tool is picked up, draw operations on every move,
    // each with the tool's reference point in world coordinates.
    void startRemoveBubble(engine::Vec2 p);         // towels 1, 5, 9
    void drawRemoveUngentAndShave(engine::Vec2 p);  // towels 1, 5: bubbles only
    void drawRemoveAllTypesBubble(engine::Vec2 p);  // towel 9: bubbles and foam
    void startDrawBubble(engine::Vec2 p);           // bath flower
    void drawHubble(engine::Vec2 p);
    void startWaterRemoveBubble(engine::Vec2 p);  // shower head
    void drawWaterRemoveBubble(engine::Vec2 p);
    void startAddForm(engine::Vec2 p);  // shaving foam
    void drawAddForm(engine::Vec2 p);
    void startMoveUnguent(engine::Vec2 p);  // ointment
    void drawUnguent(engine::Vec2 p);
    void startShaveAfter(engine::Vec2 p);  // after-shave
    void drawShaveAfter(engine::Vec2 p);
    // Paints the red-spot layers with scribble1 along the segment (first to second), with
    // whatever brush and type scribble1 has when it runs.
    void runFuncEnd(const std::pair<engine::Vec2, engine::Vec2>& segment);
    // Fades ointment and after-shave out over 0.5 s; both layers are then empty.
    void fadeUnguentAndShaveAfter();
    void fadeOutNode(engine::RenderTexture* layer);
    void fadeOutEnd(engine::Sprite* sprite);

    // Beard tools. The hurt flags belong to the caller, who sets them to 0 when a touch begins;
    // an area hurts once per stroke and sets its flag to 1. Null flags never hurt.
    void startRemoveBeard(engine::Vec2 p);  // razor
    void drawRemoveBeard(engine::Vec2 p, int* hurt1, int* hurt2);
    void startRemoveBeard2(engine::Vec2 p);  // shaver
    void drawRemoveBeard2(engine::Vec2 p, int* hurt1, int* hurt2);
    // Tweezers (anchor (0.5, 0), a child of a layer at the world origin): plucks a hair under
    // the tip, or drops the first hair they hold.
    void clampRemoveBeard(engine::Vec2 p, engine::Sprite* tweezers);
    // Whether p lies in the beard's rectangle, shaved or not.
    bool isInBeardArea(engine::Vec2 p);

    // Removes the node from its parent with clean-up.
    void removeNode(engine::Node* node);

    // Clean-up (a screen change) also ends the fall of a dropped hair: it is removed, as at
    // the end of its fall, instead of staying half-faded on the model.
    void cleanup() override;

    // Children of this node; none until loaded (items until first shown).
    Eye* eye = nullptr;
    THair* hair = nullptr;
    Mouth* mouth = nullptr;
    Glasses* glasses = nullptr;
    Cap* cap = nullptr;
    HeadWear* headWear = nullptr;
    Clothes* clothes = nullptr;

    // Owned by the model alone.
    std::unique_ptr<Scribble> scribble1;  // paints or erases, by tool
    std::unique_ptr<Scribble> scribble2;  // always paints
    std::unique_ptr<Scribble> scribble3;  // always paints

    engine::Vec2 lastPoint;

    // Target images (retained, never in the scene) and their layers (children).
    engine::RefPtr<engine::Sprite> beardImage1;
    engine::RenderTexture* beardLayer1 = nullptr;
    engine::RefPtr<engine::Sprite> beardImage2;
    engine::RenderTexture* beardLayer2 = nullptr;
    engine::RefPtr<engine::Sprite> bubbleImage;
    engine::RenderTexture* bubbleLayer = nullptr;
    engine::RefPtr<engine::Sprite> foamImage;
    engine::RenderTexture* foamLayer = nullptr;
    // Children until plucked, then none for good.
    engine::Sprite* beardHair1 = nullptr;
    engine::Sprite* beardHair2 = nullptr;
    engine::RefPtr<engine::Sprite> spotImage1;
    engine::RenderTexture* spotLayer1 = nullptr;
    engine::RefPtr<engine::Sprite> spotImage2;
    engine::RenderTexture* spotLayer2 = nullptr;
    engine::RefPtr<engine::Sprite> cutImage1;
    engine::RenderTexture* cutLayer1 = nullptr;
    engine::RefPtr<engine::Sprite> cutImage2;
    engine::RenderTexture* cutLayer2 = nullptr;
    engine::RefPtr<engine::Sprite> afterShaveImage;
    engine::RenderTexture* afterShaveLayer = nullptr;
    engine::RefPtr<engine::Sprite> ointmentImage;
    engine::RenderTexture* ointmentLayer = nullptr;

    int idleTicks = 0;
    engine::Color3B ointmentColor;

    // Past the grooming screen: lets go of the pictures the grooming tools paint from (a few
    // megabytes of textures). The painted layers keep their pixels; every grooming tool does
    // nothing from then on, while the fades of the ointment and after-shave still run.
    void releaseGroomingPictures();
    // Back on the grooming screen: the pictures again, and the tools with them.
    void restoreGroomingPictures();

private:
    People() = default;

    bool isLoaded() const { return m_ready; }
    void loadGroomingPictures();
    // Loaded and still holding the grooming tools' pictures.
    bool canGroom() const { return m_ready && !m_groomingReleased; }
    engine::RenderTexture* makeLayer(engine::Sprite* image, int z, engine::Vec2 position);
    void fillLayer(engine::Sprite* image, engine::RenderTexture* layer);
    // A fresh brush sprite from the file, its texture handed to the painter, and the type.
    static void giveBrush(Scribble* painter, const char* file, int type);
    // The layers are detached from the engine's context-loss notifications, so the model keeps
    // their pixels itself: copied on "event_come_to_background", put back into re-created
    // frame buffers on "event_come_to_foreground".
    std::vector<engine::RenderTexture*> layers() const;
    void keepLayers();
    void restoreLayers();
    void hurt(int* flag, engine::RenderTexture* layer, engine::Sprite* image, engine::Vec2 tip);
    void playOuch();
    void pluck(engine::Sprite*& member, engine::Sprite* tweezers);
    void dropHeldHair(engine::Sprite* tweezers);

    // Set by laodAllData() once every part, painter and layer exists.
    bool m_ready = false;
    bool m_groomingReleased = false;
    std::vector<engine::RefPtr<engine::Image>> m_keptLayers;
    // Dropped hairs still falling (children until removeNode takes them).
    std::vector<engine::RefPtr<engine::Node>> m_fallingHairs;
};
