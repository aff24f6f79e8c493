// Switches a list's redrawing off for the length of a fill, then on again with one full repaint.
#pragma once
#include "afx/wnd.h"

// Adding rows one by one to a visible owner-drawn list redraws it (and its scroll bar) at every
// row; with redrawing off the fill costs about what the scan costs.
class CListRedrawPause {
public:
    explicit CListRedrawPause(CWnd& rList) : m_rList(rList) { m_rList.SetRedraw(FALSE); }
    ~CListRedrawPause() {
        m_rList.SetRedraw(TRUE);
        m_rList.Invalidate();
    }
    CListRedrawPause(const CListRedrawPause&) = delete;
    CListRedrawPause& operator=(const CListRedrawPause&) = delete;

private:
    CWnd& m_rList;
};
