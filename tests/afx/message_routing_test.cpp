// Messages reach the right object: reflected clicks, notifications, owner-draw, WM_CREATE,
// colour requests, and commands routed on to the parent and the application.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "playground_dialog.h"
#include "test_app.h"

namespace {
// Sends real window messages to dialogs from inside a running modal loop and checks, mostly after
// the run, which object's handler recorded them. The tests build their own dialogs, so the
// counters start from zero, and a scenario has to call EndDialog or the run lasts until its
// deadline. The application object outlives the tests: its command counter is compared with an
// earlier reading, and m_pMainWnd is put back to null where a test sets it.
struct NotificationCase {
    const char* name;
    std::function<void(PlaygroundDialog&)> act;
    WPARAM wParamSeen;  // what the dialog's OnCommand saw
    // How often each handler must have run: the button's own reflected one, then the three entries
    // in the dialog's map.
    int nReflected, nMapPicClicks, nMapPicDoubleClicks, nMapPlainClicks;
};

TEST(MessageRouting, NotificationsReachTheControlOrTheParentsMap) {
    // The dialog's map has a click entry for IDC_PIC too, yet the first row expects 1, 0, 0, 0:
    // the reflect entry consumes the click after OnCommand has seen it. The double click has no
    // reflect entry, so it goes on to the dialog's map and gives 0, 0, 1, 0.
    const NotificationCase cases[] = {
        {"click on a button with a reflect entry",
         [](PlaygroundDialog& d) { d.m_btnPic.SendMessage(BM_CLICK); }, MAKEWPARAM(IDC_PIC, BN_CLICKED), 1, 0,
         0, 0},
        {"double click on that button",
         [](PlaygroundDialog& d) { d.m_btnPic.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3)); },
         MAKEWPARAM(IDC_PIC, BN_DOUBLECLICKED), 0, 0, 1, 0},
        {"click on a button without a reflect entry",
         [](PlaygroundDialog& d) { d.m_btnPlain.SendMessage(BM_CLICK); }, MAKEWPARAM(IDC_PLAIN, BN_CLICKED),
         0, 0, 0, 1},
    };
    for (const NotificationCase& c : cases) {
        PlaygroundDialog dlg;
        HWND hWndSender = nullptr;
        INT_PTR nResult = dlg.Run([&](ScriptedDialog&) {
            // Drops the commands recorded during start-up, such as the one OnCreate posts.
            dlg.m_commands.clear();
            c.act(dlg);
            // The low word of wParamSeen is the control's identifier: MAKEWPARAM(1001, 5) is
            // 0x000503E9, and its low word 0x3E9 is 1001 again. The handle must be fetched while
            // the dialog still exists.
            hWndSender = ::GetDlgItem(dlg.m_hWnd, LOWORD(c.wParamSeen));
            dlg.EndDialog(IDOK);
        });
        ASSERT_EQ(nResult, IDOK) << c.name;
        // The button may also tell of its focus (BN_SETFOCUS); the notification itself comes once.
        auto seen = std::find_if(dlg.m_commands.begin(), dlg.m_commands.end(),
                                 [&](const SeenCommand& s) { return s.wParam == c.wParamSeen; });
        // Also guards the dereference of seen below.
        ASSERT_NE(seen, dlg.m_commands.end()) << c.name << ": OnCommand did not see it";
        EXPECT_EQ(seen->lParam, reinterpret_cast<LPARAM>(hWndSender)) << c.name;
        EXPECT_EQ(std::count_if(dlg.m_commands.begin(), dlg.m_commands.end(),
                                [&](const SeenCommand& s) { return s.wParam == c.wParamSeen; }),
                  1)
            << c.name;
        EXPECT_EQ(dlg.m_btnPic.m_nReflectedClicks, c.nReflected) << c.name;
        EXPECT_EQ(dlg.m_nMapPicClicks, c.nMapPicClicks) << c.name;
        EXPECT_EQ(dlg.m_nMapPicDoubleClicks, c.nMapPicDoubleClicks) << c.name;
        EXPECT_EQ(dlg.m_nMapPlainClicks, c.nMapPlainClicks) << c.name;
    }
}

