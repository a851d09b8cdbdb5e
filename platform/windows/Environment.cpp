// GetEnvironmentVariableW says how much room a value needs when it does not fit.
#include "platform/windows/Environment.h"

#include <windows.h>

#include <vector>

#include "platform/windows/WideCalls.h"
#include "platform/windows/WideText.h"

namespace platform::win {

std::string EnvironmentVariable(const std::string& name)
{
    const std::u16string wideName = WideFromUtf8(name);
    std::vector<wchar_t> buffer(256);
    // The value may grow between the two calls; a third try is not worth it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD written = ::GetEnvironmentVariableW(AsWide(wideName), buffer.data(), size);
        if (written == 0)
            return {};
        if (written < size)
            return Utf8FromWide(FromWide(buffer.data(), written));
        buffer.resize(written);  // the room it needs, its NUL included
    }
    return {};
}

}  // namespace platform::win
