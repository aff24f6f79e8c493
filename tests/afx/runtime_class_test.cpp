// Run-time class information: registration during static initialisation and derivation.
#include <gtest/gtest.h>
#include <cstring>
#include "afx/afx.h"

namespace {
// Checks the class records behind the runtime-class macros: whether they are in the global list,
// can be found by name and lead to their base classes. TestTarget is declared here, so
// registration is tried on a class from outside the library as well as on CBitmapButton.
class TestTarget : public CCmdTarget {
    DECLARE_DYNAMIC(TestTarget)
};
IMPLEMENT_DYNAMIC(TestTarget, CCmdTarget)

bool IsInClassList(const CRuntimeClass* pClass) {
    // Compares addresses, so another record with the same name would not count.
    for (const CRuntimeClass* p = CRuntimeClass::FirstClass(); p != nullptr; p = p->m_pNextClass)
        if (p == pClass) return true;
    return false;
}

TEST(RuntimeClass, ClassesAreRegisteredByNameWithTheirSchema) {
    for (const CRuntimeClass* pClass : {RUNTIME_CLASS(CBitmapButton), RUNTIME_CLASS(TestTarget)}) {
        EXPECT_TRUE(IsInClassList(pClass)) << pClass->m_lpszClassName;
        EXPECT_EQ(CRuntimeClass::FromName(pClass->m_lpszClassName), pClass) << pClass->m_lpszClassName;
        EXPECT_EQ(pClass->m_wSchema, 0xFFFFu) << pClass->m_lpszClassName;
    }
    EXPECT_STREQ(RUNTIME_CLASS(CBitmapButton)->m_lpszClassName, "CBitmapButton");
    EXPECT_EQ(RUNTIME_CLASS(CBitmapButton)->m_nObjectSize, static_cast<int>(sizeof(CBitmapButton)));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST(RuntimeClass, DerivationFollowsTheBaseChain) {
    struct DerivationCase {
        const CRuntimeClass* pClass;
        const CRuntimeClass* pBase;
        BOOL bDerived;
    };
    // A class counts as derived from itself, but not from its own subclass. CWnd and TestTarget
    // share the base CCmdTarget, which does not make one derive from the other.
    const DerivationCase cases[] = {
        {RUNTIME_CLASS(CBitmapButton), RUNTIME_CLASS(CBitmapButton), TRUE},
        {RUNTIME_CLASS(CBitmapButton), RUNTIME_CLASS(CButton), TRUE},
        {RUNTIME_CLASS(CBitmapButton), RUNTIME_CLASS(CWnd), TRUE},
        {RUNTIME_CLASS(CBitmapButton), RUNTIME_CLASS(CObject), TRUE},
        {RUNTIME_CLASS(CButton), RUNTIME_CLASS(CBitmapButton), FALSE},
        {RUNTIME_CLASS(TestTarget), RUNTIME_CLASS(CWnd), FALSE},
        {RUNTIME_CLASS(TestTarget), RUNTIME_CLASS(CCmdTarget), TRUE},
    };
    for (const DerivationCase& c : cases)
        EXPECT_EQ(c.pClass->IsDerivedFrom(c.pBase), c.bDerived)
            << c.pClass->m_lpszClassName << " from " << c.pBase->m_lpszClassName;

    // No window is attached; the class information comes from the object alone.
    CBitmapButton button;
    EXPECT_EQ(button.GetRuntimeClass(), RUNTIME_CLASS(CBitmapButton));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_FALSE(TestTarget().IsKindOf(RUNTIME_CLASS(CWnd)));
}
}  // namespace
