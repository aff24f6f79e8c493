// The About box from the system menu, its question, and the ways it closes.
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

constexpr char kAboutCaption[] = "About Quorrel";
constexpr char kAboutButton[] = "P R E S S  M E  B A B E E";

class About : public PellorinTest {
protected:
    // Opens the system menu with Alt+Space and chooses its last item, "About Pellorin...".
    // (Its letter A would also match the "About Wine" item that Wine adds.)
    HWND OpenAbout() {
        OpenSystemMenu();
        PressKey(VK_UP);  // from the first item round to the last one
        PressKey(VK_RETURN);
        return WaitForTopLevel(m_app->Id(), "#32770", kAboutCaption, 10000);
    }

    bool WaitAboutClosed(HWND about) {
        return WaitUntil([&] { return !IsWindow(about) || !IsWindowVisible(about); });
    }
};

TEST_F(About, EveryAnswerToTheQuestionClosesTheBox) {
    AddStandardMaps(2);
    StoreFolders();
    Launch();
    for (const char* answer : {"Yes", "No", "Cancel"}) {
        SCOPED_TRACE(answer);
        HWND about = OpenAbout();
        ASSERT_NE(about, nullptr) << "no About box";
        HWND press = GetDlgItem(about, IDOK);
        ASSERT_NE(press, nullptr);
        EXPECT_EQ(ControlText(press), kAboutButton);
        BringToFront(about);
        Click(CentreOf(WindowScreenRect(press)));
        ExpectMessage("Reboot Universe?", BoxIcon::Question, {"Yes", "No", "Cancel"}, answer);
        EXPECT_TRUE(WaitAboutClosed(about)) << "the About box stays after " << answer;
        ASSERT_TRUE(m_app->IsRunning());
    }
}

TEST_F(About, EscapeClosesItWithoutTheQuestion) {
    AddStandardMaps(1);
    StoreFolders();
    Launch();
    HWND about = OpenAbout();
    ASSERT_NE(about, nullptr);
    BringToFront(about);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitAboutClosed(about));
    EXPECT_FALSE(FindMessageBox(m_app->Id(), kAppName).has_value());
    ClickRow(0);  // the main window takes input again
    ExpectLabelShows(kSelectedLabel, ListedEntries()[0]);
}

TEST_F(About, F1ExplainsTheProgram) {
    AddStandardMaps(1);
    StoreFolders();
    Launch();
    PressKeyInMain(VK_F1);
    const std::optional<MessageBoxView> box = WaitForMessageBox(m_app->Id(), kAppName, 10000);
    ASSERT_TRUE(box.has_value()) << "F1 shows no help";
    EXPECT_NE(box->text.find("map"), std::string::npos) << box->text;
    EXPECT_EQ(box->buttons, std::vector<std::string>{"OK"});
    Answer(*box, "OK");
    EXPECT_TRUE(m_app->IsRunning()) << "help leaves the window open";
}

}  // namespace
}  // namespace e2e
