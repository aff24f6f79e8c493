// CCustomBitmapButton: a push button that shows the bitmap named after its caption and its look
// (caption + U, D, F or X), through a surface kept for the look it drew last, scaled to the DPI
// its owner gives it.
#pragma once
#include "afx/controls.h"
#include "skin/window_dpi.h"

class CDibSurface;

class CCustomBitmapButton : public CBitmapButton {
public:
    // The looks, in the order of the letters that end their bitmaps' names: "UDFX".
    enum ButtonState { Up, Down, Focused, Disabled };

    CCustomBitmapButton();
    ~CCustomBitmapButton() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The look for an item state: the first of Down, Focused, Disabled whose state bit is set and
    // whose base bitmap was loaded; Up otherwise.
    ButtonState ChooseLook(UINT nItemState) const;
    // Draws the bitmaps at nDpi from the next draw on, and takes their scaled size then.
    void SetDpi(UINT nDpi);

    CDibSurface* m_pSurface;  // owned; made for m_nLastState at m_nDpi
    int m_nLastState;         // a ButtonState
    UINT m_nDpi;              // kSkinDpi until the owner says otherwise

protected:
    void OnClicked();  // consumes the reflected click; the owner acts in OnCommand
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnNcHitTest(CPoint point);

private:
    void MoveToSurfaceSize();

    DECLARE_DYNAMIC(CCustomBitmapButton)
    DECLARE_MESSAGE_MAP()
};
