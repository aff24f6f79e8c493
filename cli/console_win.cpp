// The program's streams on Windows: a console gets wide characters (WriteConsoleW), so that it
// shows every character of the text; a file or pipe gets the bytes.
#include "cli/console.h"

#include <windows.h>

#include <cstdio>
#include <iostream>

#include "cli/text_codec.h"
#include "cli/wide_text_win.h"

namespace {

// Each write asks anew whether its stream is a console. If so, the text is made wide with the
// caller's code page, which must match its encoding: CP_ACP for WriteText, CP_UTF8 for WriteUtf8.
// Otherwise the bytes go to stdio and the code page plays no part.
HANDLE HandleOf(Stream stream) {
    return GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so the call itself is the test and mode is
    // not used.
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != FALSE;
}

void Write(Stream stream, UINT codePage, const std::string& text) {
    FILE* file = stream == Stream::Out ? stdout : stderr;
    const HANDLE handle = HandleOf(stream);
    if (!IsConsole(handle)) {
        std::fwrite(text.data(), 1, text.size(), file);
        return;
    }
    // WriteConsoleW goes around stdio, so bytes still in its buffer must leave first or they would
    // appear after this text.
    std::fflush(file);
    const std::wstring wide = WideText(codePage, text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        // Long text goes in chunks: 40000 wide characters become 16384, 16384 and 7232 when each
        // call writes its chunk whole.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
        // Giving up when nothing was written keeps the loop from running forever.
        if (!WriteConsoleW(handle, wide.data() + done, chunk, &written, nullptr) || written == 0) return;
        done += written;
    }
}

}  // namespace

void WriteText(Stream stream, const std::string& text) { Write(stream, CP_ACP, ShownText(text)); }

void WriteUtf8(Stream stream, const std::string& utf8) { Write(stream, CP_UTF8, utf8); }

void ReturnToLineStart(Stream stream) { Write(stream, CP_ACP, "\r"); }

bool IsTerminal(Stream stream) { return IsConsole(HandleOf(stream)); }

bool StdinIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

bool StdoutIsPipe() { return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE; }

std::optional<std::string> ReadLineFromTerminal() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}
