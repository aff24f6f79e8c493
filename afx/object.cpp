// Run-time class information: the list of registered classes and the derivation test.
#include "afx/object.h"

namespace {
// Links class records into a list as static AfxClassInit objects are constructed, each new record
// going to the head. FromName searches that list by name, while IsKindOf follows the separate
// base-class links.
CRuntimeClass* g_pFirstClass = nullptr;  // constant-initialised, so safe during static initialisation
}

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};
static AfxClassInit _init_CObject(&CObject::classCObject);

AfxClassInit::AfxClassInit(CRuntimeClass* pNewClass) {
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

// A class counts as derived from itself. For CWnd the walk goes to CCmdTarget and on up until a
// base link is null; a null argument gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FirstClass() { return g_pFirstClass; }

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass)
        if (lstrcmpA(p->m_lpszClassName, lpszClassName) == 0) return p;
    return nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }
