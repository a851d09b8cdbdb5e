// A private runtime folder for Qt when the session named none, as for root started outside a desktop login.
#pragma once

namespace platform {

// Qt on Linux warns on every start when XDG_RUNTIME_DIR is unset and then falls back to <temp>/runtime-<user>.
// Making that same folder here and naming it in the environment gives Qt what it looks for without the warning. A
// folder there that is not the user's own, or open to others, is left alone: Qt's warning about it is then worth
// reading. Where Qt needs no such folder (Windows), it does nothing. Call before the application object exists.
void ProvideRuntimeFolder();

}  // namespace platform
