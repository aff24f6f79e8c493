// Data exchange: loading fills the controls, saving reads them back; controls are bound once.
#include <gtest/gtest.h>
#include "playground_dialog.h"

namespace {
// Asks Windows for the text and not the framework, so the check does not lean on the exchange
// under test. A missing control gives an empty string.
std::string ControlText(CWnd& dialog, int nID) {
    char szText[256] = "";
    ::GetDlgItemTextA(dialog.m_hWnd, nID, szText, sizeof szText);
    return szText;
}

TEST(DataExchange, LoadingFillsTheControlsAndSavingReadsThemBack) {
    PlaygroundDialog dlg;
    dlg.m_strEdit = "alpha";
    std::string strShownAtStart, strShownAfterLoad;
    CString strAfterSave;
    dlg.Run([&](ScriptedDialog&) {
        // The text is already there because the dialog's start ran a loading exchange.
        strShownAtStart = ControlText(dlg, IDC_EDIT);
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_EDIT, "beta");
        // TRUE saves from the controls to the members; FALSE loads the other way.
        dlg.UpdateData(TRUE);
        strAfterSave = dlg.m_strEdit;
        dlg.m_strEdit = "gamma";
        dlg.UpdateData(FALSE);
        strShownAfterLoad = ControlText(dlg, IDC_EDIT);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(strShownAtStart, "alpha");
    EXPECT_STREQ(strAfterSave, "beta");
    EXPECT_EQ(strShownAfterLoad, "gamma");
    // One exchange at the start and the two UpdateData calls; EndDialog adds none.
    EXPECT_EQ(dlg.m_nExchanges, 3);
}

TEST(DataExchange, LaterExchangesLeaveTheBoundControlsAsTheyAre) {
    PlaygroundDialog dlg;
    bool bSameObjectAfterExchanges = false;
    dlg.Run([&](ScriptedDialog&) {
        HWND hWndList = ::GetDlgItem(dlg.m_hWnd, IDC_LIST);
        dlg.UpdateData(FALSE);
        dlg.UpdateData(TRUE);
        // A second binding would show as another handle or another object in the permanent map.
        bSameObjectAfterExchanges =
            dlg.m_list.m_hWnd == hWndList && CWnd::FromHandlePermanent(hWndList) == &dlg.m_list;
        dlg.EndDialog(IDOK);
    });
    EXPECT_TRUE(bSameObjectAfterExchanges);
}
}  // namespace
