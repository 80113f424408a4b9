// Not a test: a stand-in editor for the tests. Writes its arguments after the first, one a line,
// into the file named by the first, so a test can see exactly what an editor would get. On Windows
// the arguments are taken as the system's wide characters and written in UTF-8: the narrow ones
// of main would hold only what the ANSI code page can.
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

namespace {

std::string Utf8(const wchar_t *text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(length > 0 ? length - 1 : 0, '\0');
    if (length > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace
#endif

int main(int argc, char *argv[])
{
#ifdef _WIN32
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide || count < 2)
        return 2;
    std::FILE *out = _wfopen(wide[1], L"wb");
    std::vector<std::string> arguments;
    for (int i = 2; i < count; ++i)
        arguments.push_back(Utf8(wide[i]));
    LocalFree(wide);
    (void)argc;
    (void)argv;
#else
    if (argc < 2)
        return 2;
    std::FILE *out = std::fopen(argv[1], "wb");
    const std::vector<std::string> arguments(argv + 2, argv + argc);
#endif
    if (!out)
        return 1;
    for (const std::string &argument : arguments) {
        std::fputs(argument.c_str(), out);
        std::fputc('\n', out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
