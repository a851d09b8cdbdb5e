// Qt's UTF-8 decoder replaces invalid sequences; the characters a name must not carry are replaced here.
#include "platform/net/VisibleName.h"

#include <QChar>
#include <QString>

namespace platform::net {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Text from Qt's decoder holds no lone surrogate, but UTF-16 handed in from elsewhere may.
std::u16string Cleaned(std::u16string text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
            ++i;  // a pair is a character outside the BMP, none of which is hidden
            continue;
        }
        if (QChar::isSurrogate(c) || IsHiddenInName(c))
            text[i] = Replacement;
    }
    return text;
}

}  // namespace

bool IsHiddenInName(char32_t c)
{
    return c < 0x20                      // C0 controls, CR and LF among them
           || (c >= 0x7F && c <= 0x9F)   // DEL and the C1 controls (U+0085 is a line break)
           || c == 0x2028 || c == 0x2029  // line and paragraph separators
           || (c >= 0x202A && c <= 0x202E)  // embeddings, overrides and their end
           || (c >= 0x2066 && c <= 0x2069)  // isolates and their end
           || c == 0x200E || c == 0x200F || c == 0x061C;  // the invisible direction marks
}

std::u16string VisibleName16(std::string_view utf8)
{
    return Cleaned(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String());
}

std::string VisibleName(std::string_view utf8)
{
    return QString::fromStdU16String(VisibleName16(utf8)).toStdString();
}

std::u16string VisibleName(std::u16string_view utf16)
{
    return Cleaned(std::u16string(utf16));
}

}  // namespace platform::net
