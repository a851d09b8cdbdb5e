// Qt on Linux draws text with FreeType already.
#include "platform/FontRenderer.h"

namespace platform {

void ChooseFontRenderer() {}

}  // namespace platform
