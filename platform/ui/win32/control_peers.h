#pragma once

// The peers of the kinds of control, each in its own file; VisitControl picks one.

#include "platform/ui/win32/window_peer.h"

#include <memory>

namespace components::win32 {

std::unique_ptr<WindowPeer> CreatePeer(Button& button, Resources& resources);
std::unique_ptr<WindowPeer> CreatePeer(CheckBox& checkBox, Resources& resources);
std::unique_ptr<WindowPeer> CreatePeer(Label& label, Resources& resources);
std::unique_ptr<WindowPeer> CreatePeer(ListBox& listBox, Resources& resources);
std::unique_ptr<WindowPeer> CreatePeer(ProgressBar& progressBar, Resources& resources);
std::unique_ptr<WindowPeer> CreatePeer(StatusBar& statusBar, Resources& resources);

} // namespace components::win32
