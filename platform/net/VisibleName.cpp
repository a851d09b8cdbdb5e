// Qt's UTF-8 decoder replaces invalid sequences; the characters a name must not carry are replaced here.
#include "platform/net/VisibleName.h"

#include <algorithm>
#include <vector>

#include <QChar>
#include <QString>
#include <QStringDecoder>

namespace platform::net {

namespace {

constexpr char16_t Replacement = 0xFFFD;
constexpr char32_t ZeroWidthNonJoiner = 0x200C;
constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t EmojiPresentation = 0xFE0F;

struct CodePoint {
    std::size_t At = 0;
    std::size_t Units = 1;
    char32_t Value = 0;
    bool Valid = true;  // false for a lone surrogate
};

std::vector<CodePoint> CodePoints(const std::u16string& text)
{
    std::vector<CodePoint> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
            points.push_back({i, 2, QChar::surrogateToUcs4(c, text[i + 1]), true});
            ++i;
        } else {
            points.push_back({i, 1, c, !QChar::isSurrogate(c)});
        }
    }
    return points;
}

bool IsPictograph(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Symbol_Other || category == QChar::Symbol_Modifier;
}

// The Indic scripts, Devanagari to Sinhala, whose spelling needs the zero-width (non-)joiner between letters.
bool IsIndic(char32_t c)
{
    return c >= 0x0900 && c <= 0x0DFF;
}

// A joiner stays where a real name needs it: inside an emoji sequence (a family, a profession with its tool),
// and between two letters of an Indic script. Anywhere else it only hides that two names differ.
bool JoinerNeeded(const std::vector<CodePoint>& points, std::size_t i)
{
    if (i == 0 || i + 1 >= points.size() || !points[i - 1].Valid || !points[i + 1].Valid)
        return false;
    const char32_t c = points[i].Value;
    char32_t before = points[i - 1].Value;
    if (before == EmojiPresentation && i >= 2)
        before = points[i - 2].Value;
    const char32_t after = points[i + 1].Value;
    if (c == ZeroWidthJoiner && IsPictograph(before) && IsPictograph(after))
        return true;
    return (c == ZeroWidthJoiner || c == ZeroWidthNonJoiner) && IsIndic(points[i - 1].Value) && IsIndic(after);
}

bool OnlyBlanks(const std::u16string& text)
{
    for (const char16_t c : text)
        if (!QChar::isSpace(c))
            return false;
    return true;
}

// Text from Qt's decoder holds no lone surrogate, but UTF-16 handed in from elsewhere may.
std::u16string Cleaned(std::u16string text)
{
    const auto points = CodePoints(text);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CodePoint& point = points[i];
        if (point.Valid && (!IsHiddenInName(point.Value) || JoinerNeeded(points, i)))
            continue;
        // A hidden character outside the BMP (a tag character) takes two units; both become one replacement,
        // which the second unit's place keeps.
        text[point.At] = Replacement;
        if (point.Units == 2)
            text[point.At + 1] = 0;
    }
    text.erase(std::remove(text.begin(), text.end(), char16_t(0)), text.end());
    // A name of nothing but blanks (no-break spaces among them) shows as no name at all.
    if (OnlyBlanks(text))
        text.clear();
    return text;
}

}  // namespace

bool IsHiddenInName(char32_t c)
{
    return c < 0x20                      // C0 controls, CR and LF among them
           || (c >= 0x7F && c <= 0x9F)   // DEL and the C1 controls (U+0085 is a line break)
           || c == 0x2028 || c == 0x2029  // line and paragraph separators
           // Format characters draw nothing and change nothing a reader sees, so two different names look alike:
           // the zero-width space and joiners, the word joiner, the byte order mark, the soft hyphen, tag
           // characters, and the bidirectional embeddings, overrides, isolates and marks, which reorder or hide
           // what stands around them.
           || QChar::category(c) == QChar::Other_Format;
}

std::u16string VisibleName16(std::string_view utf8)
{
    // QString::fromUtf8 drops a byte order mark at the start, which would make "\uFEFFalpha" read as "alpha"
    // without a trace; converted, it is hidden like every other format character.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    const QString text = decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return Cleaned(text.toStdU16String());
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
