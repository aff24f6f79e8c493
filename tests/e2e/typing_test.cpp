// Finding a map by typing in the focused list: the typed prefix selects the next entry that
// begins with it and the label shows it, a repeated character steps through the entries that
// begin with it, a pause of more than a second starts a new prefix; the paging keys still work.
#include <algorithm>

#include "tests/e2e/harness/settings_registry.h"
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

class Typing : public PellorinTest {
protected:
    void SetUp() override {
        PellorinTest::SetUp();
        // More rows than the list shows at once; four begin with c.
        AddMaps({MakeMap("Canyon7", "Red Canyon"), MakeMap("COAST04", "Harbour Run"), MakeMap("cave", ""),
                 MakeMap("Desert2", "Dune Sea"), MakeMap("glacier", "Frozen Pass"),
                 MakeMap("Cobalt", "Blue Hills"), MakeMap("marsh01", "Fen"), MakeMap("ForestA", "Wood"),
                 MakeMap("PLAINS9", "Fields"), MakeMap("vulcan1", "Fire"), MakeMap("Tundra2", "White"),
                 MakeMap("Valley5", "Hidden"), MakeMap("ISLES03", "Isles"), MakeMap("RIVERS1", "Rivers")});
        StoreFolders();
        Launch();
        m_entries = ListedEntries();
    }

    // Types the characters one key after another, as fast as the input goes.
    void Type(const std::string& text) {
        BringToFront(m_hDialog);
        for (char c : text) PressKey(static_cast<WORD>(std::toupper(static_cast<unsigned char>(c))));
    }

    void TypeWithShift(const std::string& capitals) {
        BringToFront(m_hDialog);
        for (char c : capitals) PressKeyWith(VK_SHIFT, static_cast<WORD>(c));
    }

    // Lets the typed prefix run out: the next key starts a new one.
    static void PauseTyping() { Sleep(1300); }

    int Row(const std::string& entry) const {
        const auto it = std::find(m_entries.begin(), m_entries.end(), entry);
        EXPECT_NE(it, m_entries.end()) << entry << " is not listed";
        return static_cast<int>(it - m_entries.begin());
    }

    // The entry is selected in the list and shown in the label, as after a click on it.
    void ExpectSelected(const std::string& entry) {
        const int row = Row(entry);
        EXPECT_TRUE(WaitUntil([&] { return ListSelection() == row; }, 5000))
            << "selected row " << ListSelection() << " instead of " << entry;
        ExpectLabelShows(kSelectedLabel, entry);
    }

    // The entries that begin with c, in the list's order, starting after row `after`.
    std::vector<std::string> EntriesWithCAfter(int after) const {
        std::vector<std::string> found;
        for (size_t step = 1; step <= m_entries.size(); ++step) {
            const std::string& entry = m_entries[(after + step) % m_entries.size()];
            if (entry[0] == 'c') found.push_back(entry);
        }
        return found;
    }

    std::vector<std::string> m_entries;
};

TEST_F(Typing, APrefixSelectsTheEntryAndTheLabelShowsIt) {
    // c and ca may stop at other entries first; cav begins only one.
    Type("cav");
    ExpectSelected("cave");
    PauseTyping();
    Type("cob");
    ExpectSelected("cobalt  :  Blue Hills");
    PauseTyping();
    TypeWithShift("DES");  // without regard to case
    ExpectSelected("desert2  :  Dune Sea");
    EXPECT_EQ(ReadSetting("Current Map"), std::nullopt) << "typing installs nothing";
}

TEST_F(Typing, OneCharacterRepeatedStepsThroughItsEntries) {
    Type("d");
    ExpectSelected("desert2  :  Dune Sea");
    const std::vector<std::string> cs = EntriesWithCAfter(Row("desert2  :  Dune Sea"));
    ASSERT_EQ(cs.size(), 4u) << "canyon7, coast04, cave, cobalt";
    PauseTyping();
    for (size_t i = 0; i <= cs.size(); ++i) {
        Type("c");
        ExpectSelected(cs[i % cs.size()]);  // and round again to the first
    }
}

TEST_F(Typing, APauseOfMoreThanASecondStartsANewPrefix) {
    // In one burst, "gm" begins no entry: the selection stays where "g" took it.
    Type("gm");
    ExpectSelected("glacier  :  Frozen Pass");
    PauseTyping();
    Type("m");
    ExpectSelected("marsh01  :  Fen");
}

TEST_F(Typing, PagingKeysStillMoveTheSelectionAndTheLabel) {
    Type("g");
    ExpectSelected("glacier  :  Frozen Pass");
    PressKeyInMain(VK_END);
    ExpectSelected(m_entries.back());
    PressKeyInMain(VK_HOME);
    ExpectSelected(m_entries.front());
    PressKeyInMain(VK_NEXT);
    ASSERT_TRUE(WaitUntil([&] { return ListSelection() > 0; }, 5000)) << "Page Down moved nothing";
    ExpectLabelShows(kSelectedLabel, m_entries[ListSelection()]);
    PressKeyInMain(VK_PRIOR);
    ExpectSelected(m_entries.front());
}

}  // namespace
}  // namespace e2e
