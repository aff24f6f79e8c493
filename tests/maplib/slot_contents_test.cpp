// Telling which map's files the slot holds: the first map of the slot's sizes compared side by
// side, later ones by their digests, the title read on the way and the slot's fingerprint from the
// same reads.
#include <gtest/gtest.h>

#include "maplib/codes/fingerprint.h"
#include "maplib/slot/slot_contents.h"
#include "tests/maplib/test_support.h"

namespace {

struct Pair {
    std::string ini, bin;
};

class SlotContentsTest : public ::testing::Test {
protected:
    // A map of the folder: NAME.ini with the title and the rest of its bytes, and NAME.bin.
    Pair WriteMap(const std::string& name, const std::string& ini, const std::string& bin) {
        const Pair pair{m_dir / (name + ".ini"), m_dir / (name + ".bin")};
        WriteFile(pair.ini, ini);
        WriteFile(pair.bin, bin);
        return pair;
    }
    std::optional<platform::Sha256Digest> SlotFingerprint() {
        return codes::FingerprintOfFiles(m_dir / "SCM01EA.ini", m_dir / "SCM01EA.bin").digest;
    }
    SlotContents Slot(const std::string& ini, const std::string& bin) {
        const Pair slot = WriteMap("SCM01EA", ini, bin);
        return SlotContents(slot.ini, slot.bin, ini.size(), bin.size());
    }

    TempDir m_dir;
};

const std::string kIni = "[Basic]\r\nName=Twin Rivers\r\nPlayers=4\r\n";
const std::string kBin(200000, 'b');  // more than one block of the comparison

std::string Changed(std::string bytes, std::size_t at) {
    bytes[at] ^= 1;
    return bytes;
}

struct Candidate {
    const char* what;
    std::string ini, bin;
    bool holds;
};

// Each table is the maps in the order they are asked about, one slot for all of them, so that
// the first is compared side by side and the others by digest.
void ExpectAnswers(SlotContents& slot, const std::string& dirLabel, const std::vector<Pair>& pairs,
                   const std::vector<Candidate>& candidates) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::optional<std::string> title;
        EXPECT_EQ(slot.HeldBy(pairs[i].ini, pairs[i].bin, title), candidates[i].holds)
            << dirLabel << ": " << candidates[i].what;
        if (candidates[i].holds) {
            EXPECT_EQ(title, "Twin Rivers") << candidates[i].what;
        }
    }
}

TEST_F(SlotContentsTest, FindsTheMapOfTheSlotsBytesWhereverItIsAsked) {
    const std::vector<Candidate> maps = {
        {"another .ini of the same size", Changed(kIni, 12), kBin, false},
        {"another .bin of the same size", kIni, Changed(kBin, 150000), false},
        {"a .bin of another size", kIni, kBin + "x", false},
        {"the slot's bytes", kIni, kBin, true},
        {"the slot's bytes again", kIni, kBin, true},
    };
    // The slot's bytes at each place of the order: first (side by side) and after others (digests).
    for (std::size_t first = 0; first < maps.size(); ++first) {
        std::vector<Candidate> order(maps.begin() + first, maps.end());
        order.insert(order.end(), maps.begin(), maps.begin() + first);
        SlotContents slot = Slot(kIni, kBin);
        std::vector<Pair> pairs;
        for (std::size_t i = 0; i < order.size(); ++i)
            pairs.push_back(WriteMap("map" + std::to_string(i), order[i].ini, order[i].bin));
        ExpectAnswers(slot, "starting with " + std::string(order.front().what), pairs, order);
        EXPECT_EQ(slot.Fingerprint(), SlotFingerprint()) << "starting with " << order.front().what;
    }
}

// The slot's fingerprint comes from the comparisons' reads, whichever files they read and how far.
TEST_F(SlotContentsTest, TakesTheSlotsFingerprintFromTheSameReads) {
    const std::vector<Candidate> asked = {
        {"no map at all", "", "", false},
        {"a map of other sizes", kIni + "x", kBin, false},
        {"another .ini (the .bin never compared)", Changed(kIni, 12), kBin, false},
        {"a .bin that differs in its first block", kIni, Changed(kBin, 3), false},
        {"a .bin that differs in its last block", kIni, Changed(kBin, 199999), false},
        {"the slot's bytes", kIni, kBin, true},
    };
    for (const Candidate& map : asked) {
        SlotContents slot = Slot(kIni, kBin);
        if (!map.ini.empty()) {
            const Pair pair = WriteMap("map", map.ini, map.bin);
            std::optional<std::string> title;
            EXPECT_EQ(slot.HeldBy(pair.ini, pair.bin, title), map.holds) << map.what;
        }
        EXPECT_EQ(slot.Fingerprint(), SlotFingerprint()) << map.what;
    }

    SlotContents grown = Slot(kIni, kBin);
    WriteFile(m_dir / "SCM01EA.bin", kBin + "more");  // after its size was taken
    EXPECT_EQ(grown.Fingerprint(), std::nullopt) << "a slot file longer than its size";
    SlotContents gone(m_dir / "gone.ini", m_dir / "gone.bin", kIni.size(), kBin.size());
    EXPECT_EQ(gone.Fingerprint(), std::nullopt) << "a slot whose files are gone";
}

TEST_F(SlotContentsTest, AFileThatCannotBeReadHoldsNoKnownBytes) {
    SlotContents slot = Slot(kIni, kBin);
    const Pair missingBin{WriteMap("nobin", kIni, kBin).ini, m_dir / "none.bin"};
    std::optional<std::string> title;
    EXPECT_FALSE(slot.HeldBy(missingBin.ini, missingBin.bin, title)) << "a map without its .bin";
    EXPECT_FALSE(slot.HeldBy(m_dir / "none.ini", missingBin.bin, title)) << "a map without its files";
    const Pair whole = WriteMap("whole", kIni, kBin);
    EXPECT_TRUE(slot.HeldBy(whole.ini, whole.bin, title)) << "the map after those";

    SlotContents gone(m_dir / "gone.ini", m_dir / "gone.bin", kIni.size(), kBin.size());
    EXPECT_FALSE(gone.HeldBy(whole.ini, whole.bin, title)) << "a slot whose files are gone";
    EXPECT_FALSE(gone.HeldBy(whole.ini, whole.bin, title)) << "asked again";
}

TEST_F(SlotContentsTest, ReadsTheTitleOfTheMapThatHoldsTheSlot) {
    const std::string noTitle = "[Basic]\r\nPlayers=4\r\n";
    SlotContents slot = Slot(noTitle, "bin");
    const Pair first = WriteMap("first", noTitle, "bin"), second = WriteMap("second", noTitle, "bin");
    std::optional<std::string> title = std::string("left over");
    ASSERT_TRUE(slot.HeldBy(first.ini, first.bin, title));
    EXPECT_EQ(title, std::nullopt) << "compared side by side";
    title = std::string("left over");
    ASSERT_TRUE(slot.HeldBy(second.ini, second.bin, title));
    EXPECT_EQ(title, std::nullopt) << "compared by digest";
}

}  // namespace
