// Names that come from the network are shown in list rows and written to the report, one host per line.
#pragma once

#include <QString>

namespace probes {

// A control character in a name could end a report line early or start a forged one, so each is made visible.
inline QString VisibleText(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QChar(QChar::ReplacementCharacter);
    return text;
}

}  // namespace probes
