#pragma once

#include <string>

#include "Classes/Base/DialogCallback.h"
#include "engine/base/Geometry.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine

// The modal yes/no box. It darkens the whole window, pops its box in, claims every touch that
// does not land on one of its buttons, and, after a choice, pops out, removes itself and reports
// the choice to its callback (once, however fast the buttons are tapped).
//
// The box's texts and buttons are laid out on its background picture; when that picture cannot
// be loaded, on the dialog size asked for instead, so that both answers stay reachable.
//
// A caller creates it, adds it to its layer (z-order 9999 for the screens' questions), sets its
// position to the director's visible origin, sets the texts and the callback.
class Dialog : public engine::LayerColor {
public:
    static constexpr int TOUCH_PRIORITY = -132;
    static constexpr int POSITIVE_MARKER = 99;
    static constexpr int NEGATIVE_MARKER = 1;

    // buttonCount 1: the positive button alone; any other count: positive and negative.
    // userData is handed back to the callback unchanged.
    static Dialog* create(const engine::Size& dialogSize, void* userData, int buttonCount);

    // Not owned: the callback must outlive the dialog or be replaced.
    void setCallback(DialogCallback* callback) { m_callback = callback; }

    // The texts. Virtual, so that a dialog of another look may lay them out itself.
    virtual void setContentText(const std::string& text);
    virtual void setPositiveBtnText(const std::string& text);
    virtual void setNegativeBtnText(const std::string& text);
    virtual void setTitleText(const std::string& text);
    // Places the question below the title.
    void refreshPosition();

    // The action of both buttons; a second click while the first choice pops out is ignored.
    void onClick(engine::Ref* sender);
    // Endings of the pop-out: remove the dialog, then tell the callback.
    void onBack();
    void dismiss();

    // Every touch that reaches the dialog is claimed (and swallowed). The dialog registers
    // before its children enter, so its button menu, at the same priority, is asked first.
    bool onTouchBegan(engine::Touch* touch) override;

    engine::LayerColor* getContentLayer() const { return m_contentLayer; }
    engine::Menu* getButtonMenu() const { return m_buttonMenu; }
    engine::MenuItemSprite* getPositiveButton() const { return m_positiveButton; }
    // nullptr with one button.
    engine::MenuItemSprite* getNegativeButton() const { return m_negativeButton; }
    engine::Label* getTitleLabel() const { return m_titleLabel; }
    engine::Label* getContentLabel() const { return m_contentLabel; }
    engine::Label* getPositiveLabel() const { return m_positiveLabel; }
    engine::Label* getNegativeLabel() const { return m_negativeLabel; }

protected:
    Dialog() = default;

private:
    bool initWithSize(const engine::Size& dialogSize, void* userData, int buttonCount);
    engine::MenuItemSprite* makeButton(const std::string& fileName, int marker,
                                       engine::Label*& label);

    // Children of the dialog, owned through the node tree.
    engine::Label* m_titleLabel = nullptr;
    engine::LayerColor* m_contentLayer = nullptr;
    engine::Label* m_contentLabel = nullptr;
    engine::Label* m_positiveLabel = nullptr;
    engine::Label* m_negativeLabel = nullptr;
    engine::MenuItemSprite* m_positiveButton = nullptr;
    engine::MenuItemSprite* m_negativeButton = nullptr;
    engine::Menu* m_buttonMenu = nullptr;
    DialogCallback* m_callback = nullptr;
    engine::Size m_dialogSize;
    int m_buttonCount = 2;
    void* m_userData = nullptr;
};
