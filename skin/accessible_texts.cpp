// The accessible object of a skinned control: our names, entries and selection, the system's
// object for the rest (role, state and place of the control itself, its parent).
#include "skin/accessible_texts.h"

#include <oleacc.h>

#include <string>

namespace {

// A text of the ANSI code page as a new BSTR; the caller frees it.
BSTR AllocAnsiText(const CString& strText) {
    // The explicit length keeps the terminator out of the count; SysAllocStringLen adds its own.
    const int nLength = strText.GetLength();
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, strText, nLength, nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(nWide));
    // An empty text has nWide 0 and still yields an allocated, empty BSTR, so null means only that
    // the allocation failed, which get_accName relies on.
    if (bstr != nullptr && nWide > 0) ::MultiByteToWideChar(CP_ACP, 0, strText, nLength, bstr, nWide);
    return bstr;
}

// A reference-counted COM object for one window. Calls that concern a child go mostly through
// Item, whose result decides who answers: S_OK means one of our entries, S_FALSE the system's
// object, and a failure is returned as it is. Child ids are 1-based and entry indexes 0-based, so
// each crossing between them adds or subtracts one.
class SkinAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to pStandard without an AddRef; the destructor gives it
    // back.
    SkinAccessible(HWND hWnd, IAccessible* pStandard) : m_hWnd(hWnd), m_pStandard(pStandard) {}
    SkinAccessible(const SkinAccessible&) = delete;
    SkinAccessible& operator=(const SkinAccessible&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        // All three interfaces share the one IAccessible pointer. IEnumVARIANT is refused, so a
        // client has to walk the entries by count and id.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *ppv = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }
    STDMETHODIMP_(ULONG) Release() override {
        // The new count is kept in a local because the member no longer exists after delete this.
        const LONG nRefs = ::InterlockedDecrement(&m_nRefs);
        if (nRefs == 0) delete this;
        return static_cast<ULONG>(nRefs);
    }

    // IDispatch: screen readers call the interface directly.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
        if (pctinfo == nullptr) return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override {
        return m_pStandard->get_accParent(ppdispParent);
    }
    STDMETHODIMP get_accChildCount(long* pcountChildren) override {
        const AccessibleTextSource* pSource = Source();
        if (pSource == nullptr) return CO_E_OBJNOTCONNECTED;
        if (pcountChildren == nullptr) return E_POINTER;
        const int nItems = pSource->GetAccessibleItemCount();
        // Only a negative count hands over to the system's object; 0 is an answer of our own, an
        // empty list.
        if (nItems < 0) return m_pStandard->get_accChildCount(pcountChildren);
        *pcountChildren = nItems;
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override {
        int nItem = 0;
        const HRESULT hr = Item(varChild, nItem);
        if (hr != S_OK) return hr == S_FALSE ? m_pStandard->get_accChild(varChild, ppdispChild) : hr;
        if (ppdispChild == nullptr) return E_POINTER;
        *ppdispChild = nullptr;  // an entry is a simple element of the list
        // S_FALSE with a null object tells the client that the child exists but has no object of
        // its own, so it keeps asking this one with the child's id.
        return S_FALSE;
    }
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override {
        if (pszName == nullptr) return E_POINTER;
        int nItem = 0;
        const HRESULT hr = Item(varChild, nItem);
        // S_FALSE counts as success for FAILED, so only real errors leave here, and the control
        // itself goes on to the name lookup below.
        if (FAILED(hr)) return hr;
        CString strName;
        if (hr == S_OK)
            strName = Source()->GetAccessibleItemName(nItem);
        else if (!Source()->GetAccessibleName(strName))
            return m_pStandard->get_accName(varChild, pszName);
        *pszName = AllocAnsiText(strName);
        return *pszName != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override {
        return ForEntryOrControl(varChild, pszValue, &IAccessible::get_accValue);
    }
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override {
        return ForEntryOrControl(varChild, pszDescription, &IAccessible::get_accDescription);
    }
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override {
        int nItem = 0;
        const HRESULT hr = Item(varChild, nItem);
        if (FAILED(hr)) return hr;
        // Unlike the state, the role of the control itself comes from the source, so only children
        // known to the system's object are passed on.
        if (hr == S_FALSE && varChild.lVal != CHILDID_SELF)
            return m_pStandard->get_accRole(varChild, pvarRole);
        if (pvarRole == nullptr) return E_POINTER;
        pvarRole->vt = VT_I4;
        pvarRole->lVal = hr == S_OK ? ROLE_SYSTEM_LISTITEM : Source()->GetAccessibleRole();
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override {
        int nItem = 0;
        const HRESULT hr = Item(varChild, nItem);
        if (hr != S_OK) return hr == S_FALSE ? m_pStandard->get_accState(varChild, pvarState) : hr;
        if (pvarState == nullptr) return E_POINTER;
        long nState = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        // The selected entry counts as focused only while the control has the keyboard focus.
        // GetFocus knows just the calling thread's windows, so this works when the call runs on
        // the control's own thread.
        if (nItem == Source()->GetAccessibleSelection()) {
            nState |= STATE_SYSTEM_SELECTED;
            if (::GetFocus() == m_hWnd) nState |= STATE_SYSTEM_FOCUSED;
        }
        // An entry with no rectangle, or with no overlap with the client area, is reported as
        // hidden, while a partly visible one is not. In a client area 100 high, an entry from 90
        // to 110 stays visible and one from 100 to 120 does not, as the bottom edge is exclusive.
        // The rectangle is fetched first, so IntersectRect never sees an unfilled one.
        RECT rcItem, rcClient, rcShown;
        ::GetClientRect(m_hWnd, &rcClient);
        if (!Source()->GetAccessibleItemRect(nItem, rcItem) || !::IntersectRect(&rcShown, &rcItem, &rcClient))
            nState |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        pvarState->vt = VT_I4;
        pvarState->lVal = nState;
        return S_OK;
    }
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override {
        return ForEntryOrControl(varChild, pszHelp, &IAccessible::get_accHelp);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override {
        return m_pStandard->get_accHelpTopic(pszHelpFile, varChild, pidTopic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override {
        return ForEntryOrControl(varChild, pszKeyboardShortcut, &IAccessible::get_accKeyboardShortcut);
    }
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override {
        const AccessibleTextSource* pSource = Source();
        if (pSource == nullptr) return CO_E_OBJNOTCONNECTED;
        // The list's focus is its selected entry, but only while the window has the keyboard
        // focus; otherwise the system's object tells where it is.
        if (pSource->GetAccessibleItemCount() < 0 || ::GetFocus() != m_hWnd)
            return m_pStandard->get_accFocus(pvarChild);
        return SelectedChild(pvarChild);
    }
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override {
        const AccessibleTextSource* pSource = Source();
        if (pSource == nullptr) return CO_E_OBJNOTCONNECTED;
        if (pSource->GetAccessibleItemCount() < 0) return m_pStandard->get_accSelection(pvarChildren);
        return SelectedChild(pvarChildren);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override {
        return ForEntryOrControl(varChild, pszDefaultAction, &IAccessible::get_accDefaultAction);
    }
    STDMETHODIMP accSelect(long flagsSelect, VARIANT varChild) override {
        int nItem = 0;
        const HRESULT hr = Item(varChild, nItem);
        if (hr != S_OK) return hr == S_FALSE ? m_pStandard->accSelect(flagsSelect, varChild) : hr;
        return E_NOTIMPL;  // entries are chosen by the user, as clicks choose them
    }
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                             VARIANT varChild) override {
        int nItem = 0;
        const HRESULT hr = Item(varChild, nItem);
        if (hr != S_OK)
            return hr == S_FALSE ? m_pStandard->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild)
                                 : hr;
        if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr)
            return E_POINTER;
        // The source gives client coordinates and IAccessible reports screen ones, so both corners
        // are mapped before the width and height are taken. With the client area's left edge at
        // screen x 500, an entry from 10 to 110 becomes 510 to 610: left 510, width 100.
        RECT rc;
        if (!Source()->GetAccessibleItemRect(nItem, rc)) return S_FALSE;
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        *pxLeft = rc.left;
        *pyTop = rc.top;
        *pcxWidth = rc.right - rc.left;
        *pcyHeight = rc.bottom - rc.top;
        return S_OK;
    }
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override {
        return m_pStandard->accNavigate(navDir, varStart, pvarEndUpAt);
    }
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override {
        const AccessibleTextSource* pSource = Source();
        if (pSource == nullptr) return CO_E_OBJNOTCONNECTED;
        if (pvarChild == nullptr) return E_POINTER;
        POINT point = {xLeft, yTop};
        ::ScreenToClient(m_hWnd, &point);
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        // The client area test keeps an entry scrolled out of view from matching a point outside
        // the control. A count of -1 ends the loop at once, and the first entry that contains the
        // point wins.
        for (int nItem = 0; ::PtInRect(&rcClient, point) && nItem < pSource->GetAccessibleItemCount();
             ++nItem) {
            RECT rc;
            if (pSource->GetAccessibleItemRect(nItem, rc) && ::PtInRect(&rc, point)) {
                pvarChild->vt = VT_I4;
                pvarChild->lVal = nItem + 1;
                return S_OK;
            }
        }
        // The system's object gets the original screen coordinates; only the local point was
        // converted.
        return m_pStandard->accHitTest(xLeft, yTop, pvarChild);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override {
        int nItem = 0;
        const HRESULT hr = Item(varChild, nItem);
        if (hr != S_OK) return hr == S_FALSE ? m_pStandard->accDoDefaultAction(varChild) : hr;
        // Agrees with get_accDefaultAction, which reports no action for an entry.
        return DISP_E_MEMBERNOTFOUND;
    }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that the object can end only through Release and never on the stack or by a
    // delete from outside.
    ~SkinAccessible() { m_pStandard->Release(); }

    // The control, asked afresh: null once its window or object is gone.
    const AccessibleTextSource* Source() const {
        // A live window is not enough: its CWnd may be detached or be no AccessibleTextSource. The
        // permanent map yields only an object already attached, and dynamic_cast turns both a null
        // and an unrelated class into null.
        if (!::IsWindow(m_hWnd)) return nullptr;
        return dynamic_cast<const AccessibleTextSource*>(CWnd::FromHandlePermanent(m_hWnd));
    }

    // S_OK with the entry's index for a child of ours; S_FALSE for the control itself or a
    // child the system's object knows; an error for no such child or no control.
    HRESULT Item(const VARIANT& varChild, int& nItem) const {
        const AccessibleTextSource* pSource = Source();
        if (pSource == nullptr) return CO_E_OBJNOTCONNECTED;
        // The type is checked before lVal is read, as the other members of the VARIANT share its
        // storage.
        if (varChild.vt != VT_I4) return E_INVALIDARG;
        if (varChild.lVal == CHILDID_SELF) return S_FALSE;
        const int nItems = pSource->GetAccessibleItemCount();
        if (nItems < 0) return S_FALSE;
        // With 3 entries the ids 1 to 3 become indexes 0 to 2 and 4 is refused; an empty list
        // refuses every id. nItem is written only together with S_OK.
        if (varChild.lVal < 1 || varChild.lVal > nItems) return E_INVALIDARG;
        nItem = static_cast<int>(varChild.lVal) - 1;
        return S_OK;
    }

    // Texts that entries do not have (value, description, help...): none for an entry, the
    // system's for the control.
    HRESULT ForEntryOrControl(VARIANT varChild, BSTR* pszText,
                              HRESULT (STDMETHODCALLTYPE IAccessible::*pfn)(VARIANT, BSTR*)) {
        int nItem = 0;
        const HRESULT hr = Item(varChild, nItem);
        // The member pointer calls the same getter on the system's object that the client called
        // on ours, which lets the text getters share this routing.
        if (hr == S_FALSE) return (m_pStandard->*pfn)(varChild, pszText);
        if (FAILED(hr)) return hr;
        if (pszText == nullptr) return E_POINTER;
        *pszText = nullptr;
        return S_FALSE;
    }

    // Callers must have found the control through Source first, since it is used here without a
    // check. No selection gives VT_EMPTY with S_FALSE; index 0 gives child id 1.
    HRESULT SelectedChild(VARIANT* pvarChild) const {
        if (pvarChild == nullptr) return E_POINTER;
        const int nSelected = Source()->GetAccessibleSelection();
        if (nSelected < 0) {
            pvarChild->vt = VT_EMPTY;
            return S_FALSE;
        }
        pvarChild->vt = VT_I4;
        pvarChild->lVal = nSelected + 1;
        return S_OK;
    }

    // Starts at 1 for the creator, whose reference AnswerGetObject releases.
    LONG m_nRefs = 1;
    HWND m_hWnd;
    IAccessible* m_pStandard;  // owned reference
};

}  // namespace

LRESULT AnswerGetObject(CWnd& control, WPARAM wParam, LPARAM lParam) {
    IAccessible* pStandard = nullptr;
    // OBJID_CLIENT is a negative 32-bit value, and in a 64-bit process lParam may carry it with or
    // without sign extension, so only the low 32 bits are compared. The system's object is created
    // only after this test passes, so other requests have nothing to release.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT ||
        FAILED(::CreateStdAccessibleObject(control.m_hWnd, OBJID_CLIENT, IID_IAccessible,
                                           reinterpret_cast<void**>(&pStandard))))
        return control.Default();
    // From here pStandard belongs to the new object and must not be released separately.
    auto* pAccessible = new SkinAccessible(control.m_hWnd, pStandard);
    const LRESULT lResult = ::LresultFromObject(IID_IAccessible, wParam, pAccessible);
    pAccessible->Release();  // LresultFromObject holds its own reference while the answer travels
    return lResult;
}
