// Typed characters and dropped files reach the handlers of the message map, with their
// arguments; what a handler passes on gets the control's default processing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource.h"
#include "scripted_dialog.h"
#include "tests/support/drop_files.h"

namespace {

struct SeenChar {
    UINT nChar, nRepCnt, nFlags;
};

// Records each character, lets the edit control insert it, then ends the dialog's run.
class RecordingEdit : public CWnd {
public:
    std::vector<SeenChar> m_chars;
    CString m_strAfter;  // the edit's text after the default processing of the last character

    // The order matters: the text is read only after the default processing has inserted the
    // character. IDCANCEL is posted, not sent, so this handler finishes before the dialog ends.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        m_chars.push_back({nChar, nRepCnt, nFlags});
        CWnd::OnChar(nChar, nRepCnt, nFlags);
        GetWindowText(m_strAfter);
        GetParent()->PostMessage(WM_COMMAND, IDCANCEL);
    }

    DECLARE_MESSAGE_MAP()
};

// Without this entry the characters would go straight to the edit control and m_chars would stay
// empty.
BEGIN_MESSAGE_MAP(RecordingEdit, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

class InputDialog : public ScriptedDialog {
public:
    InputDialog() : ScriptedDialog(IDD_PLAYGROUND) {}

    RecordingEdit m_edit;
    HDROP m_hDropSeen = nullptr;
    std::vector<std::string> m_dropped;

    // Binding the edit to m_edit is what routes its messages through the RecordingEdit map.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_EDIT, m_edit); }

    void OnDropFiles(HDROP hDropInfo) {
        m_hDropSeen = hDropInfo;
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < nFiles; ++i) {
            char path[MAX_PATH] = "";
            ::DragQueryFileA(hDropInfo, i, path, sizeof path);
            m_dropped.push_back(path);
        }
        ::DragFinish(hDropInfo);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(InputDialog, ScriptedDialog)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

TEST(InputMessages, TypedCharactersReachTheHandlerThenTheControl) {
    InputDialog dlg;
    bool bSent = false;
    const INT_PTR nResult = dlg.Run([&](ScriptedDialog&) {
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_EDIT, "");
        // 'K' is the key's virtual-key code, the same for small and capital letters; the character
        // is made from it and the Shift state.
        bSent = TypeKeys(dlg, IDC_EDIT, {'K'});
    });
    EXPECT_TRUE(bSent);
    // Only OnChar posts IDCANCEL in this test, so the result tells whether the character arrived.
    EXPECT_EQ(nResult, IDCANCEL) << "the character never came";
    // Stops here if there is no record, since the next lines read the first one.
    ASSERT_EQ(dlg.m_edit.m_chars.size(), 1u);
    EXPECT_EQ(dlg.m_edit.m_chars[0].nChar, static_cast<UINT>('k')) << "no Shift held: a small k";
    EXPECT_EQ(dlg.m_edit.m_chars[0].nRepCnt, 1u);
    EXPECT_EQ(dlg.m_edit.m_chars[0].nFlags & KF_UP, 0u) << "a character of a key going down";
    EXPECT_STREQ(dlg.m_edit.m_strAfter, "k") << "the edit control inserted the character";
}

TEST(InputMessages, DroppedFilesReachTheHandlerWhileTheWindowAcceptsThem) {
    InputDialog dlg;
    // The second path has spaces in its folder and file names, which must come through unbroken.
    const std::vector<std::string> paths = {"C:\\Downloads\\canyon.zip", "C:\\My Maps\\a b.ini"};
    HDROP hDrop = nullptr;
    LONG exStyleAccepting = 0;
    LONG exStyleAfter = 0;
    dlg.Run([&](ScriptedDialog&) {
        dlg.DragAcceptFiles();
        exStyleAccepting = ::GetWindowLongA(dlg.m_hWnd, GWL_EXSTYLE);
        hDrop = MakeDropFiles(paths, {5, 5});
        // SendMessage returns after the handler has run, so m_dropped is complete by the next
        // line. The handler's DragFinish has then freed the handle's memory.
        if (hDrop != nullptr) dlg.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop));
        // The style is read after each call, to show that accepting can be turned off as well as
        // on.
        dlg.DragAcceptFiles(FALSE);
        exStyleAfter = ::GetWindowLongA(dlg.m_hWnd, GWL_EXSTYLE);
        dlg.EndDialog(IDOK);
    });
    ASSERT_NE(hDrop, nullptr);
    EXPECT_NE(exStyleAccepting & WS_EX_ACCEPTFILES, 0);
    EXPECT_EQ(exStyleAfter & WS_EX_ACCEPTFILES, 0);
    // Only the handle's value is compared; its memory is already freed.
    EXPECT_EQ(dlg.m_hDropSeen, hDrop);
    EXPECT_EQ(dlg.m_dropped, paths);
}

}  // namespace
