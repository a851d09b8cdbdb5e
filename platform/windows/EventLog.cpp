// One error entry per call; without a registered message file the viewer shows the text as the entry's insert.
#include "platform/windows/EventLog.h"

#include <windows.h>

#include "platform/windows/WideCalls.h"
#include "platform/windows/WideText.h"

namespace platform::win {

namespace {

void Report(WORD type, const std::string& text)
{
    HANDLE source = ::RegisterEventSourceW(nullptr, L"Vindra");
    if (!source)
        return;
    const std::u16string wide = WideFromUtf8(text);
    LPCWSTR strings[] = {AsWide(wide)};
    ::ReportEventW(source, type, 0, 0, nullptr, 1, 0, strings, nullptr);
    ::DeregisterEventSource(source);
}

}  // namespace

void LogErrorEvent(const std::string& text)
{
    Report(EVENTLOG_ERROR_TYPE, text);
}

void LogInformationEvent(const std::string& text)
{
    Report(EVENTLOG_INFORMATION_TYPE, text);
}

}  // namespace platform::win
