// AfxMessageBox as the user sees it (caption, text, icon, owner), and F1 in a dialog.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>
#include "playground_dialog.h"
#include "test_app.h"
#include "tests/support/message_box_watcher.h"

namespace {
// Raises message boxes through AfxMessageBox, directly or from inside a dialog's modal loop, and
// compares what a MessageBoxWatcher recorded with what the user should see. The watcher has to
// exist before the call that shows the box, because that call blocks until the box is answered.
// Tests whose box comes up while a dialog must go on give the watcher a callback that posts
// IDCANCEL, which ends the dialog's run. The application's m_pMainWnd is shared between the tests,
// so those that set it put it back to null.
struct BoxCase {
    UINT nType;
    int nAnswer;
    LPCSTR lpszIcon;  // the system icon the box shows; null for none
};

TEST(AfxMessageBox, CaptionTextAndIconAsTheUserSeesThem) {
    // A bare MB_OK is expected to gain the exclamation icon, while MB_OKCANCEL and MB_YESNO
    // without an icon flag stay without one.
    const BoxCase cases[] = {
        {MB_OK, IDOK, IDI_EXCLAMATION},        {MB_OK | MB_ICONINFORMATION, IDOK, IDI_ASTERISK},
        {MB_OK | MB_ICONSTOP, IDOK, IDI_HAND}, {MB_YESNOCANCEL | MB_ICONQUESTION, IDNO, IDI_QUESTION},
        {MB_OKCANCEL, IDCANCEL, nullptr},      {MB_YESNO, IDYES, nullptr},
    };
    // Stops the test before std::string would be built from a null pointer, which is undefined.
    ASSERT_NE(TheTestApp().m_pszAppName, nullptr);
    const std::string strAppName = TheTestApp().m_pszAppName;
    ASSERT_FALSE(strAppName.empty());
    for (const BoxCase& c : cases) {
        MessageBoxWatcher watcher(strAppName, c.nAnswer);
        int nResult = AfxMessageBox("Something to say.", c.nType);
        const std::vector<SeenMessageBox> boxes = watcher.TakeSeen();
        ASSERT_EQ(boxes.size(), 1u) << "type " << c.nType;
        const SeenMessageBox& seen = boxes[0];
        EXPECT_EQ(nResult, c.nAnswer) << "type " << c.nType;
        EXPECT_EQ(seen.strText, "Something to say.") << "type " << c.nType;
        EXPECT_EQ(seen.hWndOwner, nullptr) << "type " << c.nType << ": no main window, no owner";
        // LoadIconA with a null instance gives a shared handle for a system icon, so comparing
        // handles is enough and nothing has to be destroyed.
        HICON hExpected = c.lpszIcon ? ::LoadIconA(nullptr, c.lpszIcon) : nullptr;
        EXPECT_EQ(seen.hIcon, hExpected) << "type " << c.nType;
    }
}

TEST(AfxMessageBox, IsOwnedByTheMainWindow) {
    PlaygroundDialog dlg;
    TheTestApp().m_pMainWnd = &dlg;
    HWND hWndMain = nullptr;
    std::vector<SeenMessageBox> boxes;
    dlg.Run([&](ScriptedDialog&) {
        // Copied during the run, because m_hWnd is null again once the dialog has ended.
        hWndMain = dlg.m_hWnd;
        MessageBoxWatcher watcher(TheTestApp().m_pszAppName, IDOK);
        AfxMessageBox("Owned.");
        boxes = watcher.TakeSeen();
        dlg.EndDialog(IDOK);
    });
    // Comes before the assertions: a failing ASSERT returns at once and would leave the
    // application pointing at a dead local dialog.
    TheTestApp().m_pMainWnd = nullptr;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].hWndOwner, hWndMain);
}

TEST(Help, F1InADialogReachesTheApplicationsHelpWhichExplainsTheProgramWhenTheFileIsMissing) {
    ASSERT_NE(TheTestApp().m_pszHelpFilePath, nullptr);
    ASSERT_EQ(::GetFileAttributesA(TheTestApp().m_pszHelpFilePath), INVALID_FILE_ATTRIBUTES)
        << "the test needs the help file to be missing";
    PlaygroundDialog dlg;
    TheTestApp().m_pMainWnd = &dlg;
    // Filled by the scenario and read by the watcher's callback; the watcher is built before the
    // dialog has a window, so the handle cannot be passed to it directly.
    std::atomic<HWND> hWndDialog{nullptr};
    // Answers the help box, then closes the dialog.
    MessageBoxWatcher watcher(TheTestApp().m_pszAppName, IDOK,
                              [&] { ::PostMessageA(hWndDialog.load(), WM_COMMAND, IDCANCEL, 0); });
    bool bSent = false;
    INT_PTR nResult = dlg.Run([&](ScriptedDialog&) {
        hWndDialog = dlg.m_hWnd;
        // Only queues the key. The box comes up after the scenario has returned to the modal loop;
        // if the key is lost, the run ends with kTimedOut instead of IDCANCEL.
        bSent = TypeKeys(dlg, IDC_EDIT, {VK_F1});
    });
    const std::vector<SeenMessageBox> boxes = watcher.TakeSeen();
    TheTestApp().m_pMainWnd = nullptr;
    EXPECT_TRUE(bSent);
    EXPECT_EQ(nResult, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u) << "F1 showed no message box, or more than one";
    const SeenMessageBox& seen = boxes[0];
    EXPECT_EQ(seen.hWndOwner, hWndDialog.load());
    EXPECT_NE(seen.strText.find("Green Acres"), std::string::npos) << seen.strText;
    EXPECT_NE(seen.strText.find("Options"), std::string::npos) << seen.strText;
    EXPECT_NE(seen.strText.find("Kill"), std::string::npos) << seen.strText;
}
TEST(WindowProcedure, AFileExceptionInAHandlerIsReportedAndTheDialogGoesOn) {
    PlaygroundDialog dlg;
    std::atomic<HWND> hWndDialog{nullptr};
    MessageBoxWatcher watcher(TheTestApp().m_pszAppName, IDOK,
                              [&] { ::PostMessageA(hWndDialog.load(), WM_COMMAND, IDCANCEL, 0); });
    INT_PTR nResult = dlg.Run([&](ScriptedDialog&) {
        hWndDialog = dlg.m_hWnd;
        // Leaves the scenario through the dialog's WindowProc, so catching it is up to the
        // framework. An IDCANCEL result then shows that the loop still handled the command posted
        // afterwards.
        throw CFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, "C:\\maps\\broken.ini");
    });
    const std::vector<SeenMessageBox> boxes = watcher.TakeSeen();
    EXPECT_EQ(nResult, IDCANCEL) << "the dialog went on after the report";
    ASSERT_EQ(boxes.size(), 1u) << "the exception was not reported, or not once";
    const SeenMessageBox& seen = boxes[0];
    EXPECT_NE(seen.strText.find("C:\\maps\\broken.ini"), std::string::npos) << seen.strText;
    EXPECT_EQ(seen.hIcon, ::LoadIconA(nullptr, IDI_EXCLAMATION));
}
}  // namespace
