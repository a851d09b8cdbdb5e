// The font renderer the window is drawn with, chosen before the application object exists.
#pragma once

namespace platform {

// The window's captions and columns are laid out and measured (by its tests too) with FreeType's rendering of its
// fonts. Linux draws with FreeType anyway; on Windows Qt draws with GDI unless told otherwise, whose hinting at 8
// points spaces the captions differently (and under wine drops the capital I of " IP "), so there the program asks
// for FreeType. A platform the user named in QT_QPA_PLATFORM is left as it is.
void ChooseFontRenderer();

}  // namespace platform
