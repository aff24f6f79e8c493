// The program's streams outside Windows: bytes through stdio, terminals told by isatty.
#include "cli/console.h"

#include <cstdio>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/text_codec.h"

namespace {

// Output goes through stdio as bytes, and typed lines come from std::cin. Only WriteText converts
// its text; the carriage return must go out raw, since ShownText would escape it and the line
// would not rewrite itself.
FILE* FileOf(Stream stream) { return stream == Stream::Out ? stdout : stderr; }

void WriteBytes(Stream stream, const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), FileOf(stream));
}

}  // namespace

void WriteText(Stream stream, const std::string& text) { WriteBytes(stream, ShownText(text)); }

void WriteUtf8(Stream stream, const std::string& utf8) { WriteBytes(stream, utf8); }

void ReturnToLineStart(Stream stream) { WriteBytes(stream, "\r"); }

bool IsTerminal(Stream stream) { return isatty(stream == Stream::Out ? 1 : 2) == 1; }

bool StdinIsTerminal() { return isatty(0) == 1; }

bool StdoutIsPipe() {
    struct stat status;
    // If fstat fails, status is not filled in; the && keeps it from being read.
    return fstat(1, &status) == 0 && S_ISFIFO(status.st_mode);
}

std::optional<std::string> ReadLineFromTerminal() {
    std::string line;
    // A last line without a line end is still returned; only a read that gets no characters counts
    // as the end.
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
}
