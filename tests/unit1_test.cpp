// The main window as designed and as FormCreate leaves it, on the headless
// backend; what its commands do is the contract suite's (window_contract_test.cpp).

#include "ui/Unit1.h"

#include "headless_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using components::Control;
using components::Kind;
using components::Rect;

using Unit1Test = testing_support::HeadlessWindowTest;

// Checks what FormCreate leaves behind: the form is the application's main form and is shown, the
// status bar has a text panel 0 and an owner-drawn panel 1, both still empty, and the progress bar
// has been moved into the status bar with its default position and range.
TEST_F(Unit1Test, FormCreateLaysTheBarFlatIntoTheStatusBar) {
    TForm1& form = *Form1;
    EXPECT_EQ(application_.MainForm(), &form);
    EXPECT_TRUE(form.Visible());

    // Panel 1 shows blank until a conversion writes there.
    ASSERT_EQ(form.StatusBar1->Panels().size(), 2u);
    EXPECT_EQ(form.StatusBar1->Panels()[0].style, components::psText);
    EXPECT_EQ(form.StatusBar1->Panels()[1].style, components::psOwnerDraw);
    EXPECT_EQ(form.StatusBar1->Panels()[0].text, "");
    EXPECT_EQ(form.StatusBar1->Panels()[1].text, "");

    // The bar's stored bounds now count from the status bar, over panel 1.
    EXPECT_EQ(form.ProgressBar1->Parent(), form.StatusBar1);
    // These are the same numbers the designed table below gives the bar, but now they count from
    // the status bar rather than from the form.
    EXPECT_EQ(form.ProgressBar1->Bounds(), (Rect{154, 4, 110, 14}));
    EXPECT_TRUE(form.ProgressBar1->Visible());
    EXPECT_EQ(form.ProgressBar1->Position(), 0);
    // 100 is the range before any log is opened; opening a log sets Max to its line count.
    EXPECT_EQ(form.ProgressBar1->Max(), 100);
    // that it lies flat there is the contract suite's, on each backend's window
}

// Compares every control with its designed kind, bounds, caption, tab order, visibility,
// enablement and font, one table row per control, and then checks the few properties that only one
// control has.
TEST_F(Unit1Test, ControlsAreAsDesigned) {
    TForm1& form = *Form1;
    EXPECT_EQ(form.Caption(), "Trasolin");
    EXPECT_EQ(form.ClientWidth, 268);
    EXPECT_EQ(form.ClientHeight, 86);
    EXPECT_EQ(form.Border, components::bsToolWindow);
    EXPECT_EQ(form.Style, components::fsStayOnTop);
    EXPECT_EQ(form.Position, components::poMainFormCenter);
    EXPECT_FALSE(form.Scaled);
    const components::Font formFont{"MS Sans Serif", -11, components::clWindowText};
    EXPECT_EQ(form.GetFont(), formFont);

    // A tab order of -1 is expected where the control reports none (Label1 and StatusBar1).
    struct Designed {
        Control* control;
        Kind kind;
        Rect bounds;
        std::string caption;
        int tabOrder;
        bool visible, enabled;
    };
    // The two list boxes are hidden and lie past the 268-wide client area: ListBox1 starts at x
    // 264 and ListBox2 at x 280.
    const Designed designed[] = {
        {form.CheckBox1, Kind::CheckBox, {8, 0, 65, 25}, "Płasko", 6, true, true},
        {form.Label1, Kind::Label, {144, 0, 111, 27}, "brelquin", -1, true, true},
        {form.Otworz_bt, Kind::Button, {8, 32, 75, 25}, "&Otwórz", 0, true, true},
        {form.konwertuj_bt, Kind::Button, {96, 32, 75, 25}, "&Konwertuj", 1, true, false},
        {form.Zamknij_bt, Kind::Button, {184, 32, 75, 25}, "&Zamknij", 5, true, true},
        {form.StatusBar1, Kind::StatusBar, {0, 67, 268, 19}, "", -1, true, true},
        {form.ProgressBar1, Kind::ProgressBar, {154, 4, 110, 14}, "", 4, true, true},
        {form.ListBox1, Kind::ListBox, {264, 8, 17, 25}, "", 2, false, true},
        {form.ListBox2, Kind::ListBox, {280, 8, 17, 25}, "", 3, false, true},
    };
    // SCOPED_TRACE puts the control's name on every failure inside the loop, so a mismatch names
    // its row.
    for (const Designed& d : designed) {
        SCOPED_TRACE(d.control->Name());
        EXPECT_EQ(d.control->kind(), d.kind);
        EXPECT_EQ(d.control->Bounds(), d.bounds);
        EXPECT_EQ(d.control->Caption(), d.caption);
        EXPECT_EQ(d.control->TabOrder(), d.tabOrder);
        EXPECT_EQ(d.control->Visible(), d.visible);
        EXPECT_EQ(d.control->Enabled(), d.enabled);
        // Label1 is skipped here because it has its own font, which is checked after the loop.
        if (d.control != form.Label1) {
            EXPECT_EQ(d.control->GetFont(), formFont);
        }
    }
    EXPECT_EQ(form.Label1->GetFont(), (components::Font{"Renfrew", -21, components::clNavy}));
    EXPECT_TRUE(form.CheckBox1->Checked());
    // Panel widths of 150 and 50 are what the bar's x of 154 is measured against.
    EXPECT_EQ(form.StatusBar1->Panels()[0].width, 150);
    EXPECT_EQ(form.StatusBar1->Panels()[1].width, 50);
    EXPECT_FALSE(form.StatusBar1->SizeGrip);
    EXPECT_FALSE(form.ProgressBar1->Smooth);
    // "&Otwórz" has the focus as the window first shows
    EXPECT_EQ(form.ActiveControl(), form.Otworz_bt);
}

} // namespace
