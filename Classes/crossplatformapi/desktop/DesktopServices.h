#pragma once

#include <functional>
#include <string>

#include "Classes/crossplatformapi/ParentalGateLayer.h"

// The desktop and headless hosts' side of the platform services, with no phone host behind
// them. The host sets these from its command line before the game starts. Engine thread only.
//
// Photos go under the album root; alerts are logged (tag "alert"), handed to the alert
// listener and shown as a toast; permission requests are answered on a later frame; outbound pages
// are pages that ship with the game, opened only after the parental gate, and in headless mode only
// logged.
class DesktopServices {
public:
    static DesktopServices* getInstance();

    // "" restores the default: the user's pictures folder (PicturesFolder::find).
    void setAlbumRoot(const std::string& directory) { m_albumRoot = directory; }
    std::string getAlbumRoot() const;

    void setDenyPermissions(bool deny) { m_denyPermissions = deny; }
    bool isDenyPermissions() const { return m_denyPermissions; }

    void setHeadless(bool headless) { m_headless = headless; }
    bool isHeadless() const { return m_headless; }

    // Called with each alert text, e.g. to show it in the host's window.
    void setAlertListener(std::function<void(const std::string&)> listener) {
        m_alertListener = std::move(listener);
    }
    // Logs the text (tag "alert"), tells the listener, and shows it as a toast over the running
    // scene while toasts are on (the default; they need a GL context).
    void showAlert(const std::string& text);
    void setToastsEnabled(bool enabled) { m_toastsEnabled = enabled; }

    // Shows the grown-ups' gate (ParentalGateLayer) over the running scene; once a grown-up passes
    // it, opens the page (a bare file name such as "privacy.html", found through the search paths).
    // False when no scene is running or a gate is already open.
    bool openPageBehindGate(const std::string& pageName);
    bool isGateOpen() const;
    // The open gate, or nullptr.
    ParentalGateLayer* getOpenGate() const;

    // Opens a page shipped with the game: through the page opener when the host set one, else
    // xdg-open with a fixed argument vector, or in headless mode a log line "would open <path>".
    // False when the page is not found or the name is an absolute path.
    bool openShippedPage(const std::string& pageName);
    // The host's way to show a shipped page (its full path); returns whether it could.
    void setPageOpener(std::function<bool(const std::string&)> opener) {
        m_pageOpener = std::move(opener);
    }

    // Told the full path of each photo once it is in the album (a browser host offers it to
    // the user from there).
    void setPhotoListener(std::function<void(const std::string&)> listener) {
        m_photoListener = std::move(listener);
    }
    void photoSaved(const std::string& path);

private:
    DesktopServices() = default;

    std::string m_albumRoot;
    bool m_denyPermissions = false;
    bool m_headless = false;
    bool m_toastsEnabled = true;
    std::function<void(const std::string&)> m_alertListener;
    std::function<bool(const std::string&)> m_pageOpener;
    std::function<void(const std::string&)> m_photoListener;
};
