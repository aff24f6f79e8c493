// Putting a line of text on the clipboard, for the player to paste into a chat.
#pragma once
#include <windows.h>

#include <string>

// Replaces the clipboard's contents with the text (CF_TEXT, the ANSI code page). False, with the
// reason in GetLastError(), when the clipboard could not be opened or taken.
bool PutTextOnClipboard(HWND hOwner, const std::string& text);
