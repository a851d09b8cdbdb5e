// A program that leaves a child behind, for the console's test of what a program it runs starts:
//     tree_probe parent FILE    starts "tree_probe child", writes the child's process id to FILE and ends
//     tree_probe waiting FILE   the same, then waits 30 s before it ends
//     tree_probe child          waits until it is ended
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && std::wcscmp(argv[1], L"child") == 0) {
        ::Sleep(INFINITE);
        return 0;
    }
    if (argc < 3)
        return 2;
    wchar_t self[MAX_PATH];
    if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return 3;
    std::wstring command = L"\"" + std::wstring(self) + L"\" child";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return 4;
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    FILE* out = _wfopen(argv[2], L"w");
    if (!out)
        return 5;
    std::fprintf(out, "%lu\n", started.dwProcessId);
    std::fclose(out);
    if (std::wcscmp(argv[1], L"waiting") == 0)
        ::Sleep(30000);
    return 0;
}
