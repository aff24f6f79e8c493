// What a skinned control tells a screen reader, which asks from its own process: the control's
// name, and for a list the names of its entries, where they are and which one is selected. The
// skinned controls draw texts that their windows do not hold, so the system's own accessible
// object of such a window knows none of them.
#pragma once
#include "afx/wnd.h"

class AccessibleTextSource {
public:
    // The control's own name; false keeps the system's.
    virtual bool GetAccessibleName(CString& strName) const = 0;
    // What the control is (ROLE_SYSTEM_...): the system's object knows only the window's class.
    virtual long GetAccessibleRole() const = 0;
    // Entries of a list: their count, or -1 when the control has none of its own (then the
    // system's object answers for children).
    virtual int GetAccessibleItemCount() const { return -1; }
    virtual CString GetAccessibleItemName(int /*nItem*/) const { return CString(); }
    // The entry's rectangle in the control's client coordinates; false when it has none.
    virtual bool GetAccessibleItemRect(int /*nItem*/, RECT& /*rc*/) const { return false; }
    virtual int GetAccessibleSelection() const { return -1; }  // -1: nothing selected

protected:
    ~AccessibleTextSource() = default;
};

// The answer to WM_GETOBJECT, handled by a control that is an AccessibleTextSource: for the client
// area, an accessible object of ours through LresultFromObject, which asks the control afresh at
// every call (and fails once the control is gone); everything it does not tell comes from the
// system's object. Any other object, or none made, goes to the control's default processing.
LRESULT AnswerGetObject(CWnd& control, WPARAM wParam, LPARAM lParam);
