// A stand-in command for the tests of external commands: writes every
// argument it was started with, its own path first, each ended by a zero
// byte, to the file that ZERN_ARGV_FILE names, and its environment, each
// variable ended by a zero byte, to that file's name with ".environment"
// added; then exits with 0. Started without ZERN_ARGV_FILE (a program given
// an environment of its own), it writes beside itself: its own path with
// ".argv" added.
#include <cstdio>
#include <cstdlib>
#include <string>

extern char **environ;

namespace {

bool writeAll(const std::string &path, char *const *strings, int count)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    for (int i = 0; count < 0 ? strings[i] != nullptr : i < count; ++i) {
        std::fputs(strings[i], file);
        std::fputc('\0', file);
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const char *given = std::getenv("ZERN_ARGV_FILE");
    const std::string path = given ? std::string(given) : std::string(argv[0]) + ".argv";
    if (!writeAll(path + ".environment", environ, -1))
        return 3;
    // The arguments come last, and whole: once their file is there,
    // everything is.
    const std::string part = path + ".part";
    return writeAll(part, argv, argc) && std::rename(part.c_str(), path.c_str()) == 0 ? 0 : 4;
}
