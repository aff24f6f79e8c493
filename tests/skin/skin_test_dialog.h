// A dialog with one of each skinned control, bound the way the main dialog binds them before it
// is first shown, then shown on the display so that the controls really draw.
#pragma once
#include "skin/custom_bitmap_button.h"
#include "skin/map_list_box.h"
#include "skin/text_label.h"

class SkinTestDialog : public CWnd {
public:
    SkinTestDialog() = default;
    ~SkinTestDialog() override;

    // Creates the dialog, loads the buttons' base bitmaps, binds the lists and the label, and
    // puts the lists' row height in force. False when the dialog cannot be made.
    bool Open();
    // Handles every pending message and paints whatever needs it.
    void Pump();
    // A child's rectangle in the dialog's client coordinates.
    RECT ChildRect(const CWnd& child) const;

    CCustomBitmapButton m_btnOK;
    CCustomBitmapButton m_btnCancel;
    CCustomBitmapButton m_btnFoc;
    CCustomBitmapButton m_btnNope;
    CMapListBox m_listMaps;
    CMapListBox m_listEmpty;
    CTextLabel m_lblSelected;

    RECT m_rcOKTemplate = {};  // where the template put the OK button
    RECT m_rcNopeTemplate = {};
    int m_nClicksSeenByOnCommand = 0;  // BN_CLICKED of the OK button
    int m_nClicksSeenByMessageMap = 0;
    int m_nDoubleClicksSeenByMessageMap = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOkClicked();
    void OnOkDoubleClicked();

    DECLARE_MESSAGE_MAP()
};
