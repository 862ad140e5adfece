#pragma once

// The component layer: the window program's forms and controls as plain objects
// that hold their own state. A backend (Win32, Qt, or headless for tests) gives
// each control a native peer that mirrors that state and feeds user actions back
// (Button::Click, CheckBox::SetChecked, Form::Close). Nothing here knows a
// windowing system. Texts are byte strings in the system's code page (UTF-8 on
// our platforms), never converted.

#include "platform/text/string_list.h"
#include "platform/ui/progress_scale.h"
#include "platform/ui/repaint_pacer.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace components {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Colours as Windows stores them: 0x00BBGGRR, or a system colour.
using Color = std::uint32_t;
constexpr Color clNavy = 0x00800000;
constexpr Color clWindowText = 0x80000008; // system colours: 0x80000000 | COLOR_* index
constexpr Color clBtnFace = 0x8000000F;
constexpr Color clBtnText = 0x80000012;

struct Font {
    std::string name = "MS Sans Serif";
    int height = -11; // negative: character height in pixels, as Windows' lfHeight
    Color color = clWindowText;
    bool operator==(const Font&) const = default;
};

using NotifyEvent = std::function<void()>;

// Extended window styles, Win32 numbering.
constexpr std::uint32_t exStaticEdge = 0x20000; // WS_EX_STATICEDGE: a sunken edge

enum class Property {
    Bounds,
    Visible,
    Enabled,
    Caption,
    Parent,
    Font,
    TabOrder,
    ExStyle, // every control
    Checked, // CheckBox
    Range,
    Position, // ProgressBar
    Panels,   // StatusBar
    Focus,    // Form: ActiveControl
};

// What a backend attaches to a control: told of every change of the control's
// state, it reads the new state from the control and shows it.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void Update(Property changed) = 0;
    // The native window, or 0 where there is none. Where the windowing system has
    // no window handles (Qt, headless) it is the control's own address, which the
    // window-long stand-ins of platform/ui/window_long.h rely on.
    virtual std::intptr_t Handle() const { return 0; }

    // Where the native window holds the extended style (Win32, whose own
    // SetWindowLongA changes it too), the peer reads and sets it there, so that
    // the control and the window cannot disagree; elsewhere the control keeps it.
    virtual std::optional<std::uint32_t> ExStyle() const { return std::nullopt; }
    virtual void SetExStyle(std::uint32_t) {}

    // Whether the control has the keyboard focus; for a form, whether the window
    // itself has it, none of its controls. TakeFocus gives it the focus.
    virtual bool HasFocus() const { return false; }
    virtual void TakeFocus() {}
};

enum class Kind { Form, Button, CheckBox, Label, ListBox, ProgressBar, StatusBar, OpenDialog };

class Form;

// Anything a form owns: controls and dialogs.
class Component {
public:
    Component(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Kind kind() const { return kind_; }
    const std::string& Name() const { return name_; }

private:
    Kind kind_;
    std::string name_;
};

class Control : public Component {
public:
    using Component::Component;

    // The control it lies in: its form, or for the progress bar the status bar.
    Control* Parent() const { return parent_; }
    void SetParent(Control* parent);
    // Left and top count from the parent's client area.
    const Rect& Bounds() const { return bounds_; }
    void SetBounds(const Rect& bounds);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font);
    // Place in the Tab cycle; -1 for a control Tab does not stop at.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);
    // Extended window style bits, Win32 numbering (exStaticEdge...).
    std::uint32_t ExStyle() const;
    void SetExStyle(std::uint32_t exStyle);
    bool StaticEdge() const { return (ExStyle() & exStaticEdge) != 0; }

    ControlPeer* Peer() const { return peer_.get(); }
    void AttachPeer(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }
    std::intptr_t Handle() const { return peer_ ? peer_->Handle() : 0; }

protected:
    void Changed(Property property) {
        if (peer_) peer_->Update(property);
    }

private:
    Control* parent_ = nullptr;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    Font font_;
    int tabOrder_ = -1;
    std::uint32_t exStyle_ = 0;
    std::unique_ptr<ControlPeer> peer_;
};

