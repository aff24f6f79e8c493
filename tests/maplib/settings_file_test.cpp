// The settings file outside Windows: where it lives, how it reads, and what a broken one gives.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "maplib/settings/settings_backend.h"
#include "maplib/settings/settings_store.h"
#include "tests/maplib/test_support.h"

namespace {

// Gives each test a store with settings of its own. The isolation is declared before the store, so
// it is set up first and taken down last.
class SettingsFileTest : public testing::Test {
protected:
    // Reads the environment on every call, so the path follows a change of XDG_CONFIG_HOME. The
    // variable must be set: a null pointer from getenv cannot be made into a string.
    std::string SettingsFolder() const { return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Taldrin"; }
    std::string SettingsFile() const { return SettingsFolder() + "/" + kTestProgramName + ".ini"; }

    SettingsIsolation m_settings;
    SettingsStore m_store;
};

// The lock file stays beside the settings (it is only ever locked, never replaced).
TEST_F(SettingsFileTest, IsNamedAfterTheProgramAndWrittenWithoutLeftovers) {
    m_store.SaveFolders("/maps", "/game");
    m_store.SaveCurrentMap("mymap01  :  Twin Rivers");
    // The second save adds its line to the existing section and keeps the two values already
    // there, in the order they were written.
    EXPECT_EQ(ReadFile(SettingsFile()),
              "[TaldrinMap]\nMapDir=/maps\nExeDir=/game\nCurrent Map=mymap01  :  Twin Rivers\n");
    EXPECT_EQ(FolderNames(SettingsFolder()),
              (std::vector<std::string>{std::string(kTestProgramName) + ".ini",
                                        std::string(kTestProgramName) + ".ini.lock"}));
}

// Without XDG_CONFIG_HOME the settings belong in .config under HOME, so the test points HOME at a
// temporary folder while it saves and reads.
TEST_F(SettingsFileTest, FallsBackToDotConfigInTheHomeFolder) {
    TempDir home;
    // The values are copied into strings because changing the environment may invalidate the
    // pointers getenv gave.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string savedConfig = std::getenv("XDG_CONFIG_HOME");
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    m_store.SaveCurrentMap("at home");
    // The path is spelled out because SettingsFile() needs the variable that has just been unset.
    // Results are only collected here and checked once the environment is back, so a failed check
    // cannot leave it changed.
    const auto text = ReadFile(home.path() + "/.config/Taldrin/" + kTestProgramName + ".ini");
    const std::string readBack = m_store.LoadCurrentMap();
    setenv("HOME", savedHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    EXPECT_EQ(text, "[TaldrinMap]\nCurrent Map=at home\n");
    EXPECT_EQ(readBack, "at home");
}

// Names are found whatever their case, and a later save must reuse the line it finds, with its
// spelling, instead of adding a second one.
TEST_F(SettingsFileTest, SectionAndValueNamesMatchWithoutRegardToCase) {
    // The folder is not there before a first save, so tests that write the file themselves have to
    // make it.
    MakeFolder(SettingsFolder());
    WriteFile(SettingsFile(),
              "[TALDRINMAP]\r\nmapdir=/x\r\nCURRENT MAP=m\r\n\r\n[Other]\nExeDir=/not this\n");
    EXPECT_EQ(m_store.LoadFolders().mapDir, "/x");
    // ExeDir exists only under [Other], so finding it would mean that sections are ignored.
    EXPECT_EQ(m_store.LoadFolders().exeDir, "");
    EXPECT_EQ(m_store.LoadCurrentMap(), "m");
    m_store.SaveCurrentMap("n");
    // Only the value of the matched line changes, but the whole file comes out with plain line
    // feeds where it had CRLF.
    EXPECT_EQ(ReadFile(SettingsFile()),
              "[TALDRINMAP]\nmapdir=/x\nCURRENT MAP=n\n\n[Other]\nExeDir=/not this\n");
}

// Comments, a byte-order mark and blanks around names, as an editor or another INI writer leaves
// them: read as INI readers read them, and kept as they were when another value changes.
TEST_F(SettingsFileTest, ReadsCommentsMarkAndBlanksAsIniReadersDoAndKeepsThem) {
    // The mark stands before a comment, the section name has blanks inside and outside its
    // brackets, and two lines that look like values are commented out. Current Map appears only in
    // another section, so it must read as empty.
    const std::string text =
        "\xEF\xBB\xBF; written by hand\n"
        "# another comment\n"
        "  [ TaldrinMap ]  \n"
        "  ; MapDir=/commented out\n"
        "\tMapDir = /maps \n"
        "#ExeDir=/commented out\n"
        "\n"
        "[Other]\n"
        "Current Map=not this\n";
    MakeFolder(SettingsFolder());
    WriteFile(SettingsFile(), text);
    EXPECT_EQ(m_store.ReadProblem(), std::nullopt);
    EXPECT_EQ(m_store.LoadFolders().mapDir, "/maps");
    EXPECT_EQ(m_store.LoadFolders().exeDir, "");
    EXPECT_EQ(m_store.LoadCurrentMap(), "");
    ASSERT_TRUE(m_store.SaveCurrentMap("mine"));
    // The new value goes right after the last value of its own section, before the comment and the
    // blank line that follow, and the line of the same name under [Other] is left alone.
    EXPECT_EQ(ReadFile(SettingsFile()),
              "\xEF\xBB\xBF; written by hand\n# another comment\n  [ TaldrinMap ]  \n"
              "  ; MapDir=/commented out\n\tMapDir = /maps \nCurrent Map=mine\n#ExeDir=/commented out\n\n"
              "[Other]\nCurrent Map=not this\n");
    EXPECT_EQ(m_store.LoadCurrentMap(), "mine");
}

// Each value would be lost or misread if written as it is: blanks trimmed, a line break ending the
// line, a backslash taken as an escape. Saving and loading must undo each other for all of them.
TEST_F(SettingsFileTest, NulBlanksAndLineBreaksInValuesReadBackTheSame) {
    // The length is given because a string made from the literal alone would stop at the NUL and
    // hold just "nul".
    const std::string values[] = {std::string("nul\0inside", 10),
                                  std::string("\0", 1),
                                  " lead",
                                  "trail\t",
                                  "\r\n",
                                  "back\\slash",
                                  "; not a comment",
                                  "[not a section]"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(m_store.SaveCurrentMap(value));
        EXPECT_EQ(m_store.LoadCurrentMap(), value);
        EXPECT_EQ(ReadFile(SettingsFile())->find('\0'), std::string::npos) << "the file stays text";
    }
}

// A file this program cannot read is someone's data: reads give nothing, and a save reports why
// and leaves the file as it is.
TEST_F(SettingsFileTest, GarbledFileReadsAsNothingStoredAndIsNeverWrittenOver) {
    const std::pair<std::string, const char*> garbled[] = {
        {"[TaldrinMap]\nMapDir=/x\n" + std::string("\x7F"
                                                   "ELF\0\0\x01",
                                                   7),
         "line 3 holds a NUL byte"},
        {"MapDir=/before any section\n", "line 1 stands before any [section]"},
        {"[TaldrinMap\nMapDir=/x\n", "line 1 is not a [section]"},
        {"[TaldrinMap]\nMapDir\n", "line 2 is not a name=value line"},
        {"[TaldrinMap]\n=/no name\n", "line 2 has no name before its '='"},
        {"[TaldrinMap]\nMapDir=/broken escape \\q\n", "line 2 has a broken \\ escape"},
        {"[TaldrinMap]\nMapDir=/trailing backslash\\\n", "line 2 has a broken \\ escape"},
    };
    MakeFolder(SettingsFolder());
    for (const auto& [text, why] : garbled) {
        SCOPED_TRACE(text);
        WriteFile(SettingsFile(), text);
        EXPECT_EQ(m_store.LoadFolders().mapDir, "");
        EXPECT_EQ(m_store.LoadCurrentMap(), "");
        // The problem and the reason of a failed save are the same text, the file's path and what
        // is wrong with it.
        EXPECT_EQ(m_store.ReadProblem(), SettingsFile() + ": " + why);
        const SaveResult saved = m_store.SaveCurrentMap("fresh");
        EXPECT_FALSE(saved.stored);
        EXPECT_EQ(saved.reason, SettingsFile() + ": " + why);
        EXPECT_FALSE(m_store.SaveFolders("/maps", "/game"));
        // Compared after both kinds of save have been tried, so neither may have touched the file.
        EXPECT_EQ(ReadFile(SettingsFile()), text);
    }
}

// Here the contents cannot be had at all, unlike a garbled file, and the reason comes from the
// system. A save must not take this for a file that does not exist yet.
TEST_F(SettingsFileTest, UnreadableFileReadsAsNothingStoredAndSavesReportIt) {
    MakeFolder(SettingsFile());  // a folder where the file should be: it opens, its read fails
    const SaveResult saved = m_store.SaveFolders("/maps", "/game");
    EXPECT_FALSE(saved.stored);
    EXPECT_EQ(saved.reason, SettingsFile() + ": " + SystemText(EISDIR));
    EXPECT_EQ(m_store.ReadProblem(), saved.reason);
    EXPECT_EQ(m_store.LoadFolders().mapDir, "");
    // The lock file is there although nothing was stored, so a failed save leaves it behind just
    // as a good one does.
    EXPECT_EQ(FolderNames(SettingsFolder()),
              (std::vector<std::string>{std::string(kTestProgramName) + ".ini",
                                        std::string(kTestProgramName) + ".ini.lock"}));
}

// Many processes saving different values at the same moment: every value is there at the end.
TEST_F(SettingsFileTest, WritersAtOnceKeepEachOthersValues) {
    constexpr int kWriters = 8;
    std::vector<pid_t> children;
    for (int i = 0; i < kWriters; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            for (int round = 0; round < 20; ++round) {
                // The write stands to the left of &&, so it runs in every round even after an
                // earlier one failed, and one failure is still remembered in ok.
                ok = static_cast<bool>(settings_backend::Write(("Writer " + std::to_string(i)).c_str(),
                                                               std::to_string(round))) &&
                     ok;
            }
            // _exit leaves at once, without destructors or exit handlers. An ordinary return would
            // run the rest of the tests and the fixture's clean-up in the child as well.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        // All children must have ended before the values are read, or a writer might still be
        // short of its last round.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int i = 0; i < kWriters; ++i) {
        // Rounds count from 0 to 19, so 19 is the last value of each writer; an older number would
        // mean that a later save was lost.
        EXPECT_EQ(settings_backend::Read(("Writer " + std::to_string(i)).c_str()), "19") << "writer " << i;
    }
}

}  // namespace
