#pragma once

#include "Classes/Base/DialogCallback.h"
#include "Classes/Base/KeypadDelegate.h"
#include "Classes/crossplatformapi/RuntimePermissionDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Image;
class RenderTexture;
class Menu;
class Ref;
}  // namespace engine

class ShowLayer;

// The show screen's overlay, a child of ShowLayer: more games and music at the top, the pen
// colours along the bottom (shown while the pen is chosen), and home, photo, pen and eraser on
// the right. It takes the back key while on screen (the home question, as the home button).
//
// The photo is the screen without this overlay, drawn and read back at the start of the frame
// step after the photo button (that step leaves the screen as it was where the host allows), then
// saved to the album "Mossgrove" once the storage permission is granted (encoded and written
// away from the engine thread, the alert on a later frame); the menus take no touch for
// PHOTO_LOCK_SECONDS after the photo button. The overlay is the permission manager's delegate
// from the photo until it leaves the scene.
class ShowUILayer : public engine::Layer,
                    public ::KeypadDelegate,
                    public DialogCallback,
                    public RuntimePermissionDelegate {
public:
    // The album folder photos are saved to.
    static constexpr const char* kAlbumName = "Mossgrove";

    enum ButtonTag {
        kTagMoreGames = 1,
        kTagMusic = 2,
        kTagBlack = 4,
        kTagBlue = 5,
        kTagGreen = 6,
        kTagRed = 7,
        kTagYellow = 8,
        kTagHome = 9,
        kTagPhoto = 10,
        kTagPen = 11,
        kTagEraser = 12,
    };
    static constexpr int PHOTO_REQUEST_CODE = 1;
    static constexpr int64_t PHOTO_PERMISSIONS = 0x800000;
    static constexpr float PHOTO_LOCK_SECONDS = 1.5f;

    static ShowUILayer* create();
    ~ShowUILayer() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;

    void loadColorMenu();
    void loadMainMenu();
    // The music button's picture for the music setting.
    void showMenuItemMusic();
    // The buttons' action, by the sender's tag; other tags do nothing.
    void doAction(engine::Ref* sender);

    void saveMenuState();
    void resumeMenuState();
    // Saves the menus' visibility, then hides them.
    void hiddleAllMenu();
    // Turns touch handling of the three menus on or off.
    void enableMenuAll(bool enabled);
    void unlockCamera(float dt);

    // The home question, unless it is already up.
    void onBackKey() override;
    // Yes: fades to the home menu. No: the question is gone.
    void onPositiveClick(void* userData) override;
    void onNegativeClick(void* userData) override;
    // Granted photo requests save the held photo and show the result as an alert.
    void onPermissionGrantedResult(int requestCode, bool granted) override;

    engine::Menu* getTopMenu() const { return m_topMenu; }
    engine::Menu* getColorMenu() const { return m_colorMenu; }
    engine::Menu* getMainMenu() const { return m_mainMenu; }
    bool isDialogShowing() const { return m_dialogShowing; }
    // The captured photo waiting for its save, or nullptr.
    engine::Image* getPhoto() const { return m_photo.get(); }

protected:
    ShowUILayer() = default;

private:
    ShowLayer* showLayer() const;
    void openHomeDialog();
    void takePhoto();
    // The canvas photos are drawn into, a band of the screen's height at a time; made on the
    // first photo and kept for the next ones until the player leaves for the home menu.
    engine::RenderTexture* photoCanvas();
    // Draws the photo asked for and reads it back (once), then saves it if the permission came
    // meanwhile. Nothing without a photo asked for.
    void capturePhoto();
    void savePhoto();

    engine::Menu* m_topMenu = nullptr;    // a child
    engine::Menu* m_colorMenu = nullptr;  // a child
    engine::Menu* m_mainMenu = nullptr;   // a child
    bool m_topMenuVisible = true;
    bool m_colorMenuVisible = false;
    bool m_mainMenuVisible = true;
    bool m_dialogShowing = false;
    engine::RefPtr<engine::Image> m_photo;
    engine::RefPtr<engine::RenderTexture> m_photoCanvas;
    bool m_photoPending = false;  // asked for, not drawn and read back yet
    bool m_saveWhenRead = false;  // granted before it was read back
};
