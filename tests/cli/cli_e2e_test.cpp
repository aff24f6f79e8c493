// Both front ends on one set of settings: the real PELLORIN.EXE driven under Wine beside
// pellorin-cli.exe. A folder set on the command line fills the dialog's list; an install by either
// is what the other shows (the dialog's label, the command line's status).
#include "tests/cli/cli_run.h"
#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

std::string Lines(const std::string& output) {
    std::string lines;
    for (const char c : output)
        if (c != '\r') lines += c;
    return lines;
}

using BothFrontEnds = PellorinTest;

TEST_F(BothFrontEnds, FoldersSetOnTheCommandLineFillTheDialogsList) {
    AddStandardMaps(4);
    const CliRun run = RunCli({"config", "--maps", m_mapDir, "--game", m_gameDir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Launch();
    EXPECT_EQ(ListCount(), 4);
    ExpectListShows(ListedEntries());
}

TEST_F(BothFrontEnds, AnInstallOnTheCommandLineIsTheDialogsCurrentMap) {
    AddStandardMaps(3);
    StoreFolders();
    const std::string entry = ListedEntries()[1];
    const CliRun run = RunCli({"install", Map(entry).base});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSlotHolds(Map(entry));
    EXPECT_EQ(ReadSetting("Current Map"), entry);
    Launch();
    ExpectLabelShows(kSelectedLabel, entry);
}

TEST_F(BothFrontEnds, AnInstallByTheDialogIsWhatStatusShows) {
    AddStandardMaps(3);
    StoreFolders();
    Launch();
    const std::string entry = ListedEntries()[2];
    ClickRow(2);
    ClickControl(kOkButton);
    ExpectInstalled(Map(entry));
    ASSERT_TRUE(WaitUntilClosed());
    const CliRun run = RunCli({"status"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string expected = "Map folder:  " + m_mapDir + "\nGame folder: " + m_gameDir +
                                 "\nCurrent Map: " + entry + "\nSlot:        " + entry + " (file " +
                                 Map(entry).base + ")\nSlot code:   ";
    const std::string out = Lines(run.out);
    EXPECT_EQ(out.substr(0, expected.size()), expected);
    // The slot's code (ten symbols and a dash) is the installed map's.
    EXPECT_EQ(out.substr(expected.size() + 11), ", the code of Current Map\n") << out;
}

}  // namespace
}  // namespace e2e
