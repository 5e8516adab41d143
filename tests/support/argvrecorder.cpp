// A stand-in command for the tests of external commands: writes every
// argument it was started with, its own path first, each ended by a zero
// byte, to the file that ZERN_ARGV_FILE names, and exits with 0.
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const char *path = std::getenv("ZERN_ARGV_FILE");
    if (!path)
        return 2;
    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return 3;
    for (int i = 0; i < argc; ++i) {
        std::fputs(argv[i], file);
        std::fputc('\0', file);
    }
    return std::fclose(file) == 0 ? 0 : 4;
}
