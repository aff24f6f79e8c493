// Text as the player reads and types it ("user text"): the system's ANSI code page on Windows,
// UTF-8 elsewhere. Map titles are bytes of the Windows ANSI code page (Windows-1252 outside
// Windows); file names are the file system's own.
#pragma once
#include <string>
#include <vector>

std::string UserTextOfAnsi(const std::string& ansi);
std::string UserTextOfFileName(const std::string& name);
std::string Utf8OfUserText(const std::string& text);
// The file names that show as the text: on Windows the text itself; elsewhere the text when it is
// UTF-8, and the Windows-1252 bytes of its characters when they are not UTF-8 themselves.
std::vector<std::string> FileNamesOfUserText(const std::string& text);
