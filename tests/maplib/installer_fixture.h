// A map folder, a game folder with or without slot files, and a settings store for installer tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "maplib/map_catalog.h"
#include "maplib/names/slot_names.h"
#include "maplib/slot/map_installer.h"
#include "tests/maplib/test_support.h"

class InstallerTest : public testing::Test {
protected:
    static constexpr const char* kPreviousMap = "previous  :  Earlier Map";
    static constexpr const char* kOldSlotIni = "[Basic]\nName=Old Slot\n";
    static constexpr const char* kOldSlotBin = "old slot\0bytes";

    void SetUp() override { m_store.SaveCurrentMap(kPreviousMap); }

    // Back to an empty map folder, an empty game folder and the earlier Current Map, without identity.
    void ResetFolders() {
        EmptyFolder(MapDir());
        EmptyFolder(ExeDir());
        m_store.SaveCurrentMap(kPreviousMap);
        m_store.SaveCurrentMapFile("");
    }

    std::string MapDir() const { return m_maps.path(); }
    // The names in the game folder but the lock file, which may stay there: lower-cased, sorted.
    std::vector<std::string> GameFolderNames() const {
        std::vector<std::string> names = FolderNames(ExeDir());
        names.erase(std::remove(names.begin(), names.end(), slot_names::kLockFileName), names.end());
        return names;
    }
    std::string ExeDir() const { return m_game.path(); }

    // NAME.ini with the title's "Name=" line and NAME.bin with bytes of every kind.
    void MakeMap(const std::string& fileBase, const std::string& title) {
        WriteFile(m_maps / (fileBase + ".ini"), "[Basic]\r\nName=" + title + "\r\nPlayers=4\r\n");
        WriteFile(m_maps / (fileBase + ".bin"), BinContents(fileBase));
    }
    static std::string BinContents(const std::string& fileBase) {
        return std::string("BIN\0\r\n\x1A\xFF", 8) + fileBase;
    }
    // The selection the list gives for the row of the map whose file base is fileBase.
    MapSelection ListedSelection(const std::string& fileBase) const {
        const MapScan scan = MapCatalog::Scan(MapDir());
        for (std::size_t i = 0; i < scan.m_fileBases.size(); ++i) {
            if (scan.m_fileBases[i] == fileBase) return {scan.m_entries[i], fileBase};
        }
        ADD_FAILURE() << "not listed: " << fileBase;
        return {};
    }
    InstallOutcome InstallSelection(const MapSelection& selection, const std::string& installed = "") {
        return MapInstaller::Install(selection, installed, false, MapDir(), ExeDir(), m_store);
    }
    // The slot holds the map whose .ini and .bin have these names.
    void ExpectSlotHolds(const std::string& iniName, const std::string& binName) {
        EXPECT_EQ(GameFolderNames(), (std::vector<std::string>{"scm01ea.bin", "scm01ea.ini"}));
        EXPECT_EQ(ReadFile(m_game / "SCM01EA.ini"), ReadFile(m_maps / iniName));
        EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin"), ReadFile(m_maps / binName));
    }
    void MakeOldSlot() {
        WriteFile(m_game / "SCM01EA.ini", kOldSlotIni);
        WriteFile(m_game / "SCM01EA.bin", std::string(kOldSlotBin, 14));
    }
    // The entry alone, without its file: the installer takes the base name from the text.
    InstallOutcome Install(const std::string& selected, const std::string& installed = "",
                           bool noMaps = false) {
        return MapInstaller::Install(MapSelection{selected, ""}, installed, noMaps, MapDir(), ExeDir(),
                                     m_store);
    }

    // The slot as it was before: the old pair, or no file at all; nothing else in the folder.
    void ExpectSlotUnchanged(bool hadOldSlot) {
        if (hadOldSlot) {
            EXPECT_EQ(ReadFile(m_game / "SCM01EA.ini"), kOldSlotIni);
            EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin"), std::string(kOldSlotBin, 14));
            EXPECT_EQ(GameFolderNames(), (std::vector<std::string>{"scm01ea.bin", "scm01ea.ini"}));
        } else {
            EXPECT_EQ(GameFolderNames(), std::vector<std::string>{});
        }
        EXPECT_EQ(m_store.LoadCurrentMap(), kPreviousMap);
    }

    SettingsIsolation m_settings;
    SettingsStore m_store;
    TempDir m_maps;
    TempDir m_game;
};
