// ScreenDC: the screen's device context for one scope, for the display's capabilities.
#pragma once
#include <windows.h>

class ScreenDC {
public:
    ScreenDC() : m_hDC(GetDC(nullptr)) {}
    ~ScreenDC() {
        if (m_hDC != nullptr) ReleaseDC(nullptr, m_hDC);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;

    operator HDC() const { return m_hDC; }
    int GetDeviceCaps(int nIndex) const { return m_hDC != nullptr ? ::GetDeviceCaps(m_hDC, nIndex) : 0; }

private:
    HDC m_hDC;
};
