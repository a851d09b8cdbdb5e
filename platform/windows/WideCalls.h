// UTF-16 texts as the wide Win32 calls take them: wchar_t is 16 bits on Windows, so the units are the same.
#pragma once

#include <string>
#include <string_view>

namespace platform::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide Win32 calls take UTF-16");

inline const wchar_t* AsWide(const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string_view FromWide(const wchar_t* text)
{
    return text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view();
}

inline std::u16string_view FromWide(const wchar_t* text, std::size_t length)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace platform::win
