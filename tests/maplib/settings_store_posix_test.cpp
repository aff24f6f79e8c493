// The settings file outside Windows: where it lives, how it reads, and what a broken one gives.
#include <gtest/gtest.h>

#include <cstdlib>

#include "maplib/settings_store.h"
#include "tests/maplib/test_support.h"

namespace {

// Checks the store in both directions against raw file text: some tests save through it and read
// the file back, others plant a file and load it. The fixture points XDG_CONFIG_HOME at a fresh
// temporary folder for each test, and the path helpers read that variable on every call. A test
// that plants a file must make the folder first, since WriteFile creates none.
class SettingsFileTest : public testing::Test {
protected:
    // Needs XDG_CONFIG_HOME to be set: getenv returns null for an unset variable, and a
    // std::string must not be built from null.
    std::string SettingsFolder() const { return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Taldrin"; }
    std::string SettingsFile() const { return SettingsFolder() + "/" + kTestProgramName + ".ini"; }

    // Stays above m_store: members are built in order and destroyed in reverse, so the variable is
    // redirected for the store's whole life.
    SettingsIsolation m_settings;
    SettingsStore m_store;
};

TEST_F(SettingsFileTest, IsNamedAfterTheProgramAndWrittenWithoutLeftovers) {
    m_store.SaveFolders("/maps", "/game");
    m_store.SaveCurrentMap("mymap01  :  Twin Rivers");
    EXPECT_EQ(ReadFile(SettingsFile()),
              "[TaldrinMap]\nMapDir=/maps\nExeDir=/game\nCurrent Map=mymap01  :  Twin Rivers\n");
    EXPECT_EQ(FolderNames(SettingsFolder()),
              std::vector<std::string>{std::string(kTestProgramName) + ".ini"});
}

TEST_F(SettingsFileTest, FallsBackToDotConfigInTheHomeFolder) {
    TempDir home;
    // Copied into strings because the pointers from getenv may no longer be valid after setenv or
    // unsetenv.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string savedConfig = std::getenv("XDG_CONFIG_HOME");
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    m_store.SaveCurrentMap("at home");
    // Spelled out by hand, as SettingsFile() cannot be called while XDG_CONFIG_HOME is unset. The
    // load below must also come before the variables are restored, or it would not exercise the
    // fallback.
    const auto text = ReadFile(home.path() + "/.config/Taldrin/" + kTestProgramName + ".ini");
    const std::string readBack = m_store.LoadCurrentMap();
    setenv("HOME", savedHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    EXPECT_EQ(text, "[TaldrinMap]\nCurrent Map=at home\n");
    EXPECT_EQ(readBack, "at home");
}

TEST_F(SettingsFileTest, SectionAndValueNamesMatchWithoutRegardToCase) {
    MakeFolder(SettingsFolder());
    // The ExeDir line sits under [Other], so exeDir must read as empty. After the save, the names
    // keep the spelling found here, while the CRLF endings become LF and the blank line goes.
    WriteFile(SettingsFile(),
              "[TALDRINMAP]\r\nmapdir=/x\r\nCURRENT MAP=m\r\n\r\n[Other]\nExeDir=/not this\n");
    EXPECT_EQ(m_store.LoadFolders().mapDir, "/x");
    EXPECT_EQ(m_store.LoadFolders().exeDir, "");
    EXPECT_EQ(m_store.LoadCurrentMap(), "m");
    m_store.SaveCurrentMap("n");
    EXPECT_EQ(ReadFile(SettingsFile()),
              "[TALDRINMAP]\nmapdir=/x\nCURRENT MAP=n\n[Other]\nExeDir=/not this\n");
}

TEST_F(SettingsFileTest, GarbledFileReadsAsNothingStoredAndIsReplacedByTheNextWrite) {
    // The first literal is split so that the E is not taken as another hex digit of \x7F. Its
    // length, 4 + 3 = 7, is given because a plain C string would end at the first zero byte.
    const std::string garbled[] = {
        std::string("\x7F"
                    "ELF\0\0\x01",
                    7),
        "MapDir=/before any section\n",
        "[TaldrinMap\nMapDir=/x\n",
        "[TaldrinMap]\nMapDir\n",
        "[TaldrinMap]\n=/no name\n",
        "[TaldrinMap]\nMapDir=/broken escape \\q\n",
        "[TaldrinMap]\nMapDir=/trailing backslash\\\n",
    };
    MakeFolder(SettingsFolder());
    for (const std::string& text : garbled) {
        SCOPED_TRACE(text);
        WriteFile(SettingsFile(), text);
        EXPECT_EQ(m_store.LoadFolders().mapDir, "");
        EXPECT_EQ(m_store.LoadCurrentMap(), "");
        m_store.SaveCurrentMap("fresh");
        EXPECT_EQ(m_store.LoadCurrentMap(), "fresh");
        // Still empty after a good write: nothing of the garbled text, such as its /x, may come
        // back once the file is sound.
        EXPECT_EQ(m_store.LoadFolders().mapDir, "");
    }
}

TEST_F(SettingsFileTest, UnreadableFileReadsAsNothingStored) {
    MakeFolder(SettingsFile());  // a folder where the file should be
    m_store.SaveFolders("/maps", "/game");
    EXPECT_EQ(m_store.LoadFolders().mapDir, "");
    // The save could not replace the folder, and it must not leave a temporary file beside it
    // either.
    EXPECT_EQ(FolderNames(SettingsFolder()),
              std::vector<std::string>{std::string(kTestProgramName) + ".ini"});
}

}  // namespace
