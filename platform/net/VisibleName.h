// The one rule that makes a machine name safe to show in a list row and to write on a report line, whoever gave it.
#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// True for a character that must not reach a row or a report line as itself: the C0 and C1 controls and DEL
// (line breaks among them), the line and paragraph separators, and every format character (Unicode category
// Cf): zero-width characters, the byte order mark, the soft hyphen, tag characters, and the bidirectional
// embeddings, overrides, isolates and marks, which reorder or hide what stands around them.
bool IsHiddenInName(char32_t c);

// A name as bytes meant as UTF-8, as valid UTF-8 in which every invalid sequence and every hidden character is
// U+FFFD, one for one, so the place of what was taken out stays visible. A zero-width joiner stays inside an
// emoji sequence and, with the non-joiner, between two letters of an Indic script, where names need them. A
// name left with nothing but blanks is empty: no name.
std::string VisibleName(std::string_view utf8);
// The same rule, the result as UTF-16.
std::u16string VisibleName16(std::string_view utf8);
// The same rule on UTF-16 text; a lone surrogate is an invalid sequence.
std::u16string VisibleName(std::u16string_view utf16);

}  // namespace platform::net
