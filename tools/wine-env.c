/* Runs a Windows program with extra environment variables, under wine: wine leaves every QT_* variable of the Unix
 * environment out of a Windows program's, and the tests need QT_QPA_PLATFORM and friends (tools/wine-run).
 *
 *   wine wine-env.exe NAME=VALUE... -- PROGRAM [ARG...]      exits with PROGRAM's status
 *
 * A PROGRAM given as a Unix path (/...) is taken on drive Z:, which is / in a wine prefix. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* Appends one argument quoted the way CommandLineToArgvW and the C runtime read it back. */
static void appendArgument(wchar_t *line, const wchar_t *arg)
{
    size_t n = wcslen(line);
    int quote = *arg == 0 || wcspbrk(arg, L" \t\n\v\"") != NULL;
    if (n > 0)
        line[n++] = L' ';
    if (quote)
        line[n++] = L'"';
    for (const wchar_t *p = arg;; ++p) {
        size_t slashes = 0;
        while (*p == L'\\') {
            ++p;
            ++slashes;
        }
        if (*p == 0) {
            /* Backslashes before the closing quote are doubled so they stay backslashes. */
            for (size_t i = 0; i < (quote ? slashes * 2 : slashes); ++i)
                line[n++] = L'\\';
            break;
        }
        if (*p == L'"') {
            for (size_t i = 0; i < slashes * 2 + 1; ++i)
                line[n++] = L'\\';
        } else {
            for (size_t i = 0; i < slashes; ++i)
                line[n++] = L'\\';
        }
        line[n++] = *p;
    }
    if (quote)
        line[n++] = L'"';
    line[n] = 0;
}

int wmain(int argc, wchar_t **argv)
{
    int i = 1;
    for (; i < argc && wcscmp(argv[i], L"--") != 0; ++i) {
        wchar_t *eq = wcschr(argv[i], L'=');
        if (eq == NULL) {
            fwprintf(stderr, L"wine-env: not NAME=VALUE: %ls\n", argv[i]);
            return 125;
        }
        *eq = 0;
        SetEnvironmentVariableW(argv[i], eq + 1);
    }
    if (i + 1 >= argc) {
        fwprintf(stderr, L"wine-env: usage: wine-env.exe NAME=VALUE... -- PROGRAM [ARG...]\n");
        return 125;
    }
    ++i;
    size_t size = 16;
    for (int k = i; k < argc; ++k)
        size += wcslen(argv[k]) * 2 + 8;
    wchar_t *program = malloc((wcslen(argv[i]) + 3) * sizeof(wchar_t));
    wchar_t *line = malloc(size * sizeof(wchar_t));
    if (program == NULL || line == NULL)
        return 125;
    if (argv[i][0] == L'/') {
        wcscpy(program, L"Z:");
        wcscat(program, argv[i]);
        for (wchar_t *p = program; *p; ++p)
            if (*p == L'/')
                *p = L'\\';
    } else {
        wcscpy(program, argv[i]);
    }
    line[0] = 0;
    appendArgument(line, program);
    for (int k = i + 1; k < argc; ++k)
        appendArgument(line, argv[k]);

    STARTUPINFOW startup;
    PROCESS_INFORMATION process;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    /* Under load wine now and then fails a start with ERROR_INTERNAL_ERROR (1359) that the next try does not
       meet; any other error is the program's own and is told at once. */
    BOOL started = FALSE;
    DWORD error = 0;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        /* No application name: the line's first word is then looked for as a command line's is (the program's
           folder, the current one, the system's, PATH), so a program named alone, hh.exe say, starts too. */
        started = CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process);
        if (started)
            break;
        error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR)
            break;
        Sleep(200);
    }
    if (!started) {
        fwprintf(stderr, L"wine-env: cannot start %ls (error %lu)\n", program, error);
        return 127;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    return (int)status;
}
