// Texts cross the seam as UTF-8; the Win32 calls take and give UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace platform::win {

// A lone surrogate, which Windows names may hold, becomes U+FFFD instead of invalid UTF-8.
std::string Utf8FromWide(std::u16string_view wide);
// An invalid UTF-8 sequence becomes U+FFFD.
std::u16string WideFromUtf8(std::string_view utf8);

}  // namespace platform::win
