// Qt's UTF-8 codec does both directions; it would write "?" for a lone surrogate, which U+FFFD replaces first.
#include "platform/windows/WideText.h"

#include <QChar>
#include <QString>

namespace platform::win {

std::string Utf8FromWide(std::u16string_view wide)
{
    std::u16string text(wide);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (QChar::isHighSurrogate(text[i]) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
            ++i;  // a pair is one character outside the BMP
            continue;
        }
        if (QChar::isSurrogate(text[i]))
            text[i] = 0xFFFD;
    }
    return QString::fromStdU16String(text).toUtf8().toStdString();
}

std::u16string WideFromUtf8(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

}  // namespace platform::win