class Button : public Control {
public:
    explicit Button(std::string name) : Control(Kind::Button, std::move(name)) {}
    NotifyEvent OnClick;
    // What a click does: runs OnClick, its errors going to the application's
    // error box; nothing while a command runs.
    void Click();
};

class CheckBox : public Control {
public:
    explicit CheckBox(std::string name) : Control(Kind::CheckBox, std::move(name)) {}
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

private:
    bool checked_ = false;
};

class Label : public Control {
public:
    explicit Label(std::string name) : Control(Kind::Label, std::move(name)) {}
    bool AutoSize = true; // the backend sizes it to its caption in its font
};

// A list box; the program uses hidden ones as string lists.
class ListBox : public Control {
public:
    explicit ListBox(std::string name) : Control(Kind::ListBox, std::move(name)) {}
    platform::StringList& Items() { return items_; }

private:
    platform::StringList items_;
};

class ProgressBar : public Control {
public:
    // The native progress control carries a sunken edge from its creation; the
    // model starts with it too.
    explicit ProgressBar(std::string name) : Control(Kind::ProgressBar, std::move(name)) {
        SetExStyle(exStaticEdge);
    }
    std::int64_t Min() const { return min_; }
    std::int64_t Max() const { return max_; }
    void SetMax(std::int64_t max);
    std::int64_t Position() const { return position_; }
    // Kept within Min..Max: a position past the maximum shows a full bar. Called
    // once per log line, so the peer hears of a position only when the bar's
    // filled width changes with it (or, its width unknown, whenever it changes).
    void SetPosition(std::int64_t position) {
        position = std::clamp(position, min_, max_);
        if (position == position_) return;
        position_ = position;
        if (position < stepStart_ || position >= nextStepStart_) ShowPosition();
    }
    // The width in pixels of the native bar's filling area, as its peer knows it;
    // 0, as at first, while it is unknown.
    void SetPixelWidth(int pixels);
    // The range and width as the native control shows them, and the pixels
    // filled now.
    const ProgressScale& Scale() const { return scale_; }
    int FilledPixels() const { return scale_.FilledPixels(position_); }
    bool Smooth = false; // segmented, as designed

private:
    void Rescale(int pixels);
    // Tells the peer, and finds the positions that fill as many pixels.
    void ShowPosition();
    void FindStep();

    std::int64_t min_ = 0, max_ = 100, position_ = 0;
    ProgressScale scale_{0, 100, 0};
    std::int64_t stepStart_ = 0, nextStepStart_ = 0; // positions filling as many pixels as position_
};

enum PanelStyle { psText, psOwnerDraw };

struct StatusPanel {
    int width = 50; // the last panel takes the rest of the bar whatever its width
    PanelStyle style = psText;
    std::string text;
};

class StatusBar : public Control {
public:
    explicit StatusBar(std::string name) : Control(Kind::StatusBar, std::move(name)) {}
    const std::vector<StatusPanel>& Panels() const { return panels_; }
    void AddPanel(int width);
    void SetPanelText(std::size_t index, const std::string& text);
    void SetPanelStyle(std::size_t index, PanelStyle style);
    bool SizeGrip = false;

private:
    std::vector<StatusPanel> panels_;
};

enum OpenOption { ofHideReadOnly = 1, ofEnableSizing = 2 };

struct FilterEntry {
    std::string description, pattern;
    bool operator==(const FilterEntry&) const = default;
};

// A filter text cut at every "|" into description and pattern pairs, blanks kept.
std::vector<FilterEntry> ParseFilter(const std::string& filter);

class OpenDialog : public Component {
public:
    explicit OpenDialog(Form& owner, std::string name = "OpenDialog1");
    std::string Filter;
    int FilterIndex = 1; // 1-based, as selected when the dialog opens
    unsigned Options = 0;
    std::string FileName; // the chosen file after Execute() returned true
    // Shows the dialog modally; false when the user cancelled or it failed.
    bool Execute();

private:
    Form& owner_;
};

