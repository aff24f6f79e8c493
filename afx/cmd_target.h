// Message maps: tables of handlers chained to the base class's table, and the class that owns one.
#pragma once
#include <cstring>
#include "afx/object.h"

class CCmdTarget;
class CWnd;
class CDC;
struct CPoint;

typedef void (CCmdTarget::*AFX_PMSG)();

// How the dispatcher calls an entry's handler.
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv,      // void ()                       commands, notifications, reflected notifications
    AfxSig_vwl,     // void (UINT, LPARAM)           WM_SYSCOMMAND
    AfxSig_hv,      // HCURSOR ()                    WM_QUERYDRAGICON
    AfxSig_is,      // int (LPCREATESTRUCT)          WM_CREATE
    AfxSig_hDWw,    // HBRUSH (CDC*, CWnd*, UINT)    every WM_CTLCOLOR* message
    AfxSig_vwp,     // void (UINT, CPoint)           mouse button messages
    AfxSig_lp,      // LRESULT (CPoint)              WM_NCHITTEST
    AfxSig_vPAINT,  // void ()                       WM_PAINT
    AfxSig_vwww,    // void (UINT, UINT, UINT)       WM_CHAR: character, repeat count, flags
    AfxSig_vD,      // void (HDROP)                  WM_DROPFILES
    AfxSig_lwl,     // LRESULT (WPARAM, LPARAM)      any message, as it came (ON_MESSAGE)
};

// Reflected messages are looked up in the control's own map under this offset.
const UINT WM_REFLECT_BASE = 0xBC00;
// Map entry key that stands for every WM_CTLCOLOR* message (WM_CTLCOLORMSGBOX .. WM_CTLCOLORSTATIC).
const UINT AFX_WM_CTLCOLOR = 0x0019;

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message; WM_COMMAND for commands; WM_REFLECT_BASE + WM_COMMAND reflected
    UINT nCode;     // notification code (commands)
    UINT nID;       // first command or control id (commands)
    UINT nLastID;   // last id of the range
    UINT nSig;      // AfxSig
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// First entry in pMap or its bases for a window message, or for a command (nMessage WM_COMMAND or
// its reflected form) with that notification code and id.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Looks for a command handler (WM_COMMAND entries) in this object's map chain and calls it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const AFX_MSGMAP* GetThisMessageMap();    \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
        using ThisClass [[maybe_unused]] = theClass;                                    \
        using TheBaseClass = baseClass;                                                 \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                   \
        { 0, 0, 0, 0, AfxSig_end, nullptr } };                             \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, entries }; \
        return &messageMap;                                                 \
    }
// clang-format on

// A handler kept in the generic form of an entry (AfxBitCast<AFX_PMSG>), and taken back in the
// type it was stored from, the one its entry's signature names (AfxBitCast<that type>). A copy of
// the bits, so no cast between function types.
template <class To, class From>
inline To AfxBitCast(From from) {
    static_assert(sizeof(To) == sizeof(From), "member function pointers of one size");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// The handler's type is checked against the signature, then stored in the generic form.
#define AFX_MSG_HANDLER(type, fn) AfxBitCast<AFX_PMSG>(static_cast<type>(fn))

// clang-format off
#define ON_COMMAND(id, fn) \
    { WM_COMMAND, 0, (UINT)(id), (UINT)(id), AfxSig_vv, AFX_MSG_HANDLER(void (CCmdTarget::*)(), &ThisClass::fn) },
#define ON_CONTROL(code, id, fn) \
    { WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), AfxSig_vv, AFX_MSG_HANDLER(void (CCmdTarget::*)(), &ThisClass::fn) },
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_CONTROL_REFLECT(code, fn) \
    { WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, AfxSig_vv, AFX_MSG_HANDLER(void (CCmdTarget::*)(), &ThisClass::fn) },

#define ON_WM_PAINT() \
    { WM_PAINT, 0, 0, 0, AfxSig_vPAINT, AFX_MSG_HANDLER(void (CWnd::*)(), &ThisClass::OnPaint) },
#define ON_WM_SYSCOMMAND() \
    { WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwl, AFX_MSG_HANDLER(void (CWnd::*)(UINT, LPARAM), &ThisClass::OnSysCommand) },
#define ON_WM_QUERYDRAGICON() \
    { WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hv, AFX_MSG_HANDLER(HCURSOR (CWnd::*)(), &ThisClass::OnQueryDragIcon) },
#define ON_WM_CREATE() \
    { WM_CREATE, 0, 0, 0, AfxSig_is, AFX_MSG_HANDLER(int (CWnd::*)(LPCREATESTRUCT), &ThisClass::OnCreate) },
#define ON_WM_CTLCOLOR() \
    { AFX_WM_CTLCOLOR, 0, 0, 0, AfxSig_hDWw, AFX_MSG_HANDLER(HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor) },
#define ON_WM_LBUTTONDOWN() \
    { WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_MSG_HANDLER(void (CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonDown) },
#define ON_WM_NCHITTEST() \
    { WM_NCHITTEST, 0, 0, 0, AfxSig_lp, AFX_MSG_HANDLER(LRESULT (CWnd::*)(CPoint), &ThisClass::OnNcHitTest) },
#define ON_WM_CHAR() \
    { WM_CHAR, 0, 0, 0, AfxSig_vwww, AFX_MSG_HANDLER(void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnChar) },
// A message that has no cracker of its own: the handler gets wParam and lParam and gives the result.
#define ON_MESSAGE(message, fn) \
    { (UINT)(message), 0, 0, 0, AfxSig_lwl, AFX_MSG_HANDLER(LRESULT (CWnd::*)(WPARAM, LPARAM), &ThisClass::fn) },
#define ON_WM_DROPFILES() \
    { WM_DROPFILES, 0, 0, 0, AfxSig_vD, AFX_MSG_HANDLER(void (CWnd::*)(HDROP), &ThisClass::OnDropFiles) },
// clang-format on