TEST(MessageRouting, OwnerDrawRequestsReachTheControlObjects) {
    PlaygroundDialog dlg;
    std::vector<int> heights;
    dlg.Run([&](ScriptedDialog&) {
        // Forgets earlier draws, so that the count shows what the forced redraw brings.
        // RDW_UPDATENOW paints before RedrawWindow returns, hence before EndDialog.
        dlg.m_btnPic.m_nDraws = 0;
        // The numbers 100 to 102 are stored as item data, not read as strings. That holds for an
        // owner-drawn list without LBS_HASSTRINGS; with that style they would be taken for
        // addresses.
        for (int i = 0; i < 3; ++i)
            dlg.m_list.AddString(reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(100 + i)));
        for (int i = 0; i < 3; ++i) heights.push_back(dlg.m_list.GetItemHeight(i));
        ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        dlg.EndDialog(IDOK);
    });
    // One request per item, in the order of insertion, as a list with variable row heights makes
    // them.
    EXPECT_EQ(dlg.m_list.m_measuredItems, (std::vector<UINT>{0, 1, 2}));
    EXPECT_EQ(heights, (std::vector<int>(3, RecordingList::kRowHeight)));
    // Asks for at least one draw, since a list may paint an item more than once.
    for (UINT item : {0u, 1u, 2u})
        EXPECT_NE(std::count(dlg.m_list.m_drawnItems.begin(), dlg.m_list.m_drawnItems.end(), item), 0)
            << "item " << item << " was not drawn by the list object";
    EXPECT_GT(dlg.m_btnPic.m_nDraws, 0);
}

TEST(MessageRouting, CreateReachesTheDialogsMapBeforeItsControlsExist) {
    PlaygroundDialog dlg;
    // Ending the run at once does not lose the command posted in OnCreate: it was queued before
    // the scenario's own message, which OnInitDialog posts.
    dlg.Run([](ScriptedDialog& d) { d.EndDialog(IDOK); });
    EXPECT_TRUE(dlg.m_bCreateSeen);
    EXPECT_FALSE(dlg.m_bControlsAtCreate);
    // What OnCreate posted arrives through the dialog's OnCommand once the dialog is initialised.
    EXPECT_TRUE(dlg.m_bPostedCommandAfterInit);
}

