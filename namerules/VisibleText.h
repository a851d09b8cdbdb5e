// The shown-name rule (VisibleName.h) on Qt text, for whoever holds a name as a QString: the probes, the scans, the
// window, the outputs and the command line show every name by the same rule.
#pragma once

#include <QString>

namespace namerules {

// VisibleName on the UTF-16 units of text: a lone surrogate is an invalid sequence.
QString VisibleText(const QString& text);

}  // namespace namerules
