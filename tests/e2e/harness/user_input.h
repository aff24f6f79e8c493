// Real input: the mouse and the keyboard as the player uses them (SetCursorPos, SendInput).
#pragma once
#include <windows.h>

namespace e2e {

// Makes the window the foreground window and waits until it is.
bool BringToFront(HWND hwnd);

// Every mouse event carries its own position: a late pointer update from the X server can then
// never send a click somewhere else.
void MoveMouse(POINT screen);
void LeftButton(bool down, POINT screen);
void Click(POINT screen);
void DoubleClick(POINT screen);

void PressKey(WORD virtualKey);
// Presses virtualKey while modifier (VK_MENU, VK_CONTROL, VK_SHIFT) is held.
void PressKeyWith(WORD modifier, WORD virtualKey);

}  // namespace e2e
