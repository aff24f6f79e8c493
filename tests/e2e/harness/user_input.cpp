// Real input through the system's input queue (SendInput).
#include "tests/e2e/harness/user_input.h"

#include "tests/e2e/harness/wait.h"

namespace e2e {
namespace {

// Absolute positions run from 0 to 65535 over the screen; rounded up so they map back exactly.
LONG Normalised(LONG pixel, int screenSize) {
    // On a screen 1920 wide, pixel 1 gives 35, which maps back to 35 * 1920 / 65536 = 1.03, pixel
    // 1; rounded down, 34 would map to pixel 0. The product is taken in 64 bits because it passes
    // a LONG from pixel 32768 on.
    return static_cast<LONG>((static_cast<LONGLONG>(pixel) * 65536 + screenSize - 1) / screenSize);
}

// With buttonFlags 0 this is a plain move.
void SendMouse(DWORD buttonFlags, POINT screen) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(screen.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
    SendInput(1, &input, sizeof input);
}

void SendKey(WORD virtualKey, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

}  // namespace

// The system may refuse a foreground request, so it is repeated at each poll until the window is
// in front or 5 seconds have passed.
bool BringToFront(HWND hwnd) {
    return WaitUntil(
        [&] {
            if (GetForegroundWindow() == hwnd) return true;
            SetForegroundWindow(hwnd);
            return false;
        },
        5000);
}

// Running out of time is not reported; the button events that follow carry the position
// themselves.
void MoveMouse(POINT screen) {
    SendMouse(0, screen);
    WaitUntil(
        [&] {
            POINT now = {};
            GetCursorPos(&now);
            return now.x == screen.x && now.y == screen.y;
        },
        2000);
}

void LeftButton(bool down, POINT screen) {
    SendMouse(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, screen);
}

void Click(POINT screen) {
    MoveMouse(screen);
    LeftButton(true, screen);
    LeftButton(false, screen);
}

// The second move finds the pointer in place already, so the clicks follow closely enough to count
// as a double click.
void DoubleClick(POINT screen) {
    Click(screen);
    Click(screen);
}

void PressKey(WORD virtualKey) {
    SendKey(virtualKey, true);
    SendKey(virtualKey, false);
}

void PressKeyWith(WORD modifier, WORD virtualKey) {
    SendKey(modifier, true);
    PressKey(virtualKey);
    // Released last; a modifier left down would change all later input.
    SendKey(modifier, false);
}

}  // namespace e2e
