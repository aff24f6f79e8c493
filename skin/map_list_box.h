// CMapListBox: the owner-drawn list of maps. It keeps its texts in its own array, indexed like
// its items, and shows neither selection nor focus. Typed characters select the row that
// begins with them (the control itself finds nothing: it holds no strings).
#pragma once
#include "afx/controls.h"
#include "skin/type_to_find.h"

class CMapListBox : public CListBox {
public:
    // Every row's height. The control is measured before it is bound, so the owner puts it in
    // force with SetItemHeight(0, CMapListBox::nRowHeight) right after binding.
    static constexpr UINT nRowHeight = 18;

    CMapListBox();
    ~CMapListBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    CStringArray* m_pTexts;  // owned; the owner adds item i's text at index i

protected:
    // A printable character moves the selection and tells the owner, as a click does.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    TypeToFind m_finder;
};
