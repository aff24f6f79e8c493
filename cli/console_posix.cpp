// The program's streams outside Windows: bytes through stdio, terminals told by isatty.
#include "cli/console.h"

#include <cstdio>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FILE* FileOf(Stream stream) { return stream == Stream::Out ? stdout : stderr; }

}  // namespace

void WriteText(Stream stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), FileOf(stream));
}

void WriteUtf8(Stream stream, const std::string& utf8) { WriteText(stream, utf8); }

bool IsTerminal(Stream stream) { return isatty(stream == Stream::Out ? 1 : 2) == 1; }

bool StdinIsTerminal() { return isatty(0) == 1; }

bool StdoutIsPipe() {
    struct stat status;
    return fstat(1, &status) == 0 && S_ISFIFO(status.st_mode);
}

std::optional<std::string> ReadLineFromTerminal() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
}
