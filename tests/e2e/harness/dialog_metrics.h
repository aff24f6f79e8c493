// What the dialog manager makes of the main dialog's template: dialog units in pixels and the
// dialog font. Measured on a hidden dialog of our own with the same font and size.
#pragma once
#include <windows.h>
#include <string>

#include "tests/e2e/harness/dialog_template.h"
#include "tests/support/pixel_capture.h"

namespace e2e {

class DialogMetrics {
public:
    DialogMetrics();
    ~DialogMetrics();
    DialogMetrics(const DialogMetrics&) = delete;
    DialogMetrics& operator=(const DialogMetrics&) = delete;

    bool Valid() const { return m_hDialog != nullptr; }
    RECT ToPixels(DialogUnitsRect place) const;
    HFONT Font() const;

private:
    HWND m_hDialog = nullptr;
};

// A line of the skin's text: green on near-black character cells at (x, y).
struct SkinTextLine {
    int x, y;
    std::string text;
};

// The pixels the skin draws for these lines on a black area of that size, in the dialog font.
Image RenderSkinText(int width, int height, HFONT font, const std::vector<SkinTextLine>& lines);

constexpr COLORREF kSkinText = RGB(10, 255, 10);
constexpr COLORREF kSkinTextBackground = RGB(4, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace e2e
