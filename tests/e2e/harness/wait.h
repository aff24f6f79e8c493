// Polling with a deadline: the machine may be slow, so conditions are waited for, never times.
#pragma once
#include <windows.h>

namespace e2e {

constexpr DWORD kDefaultTimeoutMs = 20000;

// Calls condition() every pollMs milliseconds until it holds or timeoutMs have passed.
template <class Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = kDefaultTimeoutMs, DWORD pollMs = 15) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(pollMs);
    }
}

}  // namespace e2e
