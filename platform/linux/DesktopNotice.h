// A notice on the user's desktop through the freedesktop notification service on the session bus.
#pragma once

#include <QString>

namespace platform::sys {

// One notice, from "Vindra"; false when there is no session bus or no service on it took the notice. Waits for the
// service at most timeoutMs.
bool ShowDesktopNotice(const QString& title, const QString& text, int timeoutMs = 5000);

}  // namespace platform::sys
