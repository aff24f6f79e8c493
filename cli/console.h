// Where the program's text goes: stdout for results, stderr for messages and progress. On a
// Windows console text is written as the console shows it (wide characters); elsewhere as bytes.
#pragma once
#include <optional>
#include <string>

enum class Stream { Out, Err };

// Every text the program writes goes through here: converted to the user's text and with its
// control characters shown escaped (ShownText, text_codec.h).
void WriteText(Stream stream, const std::string& text);
// UTF-8 text made by the JSON writer, which escapes control characters itself.
void WriteUtf8(Stream stream, const std::string& utf8);
// A carriage return, with which a progress line rewrites itself.
void ReturnToLineStart(Stream stream);

bool IsTerminal(Stream stream);
bool StdinIsTerminal();
// Whether stdout goes into a pipe (another program reads it).
bool StdoutIsPipe();
// One line typed on the terminal, without its line end; nothing at the end of input.
std::optional<std::string> ReadLineFromTerminal();
