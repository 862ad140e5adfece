/*
 * Carries out the property setters, event dispatch and focus handling of a small form toolkit,
 * passing native work to the control peers and to the application's backend. Most setters return
 * early when the value is unchanged; otherwise they store it and call Changed with the property.
 * Handlers for user input run through TheApplication's Handle when an application exists. Handle
 * turns exceptions into error boxes and, once no Busy scope is open, closes the forms whose close
 * was requested meanwhile. Busy scopes nest by a counter, and only the outermost one begins and
 * ends the backend's busy state.
 */
#include "platform/ui/components.h"

#include <algorithm>
#include <climits>
#include <new>

namespace components {

Application* TheApplication = nullptr;

void Control::SetParent(Control* parent) {
    if (parent_ == parent) return;
    parent_ = parent;
    Changed(Property::Parent);
}

void Control::SetBounds(const Rect& bounds) {
    if (bounds_ == bounds) return;
    bounds_ = bounds;
    Changed(Property::Bounds);
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Changed(Property::Visible);
}

void Control::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // A form is its own root, so no form is told when a form itself changes; for other controls
    // FormOf walks up the parents and may find none.
    Form* form = kind() == Kind::Form ? nullptr : FormOf(*this);
    // The form is told before disabling, while the control may still hold the focus and can be
    // parked, and after enabling, so the control can take the focus back.
    if (form && !enabled) form->ControlDisabling(*this);
    enabled_ = enabled;
    Changed(Property::Enabled);
    if (form && enabled) form->ControlEnabled(*this);
}

void Control::SetCaption(const std::string& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    Changed(Property::Caption);
}

void Control::SetFont(const Font& font) {
    if (font_ == font) return;
    font_ = font;
    Changed(Property::Font);
}

void Control::SetTabOrder(int order) {
    if (tabOrder_ == order) return;
    tabOrder_ = order;
    Changed(Property::TabOrder);
}

// The peer's native style wins when it reports one; the stored exStyle_ stands in before a peer
// exists or when the peer gives none.
std::uint32_t Control::ExStyle() const {
    if (peer_)
        if (std::optional<std::uint32_t> native = peer_->ExStyle()) return *native;
    return exStyle_;
}

void Control::SetExStyle(std::uint32_t exStyle) {
    // The new value is compared with the effective style, so a value that is already native raises
    // no notification even when exStyle_ holds something else.
    if (ExStyle() == exStyle) return;
    exStyle_ = exStyle;
    if (peer_) peer_->SetExStyle(exStyle);
    Changed(Property::ExStyle);
}

void Button::Click() {
    // a click that a toolkit delivers late (an access key's delayed click, say)
    // is input like any other while a command runs
    if (!OnClick || ApplicationBusy()) return;
    if (TheApplication) TheApplication->Handle(OnClick);
    else OnClick();
}

void CheckBox::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Changed(Property::Checked);
}

void ProgressBar::SetMax(std::int64_t max) {
    if (max_ == max) return;
    // A max below min is raised to min: with min 10 and a requested max of 5 the range becomes
    // 10..10. The position is then clamped into the range before the scale is rebuilt.
    max_ = std::max(max, min_);
    position_ = std::clamp(position_, min_, max_);
    Rescale(scale_.PixelWidth());
    Changed(Property::Range);
}

void ProgressBar::SetPixelWidth(int pixels) {
    if (pixels != scale_.PixelWidth()) Rescale(pixels);
}

// The scale depends on the range and the width, and the step bounds depend on the scale, so
// FindStep must follow every rebuild.
void ProgressBar::Rescale(int pixels) {
    scale_ = ProgressScale(min_, max_, pixels);
    FindStep();
}

void ProgressBar::ShowPosition() {
    FindStep();
    Changed(Property::Position);
}

// Finds the positions that fill as many pixels as the current one: stepStart_ is the first of them
// and nextStepStart_ the first position that fills one pixel more.
void ProgressBar::FindStep() {
    if (scale_.PixelWidth() == 0) {
        stepStart_ = nextStepStart_ = position_; // every other position is news
        return;
    }
    const int pixels = FilledPixels();
    stepStart_ = scale_.FirstPositionFilling(pixels);
    nextStepStart_ = scale_.FirstPositionFilling(pixels + 1);
}

void StatusBar::AddPanel(int width) {
    // A new panel starts as a text panel with no text.
    panels_.push_back({width, psText, {}});
    Changed(Property::Panels);
}

void StatusBar::SetPanelText(std::size_t index, const std::string& text) {
    if (index >= panels_.size()) throw platform::ListIndexError(index);
    panels_[index].text = text;
    Changed(Property::Panels);
}

void StatusBar::SetPanelStyle(std::size_t index, PanelStyle style) {
    if (index >= panels_.size()) throw platform::ListIndexError(index);
    panels_[index].style = style;
    Changed(Property::Panels);
}

// Splits the filter at each bar and pairs the pieces as description and pattern, dropping an
// unpaired last piece. "Text|*.txt|All|*.*" gives two entries, "Text|*.txt|All" gives one, and ""
// gives none.
std::vector<FilterEntry> ParseFilter(const std::string& filter) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = filter.find('|', start);
        // When no bar is found, bar - start wraps to a huge count and substr takes the rest of the
        // string.
        pieces.push_back(filter.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FilterEntry> entries;
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) entries.push_back({pieces[i], pieces[i + 1]});
    return entries;
}

OpenDialog::OpenDialog(Form& owner, std::string name)
    : Component(Kind::OpenDialog, std::move(name)), owner_(owner) {}

bool OpenDialog::Execute() {
    if (!TheApplication) return false;
    return TheApplication->backend().ExecuteOpenDialog(*this, owner_);
}

