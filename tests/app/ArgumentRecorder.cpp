// Not a test: a stand-in editor for the tests. Writes its arguments after the first, one a line,
// into the file named by the first, so a test can see exactly what an editor would get.
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    for (int i = 2; i < argc; ++i) {
        std::fputs(argv[i], out);
        std::fputc('\n', out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
