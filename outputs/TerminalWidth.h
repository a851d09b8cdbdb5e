// How many columns of a terminal a character takes, so the command line's table lines up under any name.
#pragma once

namespace outputs {

// 2 for an East Asian wide or full-width character, 0 for a combining mark or a Hangul medial or final jamo, else 1.
// From the Unicode Character Database (terminal_width.py writes the table at build time).
int TerminalWidth(char32_t c);

}  // namespace outputs
