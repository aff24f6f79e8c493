// A journal in the game folder that this program did not write: planted, or made up field by field.
#include "maplib/platform/platform.h"
#include "maplib/slot/slot_journal.h"
#include "tests/maplib/installer_fixture.h"

namespace {

const char kRejectedJournal[] = ".pellorin-journal.rejected";
const char kMadeUpMap[] = "madeup1  :  Made Up";
const char kPrecious[] = "precious bytes";
const char kAsideBytes[] = "bytes put aside";

// How a planted journal's fields are set.
enum class Plant {
    NotAJournal,         // any other text
    IniNameOutside,      // file 0's slot name leads out of the game folder
    BinNameOutside,      // file 1's slot name does, and an aside file is there to move out
    NamesSwapped,        // the .bin's slot name for the .ini and back
    ShortSlotName,       // "SCM01EA" without its extension
    HadOldNotAFlag,      // "yes" where 0 or 1 belongs
    IdentityOfNothing,   // the slot's sizes, and an identity text that is not one
    IdentityOfOtherMap,  // the slot's sizes, and an identity of other sizes
    KillThatStoresAMap,  // a Kill whose result is a map
    SizesOfNothing,      // sound, but the slot holds other files and no earlier map is named
    NothingWasThere,     // sound, says no slot file was there, yet the slot holds other files
};

struct PlantCase {
    const char* name;
    Plant plant;
    bool rejected;  // kept aside, not acted on
};

class PlantedJournal : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        MakeOldSlot();
        MakeFolder(m_outside.path());
        WriteFile(m_outside / "precious", kPrecious);
    }

    // A journal of an install whose fields are those a real one of the old slot would carry,
    // changed as the case says.
    SlotJournal Planted(Plant plant) const {
        SlotJournal journal;
        journal.kind = SlotJournal::Kind::Install;
        const std::string outside =
            ".." + std::string(1, platform::kPathSeparator) +
            m_outside.path().substr(m_outside.path().rfind(platform::kPathSeparator) + 1) +
            platform::kPathSeparator + "precious";
        const char* const names[] = {"SCM01EA.ini", "SCM01EA.bin"};
        for (std::size_t i = 0; i < 2; ++i) {
            SlotJournal::File& file = journal.files[i];
            file.slotName = names[i];
            file.source = outside;
            file.hadOld = true;
            const auto info = platform::StatFile(m_game / names[i]);
            file.newSize = info->size + 1;  // not the slot's files
            file.newWriteTime = info->writeTime;
        }
        journal.beforeMap = kMadeUpMap;
        journal.afterMap = kMadeUpMap;
        InstalledMap identity;
        identity.fileBase = "madeup1";
        identity.entry = kMadeUpMap;
        identity.iniSize = journal.files[0].newSize;
        identity.binSize = journal.files[1].newSize;
        identity.iniWriteTime = journal.files[0].newWriteTime;
        identity.binWriteTime = journal.files[1].newWriteTime;
        journal.afterMapFile = identity.Serialize();  // of the very files it names
        switch (plant) {
        case Plant::IniNameOutside:
            journal.files[0].slotName = outside;
            journal.files[0].hadOld = false;  // a rollback would delete what it names
            break;
        case Plant::BinNameOutside: journal.files[1].slotName = outside; break;
        case Plant::NamesSwapped: std::swap(journal.files[0].slotName, journal.files[1].slotName); break;
        case Plant::ShortSlotName: journal.files[0].slotName = "SCM01EA"; break;
        case Plant::HadOldNotAFlag: break;  // the text is changed once serialized
        case Plant::IdentityOfNothing:
        case Plant::IdentityOfOtherMap:
            for (SlotJournal::File& file : journal.files) --file.newSize;  // the slot's files now
            journal.afterMapFile =
                plant == Plant::IdentityOfNothing ? "not an identity" : identity.Serialize();
            break;
        case Plant::NotAJournal: break;  // the text is replaced once serialized
        case Plant::KillThatStoresAMap:
            journal.kind = SlotJournal::Kind::Kill;
            journal.afterMapFile.clear();
            for (SlotJournal::File& file : journal.files) file.newSize = 0, file.newWriteTime = 0;
            WriteFile(m_game / slot_files::AsideName(0), kAsideBytes);
            std::remove((m_game / "SCM01EA.ini").c_str());
            std::remove((m_game / "SCM01EA.bin").c_str());
            break;
        case Plant::SizesOfNothing: break;
        case Plant::NothingWasThere:
            for (SlotJournal::File& file : journal.files) file.hadOld = false;
            break;
        }
        return journal;
    }

    void PlantJournal(Plant plant) {
        std::string text = Planted(plant).Serialize();
        if (plant == Plant::NotAJournal) text = "not a journal";
        if (plant == Plant::HadOldNotAFlag) {
            const std::size_t flag = text.find("\n1:1\n");
            text.replace(flag, 5, "\n3:yes\n");
        }
        if (plant == Plant::BinNameOutside) WriteFile(m_game / slot_files::AsideName(1), kAsideBytes);
        WriteFile(m_game / slot_files::kJournal, text);
    }

    std::vector<std::string> GameFolderAfter(Plant plant, bool rejected) const {
        std::vector<std::string> names;
        if (plant != Plant::KillThatStoresAMap) names = {"scm01ea.bin", "scm01ea.ini"};
        if (rejected) {
            names.push_back(kRejectedJournal);
            if (plant == Plant::BinNameOutside) names.push_back(slot_files::AsideName(1));
            if (plant == Plant::KillThatStoresAMap) names.push_back(slot_files::AsideName(0));
        }
        for (std::string& name : names) platform::LowerCase(name);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_outside;
};

