/*
 * Gives a CheckBox an auto check box window and keeps the tick in step both ways: the model's
 * Checked goes out with BM_SETCHECK, and a click is read back with BM_GETCHECK into the model.
 */
#include "platform/ui/win32/control_peers.h"

namespace components::win32 {
namespace {

class CheckBoxPeer : public WindowPeer {
public:
    CheckBoxPeer(CheckBox& checkBox, Resources& resources) : WindowPeer(checkBox, resources) {
        // the control ticks and clears itself; the model learns of it by BN_CLICKED
        CreateChild("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP);
        // The window starts with the model's state rather than unchecked.
        ShowChecked();
    }

    void Update(Property changed) override {
        if (changed == Property::Checked) ShowChecked();
        else WindowPeer::Update(changed);
    }

    void Command(WORD code) override {
        if (code == BN_CLICKED)
            checkBox().SetChecked(::SendMessageA(window_, BM_GETCHECK, 0, 0) == BST_CHECKED);
    }

    // Answers the form's colour messages: the text takes the font's colour over a transparent
    // background, and the form's brush fills behind it.
    HBRUSH StaticColors(HDC dc) override {
        ::SetTextColor(dc, ColorRefOf(control_.GetFont().color));
        ::SetBkMode(dc, TRANSPARENT);
        return FormBrush();
    }

private:
    CheckBox& checkBox() const { return static_cast<CheckBox&>(control_); }
    void ShowChecked() {
        ::SendMessageA(window_, BM_SETCHECK, checkBox().Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
};

} // namespace

std::unique_ptr<WindowPeer> CreatePeer(CheckBox& checkBox, Resources& resources) {
    return std::make_unique<CheckBoxPeer>(checkBox, resources);
}

} // namespace components::win32
