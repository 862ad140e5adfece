/*
 * Builds a form from its stored description. LoadForm first copies the form's own settings, then
 * walks the components in order: each is created by kind, put under its named parent, given its
 * shared state and then its kind's own fields, with handler names bound through the lookup. A
 * parent is found by name, so it must come earlier in the list. The focus is set last, once every
 * control exists.
 */
#include "platform/ui/form_description.h"

#include <cassert>

namespace components {
namespace {

// Only control kinds reach here: ForControlKind aborts for Form or OpenDialog. The form owns the
// new control.
Control& CreateControl(Form& form, const ComponentDescription& description) {
    return ForControlKind(description.kind, [&](auto type) -> Control& {
        return form.Create<typename decltype(type)::type>(description.name);
    });
}

// An empty name means no handler. In a release build, an unknown name gives an empty event.
NotifyEvent Bind(const HandlerLookup& handlers, const std::string& name) {
    if (name.empty()) return {};
    NotifyEvent handler = handlers(name);
    assert(handler && "the form has no method of the stored handler name");
    return handler;
}

} // namespace

void LoadForm(Form& form, const FormDescription& description, const HandlerLookup& handlers) {
    assert(form.Components().empty() && form.Name() == description.name);
    form.SetCaption(description.caption);
    form.ClientWidth = description.clientWidth;
    form.ClientHeight = description.clientHeight;
    form.Border = description.border;
    form.Style = description.style;
    form.Position = description.position;
    form.BackColor = description.color;
    form.SetFont(description.font);
    form.Scaled = description.scaled;
    form.OnCreate = Bind(handlers, description.onCreate);

    for (const ComponentDescription& item : description.components) {
        Control& control = CreateControl(form, item);
        Control* parent = &form;
        if (!item.parent.empty()) parent = &FindComponent<Control>(form, item.parent);
        control.SetParent(parent);
        control.SetBounds(item.bounds);
        control.SetCaption(item.caption);
        control.SetTabOrder(item.tabOrder);
        // A control without its own font takes the described form font.
        control.SetFont(item.font.value_or(description.font));
        control.SetVisible(item.visible);
        control.SetEnabled(item.enabled);
        // Kind-specific fields are applied only to their own kind; other kinds ignore them.
        if (auto* checkBox = dynamic_cast<CheckBox*>(&control)) checkBox->SetChecked(item.checked);
        if (auto* button = dynamic_cast<Button*>(&control)) button->OnClick = Bind(handlers, item.onClick);
        if (auto* statusBar = dynamic_cast<StatusBar*>(&control))
            for (int width : item.panelWidths) statusBar->AddPanel(width);
    }
    // as the window first shows, the focus goes to the first control of the Tab cycle
    form.SetActiveControl(form.FirstInTabOrder());
}

} // namespace components