enum BorderStyle { bsSizeable, bsToolWindow };
enum FormStyle { fsNormal, fsStayOnTop };
enum Placement { poDesigned, poMainFormCenter };

class Form : public Control {
public:
    // Hidden until the application has created its windows and run OnCreate.
    explicit Form(std::string name) : Control(Kind::Form, std::move(name)) { SetVisible(false); }
    ~Form() override;

    // The form owns what it creates.
    template <class T, class... Args>
    T& Create(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        components_.push_back(std::move(component));
        return result;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* Find(const std::string& name) const;

    int ClientWidth = 0, ClientHeight = 0;
    BorderStyle Border = bsSizeable;
    FormStyle Style = fsNormal;
    Placement Position = poDesigned;
    Color BackColor = clBtnFace;
    bool Scaled = false;
    NotifyEvent OnCreate;

    Control* ActiveControl() const { return activeControl_; }
    void SetActiveControl(Control* control);

    // The controls that lie on the form itself in the order Tab visits them: by
    // TabOrder, those Tab does not stop at (-1) last; in creation order within each.
    std::vector<Control*> ChildrenInTabOrder() const;
    // The first control of the Tab cycle that can take the focus, or nullptr.
    Control* FirstInTabOrder() const;
    // Where the window goes on a screen whose work area is `screen`, given its
    // outer size (frame and caption counted): for poMainFormCenter centred, never
    // above or left of the screen; else at the designed left and top.
    Rect PlaceOn(const Rect& screen, int outerWidth, int outerHeight) const;
    // Called by a control of the form as it is disabled, and after it is enabled:
    // a focused control hands the focus to the window and gets it back, if the
    // window still holds it, when it is enabled again. So keys keep reaching the
    // window meanwhile, and the toolkit does not pass the focus on to the next
    // control, which the next Space or Enter would then press.
    void ControlDisabling(Control& control);
    void ControlEnabled(Control& control);

    // Files dropped on the window, in the order the system gives them; a form
    // without it takes no drops.
    std::function<void(const std::vector<std::string>& files)> OnDropFiles;
    // What a drop does: runs OnDropFiles, its errors going to the error box;
    // nothing while a command runs.
    void DropFiles(const std::vector<std::string>& files);

    // Closes the window; closing the main form ends the program.
    void Close();
    bool Closed() const { return closed_; }
    // A close asked for by the user (the close box, the taskbar): at once, or,
    // while a command runs, once it has ended.
    void RequestClose();

private:
    std::vector<std::unique_ptr<Component>> components_;
    Control* activeControl_ = nullptr;
    Control* parkedFocus_ = nullptr; // the focused control that was disabled
    bool closed_ = false;
};

// The form a control lies on (the control itself for a form), or nullptr.
Form* FormOf(Control& control);

// Calls `visit` with a value of std::type_identity<T>, T the class of controls
// of `kind`; the kinds of a form's controls only, not forms or dialogs.
template <class Visitor>
decltype(auto) ForControlKind(Kind kind, Visitor&& visit) {
    switch (kind) {
    case Kind::Button: return visit(std::type_identity<Button>{});
    case Kind::CheckBox: return visit(std::type_identity<CheckBox>{});
    case Kind::Label: return visit(std::type_identity<Label>{});
    case Kind::ListBox: return visit(std::type_identity<ListBox>{});
    case Kind::ProgressBar: return visit(std::type_identity<ProgressBar>{});
    case Kind::StatusBar: return visit(std::type_identity<StatusBar>{});
    case Kind::Form:
    case Kind::OpenDialog: break;
    }
    assert(!"forms and dialogs are no form's controls");
    std::abort();
}

// Calls `visit` with `control` as its own class (Button&, CheckBox&...); for a
// form's controls, not the form.
template <class Visitor>
decltype(auto) VisitControl(Control& control, Visitor&& visit) {
    return ForControlKind(control.kind(), [&](auto type) -> decltype(auto) {
        return visit(static_cast<typename decltype(type)::type&>(control));
    });
}

// What the windowing system does for the layer. One backend is linked in.
class Backend {
public:
    virtual ~Backend() = default;
    // Creates the native windows of a form and its controls, the form hidden; it
    // shows when its Visible becomes true. Controls' peers are attached here.
    virtual void Realize(Form& form) = 0;
    // Runs the message loop until the main form closes.
    virtual void Run(Form& mainForm) = 0;
    virtual void CloseForm(Form& form) = 0;
    // From BeginBusy to EndBusy a command runs: the windows show the busy
    // cursor and take no input. Clicks, keys and drops that arrive meanwhile are
    // thrown away (EndBusy throws away those still waiting), never carried out
    // later; a close request from the close box or the taskbar goes to
    // Form::RequestClose, which keeps it until the command has ended.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // Lets windows repaint while a command runs, without taking user input. A
    // busy window is asked at least every kRepaintInterval (Application paces
    // it), so the system also sees it take its messages and never holds it for hung.
    virtual void ProcessPaintMessages() = 0;
    static constexpr std::chrono::milliseconds kRepaintInterval{50};
    // A modal box with the stop icon and one OK button.
    virtual void ShowErrorBox(const std::string& text, const std::string& caption) = 0;
    // Shows the dialog modally; on OK sets dialog.FileName and returns true.
    virtual bool ExecuteOpenDialog(OpenDialog& dialog, Form& owner) = 0;
};

// The text the error box shows for a message: a full stop is added when the
// message is not empty and its last byte sorts after "." (unsigned).
std::string ErrorBoxText(const std::string& message);

class Application {
public:
    // `now` is the clock that paces repaints during a command.
    explicit Application(Backend& backend, RepaintPacer::Now now = &RepaintPacer::Clock::now)
        : backend_(backend), repaintPacer_(now, Backend::kRepaintInterval) {}

