// Prints the Windows clipboard's text as UTF-8, with the argument "empty" empties the clipboard, and with "set" puts
// the UTF-8 text it reads from its input there. The Windows lab reads a message box through it: the box copies its
// title and text on Ctrl+C, and an X screen shows them only as pixels; and it pastes text a keyboard of xdotool's
// would not type through wine whole.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv)
{
    if (!OpenClipboard(NULL))
        return 2;
    if (argc > 1 && strcmp(argv[1], "empty") == 0) {
        const BOOL emptied = EmptyClipboard();
        CloseClipboard();
        return emptied ? 0 : 3;
    }
    if (argc > 1 && strcmp(argv[1], "set") == 0) {
        static char input[65536];
        _setmode(_fileno(stdin), _O_BINARY);
        const size_t length = fread(input, 1, sizeof input - 1, stdin);
        input[length] = 0;
        const int units = MultiByteToWideChar(CP_UTF8, 0, input, -1, NULL, 0);
        HGLOBAL memory = units > 0 ? GlobalAlloc(GMEM_MOVEABLE, (size_t)units * sizeof(wchar_t)) : NULL;
        wchar_t* wide = memory ? (wchar_t*)GlobalLock(memory) : NULL;
        if (!wide) {
            CloseClipboard();
            return 6;
        }
        MultiByteToWideChar(CP_UTF8, 0, input, -1, wide, units);
        GlobalUnlock(memory);
        const BOOL set = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != NULL;
        CloseClipboard();
        return set ? 0 : 7;
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* text = data ? (const wchar_t*)GlobalLock(data) : NULL;
    if (!text) {
        CloseClipboard();
        return 4;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char* utf8 = size > 0 ? malloc(size) : NULL;
    if (utf8)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, size, NULL, NULL);
    GlobalUnlock(data);
    CloseClipboard();
    if (!utf8)
        return 5;
    // Byte for byte: the text's own CR LF must reach the lab as they are.
    _setmode(_fileno(stdout), _O_BINARY);
    fwrite(utf8, 1, (size_t)size - 1, stdout);
    free(utf8);
    return 0;
}
