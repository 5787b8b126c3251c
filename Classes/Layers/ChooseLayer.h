#pragma once

#include "Classes/Base/KeypadDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"

#include <vector>

namespace engine {
class Menu;
class Ref;
}  // namespace engine

class ChooseLayerDelegate;
class TSprite;

// The dress-up item chooser, a scene of its own pushed over the dress-up scene: the snapshot
// Common holds (which the chooser takes over from it, so that the picture and its canvas go
// with the chooser), upright under a black veil, a close button and a grid of item icons of one
// type (three columns, filled row by row from the top). The first touch that ends on an icon picks
// it and tells the delegate; the chooser then takes no more touches. The close button and the
// back key pop its scene.
class ChooseLayer : public engine::Layer, public ::KeypadDelegate {
public:
    // Icons per type 1..5 (hair, glasses, hat, accessory, clothes).
    static constexpr int kTypeCounts[5] = {9, 10, 14, 7, 12};

    static ChooseLayer* create();
    // create(), then the item type; a type outside 1..5 gives an empty grid.
    static ChooseLayer* createLayer(int type);
    ~ChooseLayer() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // The item count of the chooser's type, or 0.
    int getTypeNumber() const;
    // Creates and places the icons; run once, on the first entry.
    void loadAllData();
    // The close button: pops the chooser's scene.
    void doAction(engine::Ref* sender);
    void onBackKey() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Not owned; must outlive the chooser or be cleared.
    ChooseLayerDelegate* delegate = nullptr;
    int type = 0;
    // The icon that was touched, from 1; 0 before a pick.
    int chosenNumber = 0;

    bool isIconsLoaded() const { return m_iconsLoaded; }
    const std::vector<engine::RefPtr<TSprite>>& getIcons() const { return m_icons; }
    engine::Menu* getCloseMenu() const { return m_closeMenu; }

protected:
    ChooseLayer() = default;

private:
    void close();

    bool m_iconsLoaded = false;
    // Set by the first way out (close, back key or pick); the scene goes only at the next frame.
    bool m_closed = false;
    engine::Menu* m_closeMenu = nullptr;  // a child
    std::vector<engine::RefPtr<TSprite>> m_icons;
    // The snapshot's canvas: it puts the background's pixels back after a context loss.
    engine::RefPtr<engine::RenderTexture> m_snapshotCanvas;
};
