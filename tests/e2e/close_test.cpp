// Every way of closing the window without installing: Enter, Esc, Alt+F4, the close box and
// Cancel. A row is selected first, so a close that installed would show.
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

// One parameterized test runs once for each way of closing: it launches the program, selects a
// row, closes the window as the case says, then checks that the slot and the stored current map
// are untouched. A new way needs an enumerator, a branch in the test's switch and a named case in
// the instantiation.
enum class CloseBy { Enter, Escape, AltF4, CloseBox, CancelButton };

struct CloseCase {
    const char* name;
    CloseBy way;
};

class Close : public PellorinTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    // The point of the caption that the window reports as its close box.
    POINT CloseBoxPoint() const {
        const RECT frame = WindowScreenRect(m_hDialog);
        const RECT client = ClientScreenRect(m_hDialog);
        // Scans the caption row by row from the right edge inwards, so the first hit is the box's
        // top right corner; the 3 pixels left and down move the click inside it.
        for (int y = frame.top; y < client.top; ++y)
            for (int x = frame.right - 1; x > frame.right - 60; --x)
                if (SendMessageA(m_hDialog, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                    return {x - 3, y + 3};
        // No point answered HTCLOSE; the test checks for a negative x before it clicks.
        return {-1, -1};
    }
};

TEST_P(Close, ClosesWithoutInstalling) {
    AddStandardMaps(3);
    StoreFolders();
    Launch();
    ClickRow(1);
    ExpectLabelShows(kSelectedLabel, ListedEntries()[1]);
    switch (GetParam().way) {
    case CloseBy::Enter: PressKeyInMain(VK_RETURN); break;
    case CloseBy::Escape: PressKeyInMain(VK_ESCAPE); break;
    case CloseBy::AltF4:
        // Alt+F4 goes to whichever window is in front, so the dialog must be there first.
        BringToFront(m_hDialog);
        PressKeyWith(VK_MENU, VK_F4);
        break;
    case CloseBy::CloseBox: {
        const POINT box = CloseBoxPoint();
        ASSERT_GE(box.x, 0) << "the window has no close box";
        BringToFront(m_hDialog);
        Click(box);
        break;
    }
    case CloseBy::CancelButton: ClickControl(kCancelButton); break;
    }
    ExpectClosesSilently();
    ExpectSlotEmpty();
    // No current map was stored before the launch, so a value here would come from the run.
    EXPECT_EQ(ReadSetting("Current Map"), std::nullopt);
}

// The lambda makes each case's name the test's suffix, as in ClosesWithoutInstalling/AltF4, so
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryWay, Close,
                         ::testing::Values(CloseCase{"Enter", CloseBy::Enter},
                                           CloseCase{"Escape", CloseBy::Escape},
                                           CloseCase{"AltF4", CloseBy::AltF4},
                                           CloseCase{"CloseBox", CloseBy::CloseBox},
                                           CloseCase{"CancelButton", CloseBy::CancelButton}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
