// Dialog units, the dialog font and the skin's text as the program must show them.
#include "tests/e2e/harness/dialog_metrics.h"

namespace e2e {
namespace {

// Lets the dialog manager do the measuring: the constructor creates a dialog from MainDialogShape
// without controls, and unit conversion and font are then asked of that window. Check Valid()
// first, since both queries go to the window. RenderSkinText needs no dialog, only a font handle
// such as the one from Font().
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

DialogMetrics::DialogMetrics() {
    DialogTemplateBuilder shape = MainDialogShape(L"metrics", false);
    m_hDialog =
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), shape.Get(), nullptr, QuietDialogProc, 0);
    // The template's style has WS_VISIBLE, so the dialog manager shows the window on creation.
    if (m_hDialog) ShowWindow(m_hDialog, SW_HIDE);
}

DialogMetrics::~DialogMetrics() {
    if (m_hDialog) DestroyWindow(m_hDialog);
}

RECT DialogMetrics::ToPixels(DialogUnitsRect place) const {
    RECT rect = {place.x, place.y, place.x + place.cx, place.y + place.cy};
    MapDialogRect(m_hDialog, &rect);
    return rect;
}

// The dialog manager owns this font, so it must not outlive this object.
HFONT DialogMetrics::Font() const {
    return reinterpret_cast<HFONT>(SendMessageW(m_hDialog, WM_GETFONT, 0, 0));
}

Image RenderSkinText(int width, int height, HFONT font, const std::vector<SkinTextLine>& lines) {
    Canvas canvas(width, height, kBlack);
    HGDIOBJ oldFont = SelectObject(canvas.Dc(), font);
    SetBkColor(canvas.Dc(), kSkinTextBackground);
    SetTextColor(canvas.Dc(), kSkinText);
    for (const SkinTextLine& line : lines)
        ExtTextOutA(canvas.Dc(), line.x, line.y, ETO_OPAQUE, nullptr, line.text.c_str(),
                    static_cast<UINT>(line.text.size()), nullptr);
    SelectObject(canvas.Dc(), oldFont);
    return canvas.Pixels();
}

}  // namespace e2e
