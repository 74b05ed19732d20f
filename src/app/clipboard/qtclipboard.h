#pragma once
// The session's clipboard through Qt: complete on X11, and what a Wayland session without a
// data-control protocol has.

#include <memory>

#include "app/clipboard/sessionclipboard.h"

namespace lumetta::app {

std::unique_ptr<SessionClipboard> createQtClipboard();

}  // namespace lumetta::app
