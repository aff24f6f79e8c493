// In-memory dialog templates (DLGTEMPLATE followed by its controls, each DWORD aligned).
#include "tests/e2e/harness/dialog_template.h"

namespace e2e {

// Lays a dialog template out as a growing array of 16-bit words, in the order the dialog manager
// parses it. The constructor writes the header, and each AddControl appends one item and raises
// the count kept in that header. MainDialogShape uses both to give the main dialog's form, and Get
// hands out the finished memory.
DialogTemplateBuilder::DialogTemplateBuilder(const std::wstring& caption, DWORD style, DWORD exStyle,
                                             DialogUnitsRect frame, const std::wstring& fontFace,
                                             WORD pointSize) {
    AppendDword(style | DS_SETFONT);
    AppendDword(exStyle);
    // An index, not a pointer, because later appends may reallocate the vector.
    m_countIndex = m_words.size();
    AppendWord(0);  // control count, raised by AddControl
    AppendWord(frame.x);
    AppendWord(frame.y);
    AppendWord(frame.cx);
    AppendWord(frame.cy);
    AppendWord(0);  // no menu
    AppendWord(0);  // the dialog class
    AppendText(caption);
    AppendWord(pointSize);
    AppendText(fontFace);
}

void DialogTemplateBuilder::AddControl(WORD classAtom, WORD id, const std::wstring& text, DWORD style,
                                       DWORD exStyle, DialogUnitsRect place) {
    // Items must start on a DWORD boundary. With an empty caption and "MS Sans Serif" the header
    // takes 27 words, so one zero word is added.
    AlignToDword();
    AppendDword(style);
    AppendDword(exStyle);
    AppendWord(place.x);
    AppendWord(place.y);
    AppendWord(place.cx);
    AppendWord(place.cy);
    AppendWord(id);
    // Announces that the next word is a class atom, not the start of a class name.
    AppendWord(0xFFFF);
    AppendWord(classAtom);
    AppendText(text);
    AppendWord(0);  // no creation data
    ++m_words[m_countIndex];
}

// Points into the vector: valid only while the builder lives and nothing more is added.
const DLGTEMPLATE* DialogTemplateBuilder::Get() const {
    return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
}

void DialogTemplateBuilder::AlignToDword() {
    if (m_words.size() % 2) m_words.push_back(0);
}

void DialogTemplateBuilder::AppendWord(WORD value) { m_words.push_back(value); }

void DialogTemplateBuilder::AppendDword(DWORD value) {
    AppendWord(LOWORD(value));
    AppendWord(HIWORD(value));
}

void DialogTemplateBuilder::AppendText(const std::wstring& text) {
    for (wchar_t c : text) m_words.push_back(static_cast<WORD>(c));
    m_words.push_back(0);
}

DialogTemplateBuilder MainDialogShape(const std::wstring& caption, bool withMapList) {
    DialogTemplateBuilder shape(caption, kMainDialogStyle, WS_EX_APPWINDOW, kMainDialogFrame,
                                L"MS Sans Serif", 8);
    if (withMapList) shape.AddControl(0x0083, 1000, L"", kMapListStyle, WS_EX_STATICEDGE, kMapListPlace);
    return shape;
}

}  // namespace e2e
