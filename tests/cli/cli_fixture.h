// The fixture of the command-line tests: a map folder and a game folder of its own, settings kept
// apart from the user's (natively a private configuration folder; under Wine the program's
// registry key, emptied before and after), and the real program run on them.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/maplib/test_support.h"

// Another program name whose settings the tests use beside PELLORIN's.
constexpr char kOtherProfile[] = "OTHERPRG";

// Natively: the configuration folder (made now) where the program keeps its settings file. Under
// Wine: the registry keys of PELLORIN and kOtherProfile, emptied. EndCliSettings empties them again.
void StartCliSettings(const std::string& configFolder);
void EndCliSettings();
// Natively: the settings file of the program name.
std::string CliSettingsFile(const std::string& programName = "PELLORIN");

// The system's text for the error as the program prints it: without the line break Windows ends it with.
std::string SystemLine(unsigned long code);

struct CliMap {
    std::string base;   // as the files are named
    std::string title;  // the "Name=" line's text (code page bytes); empty: none
    std::string Entry() const;
};

// The maps in the order the folder lists their .ini files.
std::vector<CliMap> InFolderOrder(const std::string& folder, const std::vector<CliMap>& maps);
// The control characters of the output but its line ends (and the C1 control the fixtures use),
// by their codes; empty when the program sent none.
std::string RawControls(const std::string& text);

class CliTest : public testing::Test {
protected:
    CliTest();
    ~CliTest() override;

    // Writes the map's two files, each with contents of its own.
    void AddMap(const CliMap& map);
    void AddMaps(const std::vector<CliMap>& maps);
    std::string IniBytes(const CliMap& map) const;
    std::string BinBytes(const CliMap& map) const;
    // Stores both folders through the program's config command.
    void SetFolders();

    std::string SlotPath(const char* extension) const;
    // The slot holds exactly the map's two files.
    void ExpectSlotHolds(const CliMap& map) const;
    // The slot holds what PutOldSlot put there.
    void PutOldSlot();
    void ExpectOldSlot() const;
    void ExpectSlotEmpty() const;

    static std::string Lines(const std::string& output);  // without Windows' carriage returns

    TempDir m_root;
    std::string m_maps, m_game;
};
