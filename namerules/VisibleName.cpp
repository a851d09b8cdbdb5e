// Qt's UTF-8 decoder replaces invalid sequences; the characters a name must not carry are replaced here, by the
// Unicode Character Database's own properties (NameTables).
#include "namerules/VisibleName.h"

#include "namerules/NameTables.h"

#include <algorithm>
#include <vector>

#include <QChar>
#include <QString>
#include <QStringDecoder>

namespace namerules {

namespace {

constexpr char16_t Replacement = 0xFFFD;
constexpr char32_t ZeroWidthNonJoiner = 0x200C;
constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t TextPresentation = 0xFE0E;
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

bool Pictograph(const std::vector<CodePoint>& points, std::size_t i)
{
    return points[i].Valid && IsExtendedPictographic(points[i].Value);
}

// The pictograph an emoji sequence's joiner at i follows: a presentation selector or a skin tone may stand between.
bool AfterPictograph(const std::vector<CodePoint>& points, std::size_t i)
{
    std::size_t before = i;
    while (before > 0) {
        --before;
        const char32_t c = points[before].Value;
        if (!points[before].Valid)
            return false;
        if (c == EmojiPresentation || IsEmojiModifier(c)) {
            if (before + 1 != i && c == EmojiPresentation)
                return false;  // a selector only right before the joiner
            continue;
        }
        return IsExtendedPictographic(c);
    }
    return false;
}

// A default-ignorable character stays only where a real name needs it, and nowhere it could hide a difference:
// a zero-width joiner between two pictographs (a family, a profession with its tool), the joiner or non-joiner
// between two letters of one Indic script, and one presentation selector right after a pictograph. Anywhere else
// it only makes two different names read alike.
bool Needed(const std::vector<CodePoint>& points, std::size_t i)
{
    const char32_t c = points[i].Value;
    if (c == TextPresentation || c == EmojiPresentation)
        return i > 0 && Pictograph(points, i - 1);
    if (i == 0 || i + 1 >= points.size() || !points[i + 1].Valid)
        return false;
    if (c == ZeroWidthJoiner && AfterPictograph(points, i) && Pictograph(points, i + 1))
        return true;
    if (c != ZeroWidthJoiner && c != ZeroWidthNonJoiner)
        return false;
    const int script = points[i - 1].Valid ? IndicScriptOf(points[i - 1].Value) : 0;
    return script != 0 && script == IndicScriptOf(points[i + 1].Value);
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
        if (point.Valid && (!IsHiddenInName(point.Value) || Needed(points, i)))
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
    return IsHiddenCharacter(c);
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

std::u16string BlankEndsShown(std::u16string_view name)
{
    std::u16string shown(name);
    // Every blank is in the BMP: one unit is one character here.
    for (auto c = shown.begin(); c != shown.end() && IsBlankCharacter(*c); ++c)
        *c = BlankSign;
    for (auto c = shown.rbegin(); c != shown.rend() && IsBlankCharacter(*c); ++c)
        *c = BlankSign;
    return shown;
}

}  // namespace namerules
