/*
 * Applies the shown-name rule to a QString's UTF-16 units and returns the result as a QString.
 */
#include "namerules/VisibleText.h"

#include <string_view>

#include "namerules/VisibleName.h"

namespace namerules {

QString VisibleText(const QString& text)
{
    // The view borrows text's own buffer, which outlives the call.
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    return QString::fromStdU16String(VisibleName(view));
}

}  // namespace namerules
