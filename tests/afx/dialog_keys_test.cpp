// The dialog manager's keys and the close box end a dialog without controls 1 and 2 through
// the framework's OK and Cancel handling.
#include <gtest/gtest.h>
#include <functional>
#include "playground_dialog.h"

namespace {
struct EndCase {
    const char* name;
    std::function<bool(PlaygroundDialog&)> act;  // false when the input could not be sent
    INT_PTR nResult;
    const char* strSaved;  // m_strEdit afterwards: the typed text only when OK saved it
};

TEST(DialogKeys, EnterEscAltF4AndTheCloseBoxEndTheDialog) {
    const EndCase cases[] = {
        {"Enter", [](PlaygroundDialog& d) { return TypeKeys(d, IDC_EDIT, {VK_RETURN}); }, IDOK, "typed"},
        {"Esc", [](PlaygroundDialog& d) { return TypeKeys(d, IDC_EDIT, {VK_ESCAPE}); }, IDCANCEL, "start"},
        {"Alt+F4",
         [](PlaygroundDialog& d) {
             return TypeKeys(d, IDC_EDIT, {VK_MENU, VK_F4});
         },
         IDCANCEL, "start"},
        {"close box", [](PlaygroundDialog& d) { return d.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE; },
         IDCANCEL, "start"},
    };
    for (const EndCase& c : cases) {
        PlaygroundDialog dlg;
        dlg.m_strEdit = "start";
        bool bSent = false;
        INT_PTR nResult = dlg.Run([&](ScriptedDialog&) {
            ::SetDlgItemTextA(dlg.m_hWnd, IDC_EDIT, "typed");
            bSent = c.act(dlg);
        });
        EXPECT_TRUE(bSent) << c.name;
        EXPECT_EQ(nResult, c.nResult) << c.name;
        EXPECT_STREQ(dlg.m_strEdit, c.strSaved) << c.name;
    }
}
}  // namespace