const PlantCase kPlantCases[] = {
    {"not a journal", Plant::NotAJournal, true},
    {"the .ini's slot name leads outside", Plant::IniNameOutside, true},
    {"the .bin's slot name leads outside", Plant::BinNameOutside, true},
    {"the slot names swapped", Plant::NamesSwapped, true},
    {"a slot name without its extension", Plant::ShortSlotName, true},
    {"a flag that is not 0 or 1", Plant::HadOldNotAFlag, true},
    {"an identity that is none", Plant::IdentityOfNothing, true},
    {"an identity of other files", Plant::IdentityOfOtherMap, true},
    {"a Kill that stores a map", Plant::KillThatStoresAMap, true},
    {"files the slot does not hold", Plant::SizesOfNothing, false},
    {"no earlier files, yet the slot holds some", Plant::NothingWasThere, false},
};

// Checked field by field: a journal that fails is kept aside and changes nothing; one that passes
// changes only the slot's own files, and stores its settings only for the files the slot holds.
TEST_F(PlantedJournal, IsCheckedFieldByFieldAndNeverLeadsOutOfTheGameFolder) {
    for (const PlantCase& c : kPlantCases) {
        SCOPED_TRACE(c.name);
        EmptyFolder(ExeDir());
        MakeOldSlot();
        WriteFile(m_outside / "precious", kPrecious);
        m_store.SaveCurrentMap(kPreviousMap);
        m_store.SaveCurrentMapFile("");
        PlantJournal(c.plant);

        EXPECT_EQ(MapInstaller::Repair(ExeDir(), m_store), c.rejected
                                                               ? MapInstaller::RepairResult::JournalRejected
                                                               : MapInstaller::RepairResult::Repaired);
        EXPECT_EQ(ReadFile(m_outside / "precious"), kPrecious);
        EXPECT_EQ(FolderNames(m_outside.path()), std::vector<std::string>{"precious"});
        EXPECT_EQ(GameFolderNames(), GameFolderAfter(c.plant, c.rejected));
        if (c.plant != Plant::KillThatStoresAMap) {
            EXPECT_EQ(ReadFile(m_game / "SCM01EA.ini"), kOldSlotIni);
            EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin"), std::string(kOldSlotBin, 14));
        }
        EXPECT_EQ(m_store.LoadCurrentMap(), kPreviousMap);
        EXPECT_EQ(m_store.LoadCurrentMapFile(), "");
        // Put aside, it stops nothing: the next repair has nothing to do.
        EXPECT_EQ(MapInstaller::Repair(ExeDir(), m_store), MapInstaller::RepairResult::NothingToDo);
    }
}

// Found by an install, a journal that fails its checks stops that install with a message that
// says where it went; the next install goes on.
TEST_F(PlantedJournal, FoundByAnInstallIsReportedAndTheNextInstallGoesOn) {
    MakeMap("newmap1", "New Map");
    PlantJournal(Plant::IniNameOutside);
    const InstallOutcome first = Install("newmap1  :  New Map");
    EXPECT_EQ(first.kind, InstallOutcome::CopyFailed);
    EXPECT_NE(first.message.find(kRejectedJournal), std::string::npos) << first.message;
    EXPECT_EQ(ReadFile(m_game / "SCM01EA.ini"), kOldSlotIni);
    EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin"), std::string(kOldSlotBin, 14));
    EXPECT_EQ(m_store.LoadCurrentMap(), kPreviousMap);
    EXPECT_EQ(ReadFile(m_outside / "precious"), kPrecious);

    EXPECT_EQ(Install("newmap1  :  New Map").kind, InstallOutcome::Installed);
    EXPECT_EQ(ReadFile(m_game / "SCM01EA.ini"), ReadFile(m_maps / "newmap1.ini"));
    EXPECT_EQ(ReadFile(m_game / "SCM01EA.bin"), BinContents("newmap1"));
}

}  // namespace