// A dialog whose window refuses its creation in OnCreate.
class RefusingDialog : public CDialog {
public:
    RefusingDialog() : CDialog(IDD_PLAYGROUND) {}
    // Answering WM_CREATE with -1 makes Windows destroy the window and fail its creation.
    int OnCreate(LPCREATESTRUCT) { return -1; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RefusingDialog, CDialog)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(MessageRouting, ADialogThatCannotBeMadeEndsItsRunAtOnce) {
    RefusingDialog refusing;
    EXPECT_EQ(refusing.DoModal(), -1) << "OnCreate refused the window";
    EXPECT_EQ(refusing.m_hWnd, nullptr);
    CDialog missing(4711);
    EXPECT_EQ(missing.DoModal(), -1) << "no such template";
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

TEST(MessageRouting, ColourRequestsOfEveryKindReachTheMap) {
    PlaygroundDialog dlg;
    dlg.Run([&](ScriptedDialog&) {
        // Drops the requests made while the dialog first appeared; the redraw below has to produce
        // them anew.
        dlg.m_ctlColors.clear();
        ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        dlg.EndDialog(IDOK);
    });
    struct Expected {
        UINT nCtlColor;
        int nCtrlID;
    };
    const Expected expected[] = {{CTLCOLOR_DLG, 0},
                                 {CTLCOLOR_EDIT, IDC_EDIT},
                                 {CTLCOLOR_STATIC, IDC_LABEL},
                                 {CTLCOLOR_BTN, IDC_PLAIN}};
    for (const Expected& e : expected) {
        // Looks for the pair anywhere in the record, so order and repeated requests do not matter.
        bool bSeen = std::any_of(dlg.m_ctlColors.begin(), dlg.m_ctlColors.end(), [&](const SeenCtlColor& s) {
            return s.nCtlColor == e.nCtlColor && s.nCtrlID == e.nCtrlID;
        });
        EXPECT_TRUE(bSeen) << "kind " << e.nCtlColor << " for control " << e.nCtrlID;
    }
}

TEST(MessageRouting, AMessageEntryGetsBothParametersAndGivesTheResult) {
    PlaygroundDialog dlg;
    // lOther starts at -1, so the expected 0 must come from the dialog's default handling.
    LRESULT lResult = 0, lOther = -1;
    dlg.Run([&](ScriptedDialog&) {
        // The handler returns the sum of its parameters: 40 + 2 = 42. A lost or swapped parameter
        // shows in the record checked below.
        lResult = ::SendMessageA(dlg.m_hWnd, WM_APP + 10, 40, 2);
        lOther = ::SendMessageA(dlg.m_hWnd, WM_APP + 11, 40, 2);  // no entry: the dialog's default
        dlg.EndDialog(IDOK);
    });
    ASSERT_EQ(dlg.m_userMessages.size(), 1u);
    EXPECT_EQ(dlg.m_userMessages[0].wParam, 40u);
    EXPECT_EQ(dlg.m_userMessages[0].lParam, 2);
    EXPECT_EQ(lResult, 42);
    EXPECT_EQ(lOther, 0);
}

TEST(CommandRouting, UnhandledCommandsOfADialogGoToItsParentThenTheApplication) {
    PlaygroundDialog parent;
    // The application's counter carries over from other tests, so only the increase is checked.
    int nAppCommandsBefore = TheTestApp().m_nAppCommands;
    parent.Run([&](ScriptedDialog&) {
        // The child has no entry for either command. The parent's map handles ID_PARENT_COMMAND
        // but lacks ID_APP_COMMAND, which must travel one step further.
        ScriptedDialog child(IDD_CHILD, &parent);
        child.Run([&](ScriptedDialog& c) {
            // SendMessage returns after the routing is done, so both commands are finished before
            // the child ends.
            c.SendMessage(WM_COMMAND, ID_PARENT_COMMAND, 0);
            c.SendMessage(WM_COMMAND, ID_APP_COMMAND, 0);
            c.EndDialog(IDOK);
        });
        parent.EndDialog(IDOK);
    });
    EXPECT_EQ(parent.m_nParentCommands, 1);
    EXPECT_EQ(TheTestApp().m_nAppCommands, nAppCommandsBefore + 1);
}

TEST(DialogOwner, ADialogIsOwnedByItsParentElseByTheMainWindow) {
    struct OwnerCase {
        const char* name;
        bool bGiveParent;
        bool bOuterIsMainWindow;
        bool bOwnedByOuter;
    };
    // In the last row the outer dialog is open but is neither parent nor main window, so the inner
    // one must have no owner.
    const OwnerCase cases[] = {
        {"parent given", true, false, true},
        {"no parent, outer dialog is the main window", false, true, true},
        {"no parent, no main window", false, false, false},
    };
    for (const OwnerCase& c : cases) {
        PlaygroundDialog outer;
        TheTestApp().m_pMainWnd = c.bOuterIsMainWindow ? &outer : nullptr;
        HWND hWndOuter = nullptr;
        HWND hWndOwner = nullptr;
        outer.Run([&](ScriptedDialog&) {
            hWndOuter = outer.m_hWnd;
            ScriptedDialog inner(IDD_CHILD, c.bGiveParent ? &outer : nullptr);
            inner.Run([&](ScriptedDialog& d) {
                // An owner can be asked for only while the window exists.
                hWndOwner = ::GetWindow(d.m_hWnd, GW_OWNER);
                d.EndDialog(IDOK);
            });
            outer.EndDialog(IDOK);
        });
        TheTestApp().m_pMainWnd = nullptr;
        EXPECT_EQ(hWndOwner, c.bOwnedByOuter ? hWndOuter : nullptr) << c.name;
    }
}

TEST(WindowLifetime, TheEndOfAModalRunDetachesEveryObjectAndClearsTheMainWindow) {
    PlaygroundDialog dlg;
    TheTestApp().m_pMainWnd = &dlg;
    HWND hWndDialog = nullptr;
    HWND hWndButton = nullptr;
    dlg.Run([&](ScriptedDialog&) {
        // Both handles are saved because the objects lose theirs when the run ends; the lookups
        // below need the old values.
        hWndDialog = dlg.m_hWnd;
        hWndButton = dlg.m_btnPic.m_hWnd;
        dlg.EndDialog(IDOK);
    });
    // The test does not reset the pointer itself; the end of the run must have done so.
    EXPECT_EQ(TheTestApp().m_pMainWnd, nullptr);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_btnPic.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWndDialog), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWndButton), nullptr);
    EXPECT_FALSE(::IsWindow(hWndDialog));
}
}  // namespace
