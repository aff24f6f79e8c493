// Text as the player reads and types it ("user text"): the system's ANSI code page on Windows,
// UTF-8 elsewhere. The program's texts come as the map library has them: titles in the Windows
// ANSI code page (Windows-1252 outside Windows), file names as the file system spells them.
#pragma once
#include <string>

// The text in the user's form. Outside Windows a well-formed UTF-8 sequence stays as it is and
// every other byte is read as Windows-1252, so that a message holding a UTF-8 file name and a
// Windows-1252 title reads right, and text already converted is left as it is.
std::string UserText(const std::string& text);
// The same, with its control characters but line feed shown escaped ("\x1b"), so that
// text from files (titles, names) can never steer a terminal: what the program writes as text.
std::string ShownText(const std::string& text);
// User text as UTF-8 (JSON).
std::string Utf8OfUserText(const std::string& text);
