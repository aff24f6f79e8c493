// In-memory dialog templates: the baselines and the metrics helper build dialogs of the same
// size, styles and font as the program's main dialog without a resource script.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace e2e {

// Position and size in dialog units, as a template gives them.
struct DialogUnitsRect {
    short x, y, cx, cy;
};

class DialogTemplateBuilder {
public:
    // A DS_SETFONT template with the given caption, style, size and 8-point font face.
    DialogTemplateBuilder(const std::wstring& caption, DWORD style, DWORD exStyle, DialogUnitsRect frame,
                          const std::wstring& fontFace, WORD pointSize);

    // Adds a control of a predefined class given by its atom (0x0080 button, 0x0083 list box...).
    void AddControl(WORD classAtom, WORD id, const std::wstring& text, DWORD style, DWORD exStyle,
                    DialogUnitsRect place);

    const DLGTEMPLATE* Get() const;

private:
    void AlignToDword();
    void AppendWord(WORD value);
    void AppendDword(DWORD value);
    void AppendText(const std::wstring& text);

    std::vector<WORD> m_words;
    size_t m_countIndex;
};

// The main dialog's frame: template 102.
constexpr DialogUnitsRect kMainDialogFrame = {0, 0, 214, 239};
constexpr DWORD kMainDialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT;
constexpr DialogUnitsRect kMapListPlace = {30, 40, 155, 108};
constexpr DWORD kMapListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER;

// The main dialog's template without controls, or with only its map list.
DialogTemplateBuilder MainDialogShape(const std::wstring& caption, bool withMapList);

}  // namespace e2e