    void Initialize() {}
    std::string Title;

    // Constructs the form (which creates its components from its description),
    // creates its windows, runs its OnCreate and shows it. The first form created
    // becomes the main form.
    template <class TForm>
    void CreateForm(std::unique_ptr<TForm>& form) {
        form = std::make_unique<TForm>();
        AddForm(*form);
    }
    void Run();
    Form* MainForm() const { return mainForm_; }

    // Runs a handler; an error leaving it is shown in the error box. A close the
    // user asked for while it ran is carried out after.
    void Handle(const NotifyEvent& handler);
    void ShowException(const std::exception& error);
    // Lets the windows repaint now.
    void ProcessPaintMessages();
    // Called by a command once per unit of its long work (a log line, a block
    // read): lets the windows repaint each time the backend's interval has passed.
    void RepaintWhenDue() {
        if (repaintPacer_.Due()) ProcessPaintMessages();
    }

    // Marks a command's long work: the window takes no input and shows the busy
    // cursor while one lives (Backend::BeginBusy). They nest.
    class Busy {
    public:
        explicit Busy(Application& application);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Application& application_;
    };
    bool IsBusy() const { return busy_ > 0; }
    // Called by Form::RequestClose: closes the form now, or keeps the request
    // while the application is busy.
    void RequestClose(Form& form);

    Backend& backend() const { return backend_; }

private:
    void AddForm(Form& form);

    void CarryOutCloseRequests();

    Backend& backend_;
    RepaintPacer repaintPacer_;
    Form* mainForm_ = nullptr;
    int busy_ = 0;
    std::vector<Form*> closeRequests_;
};

// The program's application object, as set by its entry point.
extern Application* TheApplication;

// Whether a command runs (an Application::Busy lives): the one flag the
// backends and controls read.
inline bool ApplicationBusy() { return TheApplication && TheApplication->IsBusy(); }

} // namespace components
