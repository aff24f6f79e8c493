// The settings store as every platform keeps it: values stored exactly, missing ones empty, and a
// renamed copy of the program with values of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "maplib/settings/settings_store.h"
#include "tests/maplib/test_support.h"

namespace {

// Checks round trips through the store's own calls, each fixture test starting with nothing
// stored. The last two tests form a pair: the parent saves values, then runs a copy of this
// executable under another file name, which must not see them. The copy's expectations reach the
// parent only through its exit code.
class SettingsStoreTest : public testing::Test {
protected:
    SettingsIsolation m_settings;
    SettingsStore m_store;
};

TEST_F(SettingsStoreTest, NothingStoredReadsAsEmpty) {
    EXPECT_EQ(m_store.LoadFolders().mapDir, "");
    EXPECT_EQ(m_store.LoadFolders().exeDir, "");
    EXPECT_EQ(m_store.LoadCurrentMap(), "");
}

TEST_F(SettingsStoreTest, ValuesReadBackExactlyAsWritten) {
    // Picked to trip a store that trims, escapes or parses text: edge spaces, a trailing
    // backslash, the signs of an ini file, and a backslash followed by n beside a real line break.
    const std::string values[] = {
        "C:\\Games\\Taldrin\\Maps",
        "C:\\Games\\Taldrin\\",
        "  spaces around  ",
        "/home/player/maps",
        "a=b;c [section] \\n not a line feed",
        "two\r\nlines",
        "mymap01  :  Twin Rivers",
        "",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        // The suffixes keep the three values different, so that one stored in another's place
        // shows. For the empty value they are "", "#game" and "#map".
        m_store.SaveFolders(value, value + "#game");
        m_store.SaveCurrentMap(value + "#map");
        const Folders folders = m_store.LoadFolders();
        EXPECT_EQ(folders.mapDir, value);
        EXPECT_EQ(folders.exeDir, value + "#game");
        EXPECT_EQ(m_store.LoadCurrentMap(), value + "#map");
    }
}

TEST_F(SettingsStoreTest, EmptyFolderSavedOverAnEarlierOneReadsAsEmpty) {
    m_store.SaveFolders("maps", "game");
    m_store.SaveFolders("", "");
    EXPECT_EQ(m_store.LoadFolders().mapDir, "");
    EXPECT_EQ(m_store.LoadFolders().exeDir, "");
}

TEST_F(SettingsStoreTest, WritingOneValueKeepsTheOthers) {
    m_store.SaveFolders("maps", "game");
    m_store.SaveCurrentMap("mymap01");
    // Rewrites both folders after the map was saved; a store that wrote only the values at hand
    // would lose the map.
    m_store.SaveFolders("maps2", "game2");
    EXPECT_EQ(m_store.LoadCurrentMap(), "mymap01");
    EXPECT_EQ(m_store.LoadFolders().mapDir, "maps2");
}

const char kChildVariable[] = "MAPLIB_TESTS_RENAMED_CHILD";
const char kRenamedProgram[] = "maplib_tests_renamed";

// The part of RenamedCopyHasItsOwnValues that runs in the renamed copy; skipped in a plain run.
TEST(SettingsStoreRenamedCopy, StartsWithoutTheOriginalsValuesAndWritesItsOwn) {
    // This test has no SettingsIsolation, because the copy has to use the store it inherits from
    // the parent. In a plain run it would therefore write to the user's own settings, hence the
    // skip.
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only in the renamed copy";
    SettingsStore store;
    EXPECT_EQ(store.LoadFolders().mapDir, "");
    store.SaveFolders("child maps", "child game");
    EXPECT_EQ(store.LoadFolders().mapDir, "child maps");
}

TEST_F(SettingsStoreTest, RenamedCopyHasItsOwnValues) {
    m_store.SaveFolders("parent maps", "parent game");
    // Values left under this name would fail the copy's first expectation, that nothing is stored
    // yet.
    ForgetSettingsOf(kRenamedProgram);
    TempDir dir;
    // Without the filter the copy would run the whole suite, this test included.
    const int exitCode = RunCopyOfThisProgram(dir / (std::string(kRenamedProgram) + kProgramSuffix),
                                              {"--gtest_filter=SettingsStoreRenamedCopy.*"}, kChildVariable);
    EXPECT_EQ(exitCode, 0);
    // Exit code 0 alone is not enough, since a skipped test gives it too; the stored value proves
    // that the copy did its part.
    EXPECT_EQ(StoredMapDirOf(kRenamedProgram), "child maps");
    EXPECT_EQ(m_store.LoadFolders().mapDir, "parent maps");
    ForgetSettingsOf(kRenamedProgram);
}

}  // namespace
