// The one rule that makes a machine name safe to show in a list row and to write on a report line, whoever gave it.
#pragma once

#include <string>
#include <string_view>

namespace namerules {

// What a blank at either end of a name is drawn as: U+2423 OPEN BOX, the sign for a blank.
inline constexpr char16_t BlankSign = u'\u2423';

// True for a character that must not reach a row or a report line as itself, by the Unicode Character Database:
// the controls (C0, C1, DEL: line breaks among them), the line and paragraph separators, every format character
// (zero-width characters, the byte order mark, the soft hyphen, tag characters, the bidirectional controls, which
// reorder or hide what stands around them), every Default_Ignorable_Code_Point (variation selectors, the combining
// grapheme joiner, Mongolian free variation selectors, Hangul fillers, Khmer inherent vowels) and the characters
// that draw nothing though they are letters or symbols (the Braille blank pattern).
bool IsHiddenInName(char32_t c);

// A name as bytes meant as UTF-8, as valid UTF-8 in which every invalid sequence and every hidden character is
// U+FFFD, one for one, so the place of what was taken out stays visible. A zero-width joiner stays between two
// Extended_Pictographic characters (an emoji sequence), the joiner and non-joiner between two letters of one
// Indic script, and a presentation selector right after a pictograph, where names need them. A name left with
// nothing but blanks is empty: no name. Blanks around a name stay: it is listed as it was given.
std::string VisibleName(std::string_view utf8);
// The same rule, the result as UTF-16.
std::u16string VisibleName16(std::string_view utf8);
// The same rule on UTF-16 text; a lone surrogate is an invalid sequence.
std::u16string VisibleName(std::u16string_view utf16);

// A visible name as it is drawn and written for a reader: each blank at either end (White_Space: a space, no-break,
// en or ideographic space...) as BlankSign, one for one, since "alpha-ws" with a no-break space after it and
// "alpha-ws" would otherwise read the same. Blanks inside stay: a name may hold words.
std::u16string BlankEndsShown(std::u16string_view name);

}  // namespace namerules
