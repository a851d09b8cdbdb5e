// Names are shown in list rows and written to the report, one host per line, so every one follows one rule.
#pragma once

#include <string_view>

#include <QString>

#include "namerules/VisibleName.h"

namespace probes {

// The rule for shown names (namerules/VisibleName.h) on Qt text.
inline QString VisibleText(const QString& text)
{
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    return QString::fromStdU16String(namerules::VisibleName(view));
}

}  // namespace probes
