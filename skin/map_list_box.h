// CMapListBox: the owner-drawn list of maps. It keeps its texts in its own array, indexed like
// its items, and shows neither selection nor focus. Typed characters select the row that
// begins with them (the control itself finds nothing: it holds no strings).
#pragma once
#include "afx/controls.h"
#include "skin/accessible_texts.h"
#include "skin/type_to_find.h"
#include "skin/window_dpi.h"

class CMapListBox : public CListBox, public AccessibleTextSource {
public:
    // Every row's height at 96 DPI. The control is measured before it is bound, so the owner puts
    // the height in force with SetDpi right after binding.
    static constexpr UINT nRowHeight = 18;
    // The rows' height at nDpi: nRowHeight scaled, so that the rows grow with the font.
    static UINT RowHeightAt(UINT nDpi);

    CMapListBox();
    ~CMapListBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // The rows take their height at nDpi and the list is redrawn.
    void SetDpi(UINT nDpi);

    // What a screen reader hears: the list's own name is the system's; entries are named by
    // their texts, and the selection is the selected entry.
    bool GetAccessibleName(CString& strName) const override;
    long GetAccessibleRole() const override;
    int GetAccessibleItemCount() const override;
    CString GetAccessibleItemName(int nItem) const override;
    bool GetAccessibleItemRect(int nItem, RECT& rc) const override;
    int GetAccessibleSelection() const override;

    CStringArray* m_pTexts;  // owned; the owner adds item i's text at index i

protected:
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    // A printable character moves the selection and tells the owner, as a click does.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    TypeToFind m_finder;
    UINT m_nDpi = kSkinDpi;
};
