// Character properties the shown-name rule needs, from the Unicode Character Database (name_tables.py writes the
// tables at build time from the unicode-data package, for every OS build alike).
#pragma once

#include <string_view>

namespace namerules {

// Controls (Cc), format characters (Cf), the line and paragraph separators, every Default_Ignorable_Code_Point,
// and the letters and symbols that draw nothing (fillers, blank patterns).
bool IsHiddenCharacter(char32_t c);
bool IsExtendedPictographic(char32_t c);
bool IsEmojiModifier(char32_t c);
// 1 to 10 for a letter or mark of an Indic script that spells with the zero-width (non-)joiner, 0 otherwise.
int IndicScriptOf(char32_t c);
// White_Space and the fillers that draw nothing (Hangul fillers, the Braille blank): what reads as a blank.
bool IsBlankCharacter(char32_t c);
// The text UTS #39's skeleton puts in place of a confusable character (Cyrillic "а" gives "a", "m" gives "rn"),
// empty for any other.
std::u32string_view PrototypeOf(char32_t c);

}  // namespace namerules