Form::~Form() = default;

Component* Form::Find(const std::string& name) const {
    for (const auto& component : components_)
        if (component->Name() == name) return component.get();
    return nullptr;
}

void Form::SetActiveControl(Control* control) {
    if (activeControl_ == control) return;
    activeControl_ = control;
    Changed(Property::Focus);
}

// Takes only the form's direct children and sorts them by tab order, with negative orders last;
// the stable sort keeps the components' own order among equal orders.
std::vector<Control*> Form::ChildrenInTabOrder() const {
    std::vector<Control*> children;
    for (const auto& component : components_) {
        auto* control = dynamic_cast<Control*>(component.get());
        if (control && control->Parent() == this) children.push_back(control);
    }
    auto place = [](const Control* c) { return c->TabOrder() < 0 ? INT_MAX : c->TabOrder(); };
    std::stable_sort(children.begin(), children.end(),
                     [&](const Control* a, const Control* b) { return place(a) < place(b); });
    return children;
}

Control* Form::FirstInTabOrder() const {
    for (Control* control : ChildrenInTabOrder())
        if (control->TabOrder() >= 0 && control->Visible() && control->Enabled()) return control;
    return nullptr;
}

Rect Form::PlaceOn(const Rect& screen, int outerWidth, int outerHeight) const {
    // Any other position keeps the form's own left and top. Centring clamps each offset at 0: on a
    // 1920x1080 screen at 0,0, an 800x600 window goes to 560,240.
    if (Position != poMainFormCenter) return {Bounds().left, Bounds().top, outerWidth, outerHeight};
    return {screen.left + std::max(0, (screen.width - outerWidth) / 2),
            screen.top + std::max(0, (screen.height - outerHeight) / 2), outerWidth, outerHeight};
}

void Form::ControlDisabling(Control& control) {
    // Only a control that holds the focus is parked; the form then takes the focus itself.
    if (!control.Peer() || !control.Peer()->HasFocus()) return;
    parkedFocus_ = &control;
    if (Peer()) Peer()->TakeFocus();
}

void Form::ControlEnabled(Control& control) {
    // Only the control parked last gets the focus back.
    if (parkedFocus_ != &control) return;
    parkedFocus_ = nullptr;
    // unless the user has moved the focus on meanwhile
    if (Peer() && Peer()->HasFocus() && control.Peer()) control.Peer()->TakeFocus();
}

Form* FormOf(Control& control) {
    Control* c = &control;
    while (c && c->kind() != Kind::Form) c = c->Parent();
    return static_cast<Form*>(c);
}

void Form::DropFiles(const std::vector<std::string>& files) {
    if (!OnDropFiles || files.empty() || ApplicationBusy()) return;
    auto handler = [this, &files] { OnDropFiles(files); };
    if (TheApplication) TheApplication->Handle(handler);
    else handler();
}

void Form::RequestClose() {
    if (TheApplication) TheApplication->RequestClose(*this);
    else Close();
}

void Form::Close() {
    // closed_ makes Close run once, so the backend closes each form only once even when the form
    // is requested and closed directly.
    if (closed_) return;
    closed_ = true;
    if (TheApplication) TheApplication->backend().CloseForm(*this);
}

std::string ErrorBoxText(const std::string& message) {
    // A period is added when the last byte sorts above '.': "Disk full" becomes "Disk full.",
    // while empty text and text ending in '.' or '!' stay as they are.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void Application::AddForm(Form& form) {
    // The form is realized before OnCreate runs and shown after it; the first form added becomes
    // the main form.
    backend_.Realize(form);
    if (form.OnCreate) Handle(form.OnCreate);
    form.Show();
    if (!mainForm_) mainForm_ = &form;
}

void Application::Run() {
    // The backend's loop runs only while the main form is still open, which it might not be if its
    // OnCreate closed it.
    if (mainForm_ && !mainForm_->Closed()) backend_.Run(*mainForm_);
}

void Application::Handle(const NotifyEvent& handler) {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        // worded as the system words it, wherever in a command memory ran out
        backend_.ShowErrorBox(ErrorBoxText("Out of memory"), Title);
    } catch (const std::exception& error) {
        ShowException(error);
    }
    // Close requests made during the handler are carried out only once no Busy scope is open.
    if (!IsBusy()) CarryOutCloseRequests();
}

void Application::ProcessPaintMessages() {
    backend_.ProcessPaintMessages();
    repaintPacer_.Repainted();
}

Application::Busy::Busy(Application& application) : application_(application) {
    // Only the outermost scope starts the pacer and the backend's busy state; nested scopes only
    // count up.
    if (application_.busy_++ > 0) return;
    application_.repaintPacer_.Begin();
    application_.backend_.BeginBusy();
}

Application::Busy::~Busy() {
    // still busy while the backend throws the waiting input away, so that a
    // close request found there waits for the command's end too
    if (application_.busy_ == 1) application_.backend_.EndBusy();
    --application_.busy_;
}

void Application::RequestClose(Form& form) {
    // When not busy, the form closes at once; when busy, it is queued, at most once per form.
    if (!IsBusy()) {
        form.Close();
        return;
    }
    if (std::find(closeRequests_.begin(), closeRequests_.end(), &form) == closeRequests_.end())
        closeRequests_.push_back(&form);
}

void Application::CarryOutCloseRequests() {
    std::vector<Form*> requests;
    // The list is swapped out first, so a close that requests another close does not append to the
    // vector being walked.
    requests.swap(closeRequests_);
    for (Form* form : requests) form->Close();
}

void Application::ShowException(const std::exception& error) {
    backend_.ShowErrorBox(ErrorBoxText(error.what()), Title);
}

} // namespace components
