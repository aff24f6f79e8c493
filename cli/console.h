// Where the program's text goes: stdout for results, stderr for messages and progress. On a
// Windows console text is written as the console shows it (wide characters); elsewhere as bytes.
#pragma once
#include <optional>
#include <string>

enum class Stream { Out, Err };

// Text in the user's code page (see text_codec.h).
void WriteText(Stream stream, const std::string& text);
// UTF-8 text (JSON).
void WriteUtf8(Stream stream, const std::string& utf8);

bool IsTerminal(Stream stream);
bool StdinIsTerminal();
// Whether stdout goes into a pipe (another program reads it).
bool StdoutIsPipe();
// One line typed on the terminal, without its line end; nothing at the end of input.
std::optional<std::string> ReadLineFromTerminal();
