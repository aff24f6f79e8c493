// The system menu's map-code item: the selected map's code and the slot's as the player reads
// them, whether they match, and the code the program leaves on the clipboard.
#include "tests/e2e/harness/user_input.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

// Maps whose codes were worked out by hand from their bytes (the README's test vector first).
const MapFiles kVector{"vector", "Test Vector", "Name=Test Vector\r\n", std::string("\x00\x01\x02\x03", 4)};
const char kVectorCode[] = "F2P6V-6M95G";
const MapFiles kSecond{"second", "Second Map", "Name=Second Map\r\n", "\x10\x20\x30"};
const char kSecondCode[] = "H9STV-B2HEN";

// The clipboard's text, read as another program reads it once the program has let it go.
std::optional<std::string> ClipboardText() {
    std::optional<std::string> text;
    WaitUntil([&] {
        if (!OpenClipboard(nullptr)) return false;
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return true;
    });
    return text;
}

void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    EXPECT_NE(SetClipboardData(CF_TEXT, block), nullptr);
    CloseClipboard();
}

class MapCode : public PellorinTest {
protected:
    int RowOf(const MapFiles& map) const {
        const std::vector<std::string> entries = ListedEntries();
        return static_cast<int>(std::find(entries.begin(), entries.end(), map.Entry()) - entries.begin());
    }
    // Opens the system menu with Alt+Space and chooses "Map Codes..." by its letter, D (the
    // pointer may rest over the menu, where it would move a selection made by arrow keys).
    void ChooseMapCodes() {
        OpenSystemMenu();
        PressKey('D');
    }
    std::string Selected(const MapFiles& map, const char* code) const {
        return "Selected map: " + map.Entry() + "\r\nIts code: " + code + "\r\n\r\n";
    }
    static std::string OnClipboard(const char* code) {
        return std::string("\r\n\r\n") + code + " is on the clipboard.";
    }
};

TEST_F(MapCode, ShowsBothCodesSaysWhetherTheSlotHoldsTheSelectedMapAndCopiesTheCode) {
    AddMaps({kVector, kSecond});
    StoreFolders();
    Launch();
    PutOnClipboard("earlier text");
    const struct {
        const char* what;
        const MapFiles& select;
        bool install;
        std::string text;
        const char* clipboard;
    } steps[] = {
        {"an empty slot", kVector, false,
         Selected(kVector, kVectorCode) + "The game's slot holds no map." + OnClipboard(kVectorCode),
         kVectorCode},
        {"the selected map installed", kVector, true,
         Selected(kVector, kVectorCode) + "The game's slot: " + kVectorCode +
             "\r\nThe slot holds the selected map." + OnClipboard(kVectorCode),
         kVectorCode},
        {"another map selected", kSecond, false,
         Selected(kSecond, kSecondCode) + "The game's slot: " + kVectorCode +
             "\r\nThe slot holds another map." + OnClipboard(kSecondCode),
         kSecondCode},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.install) {
            DoubleClickRow(RowOf(step.select));
            ExpectInstalled(step.select);
        } else {
            ClickRow(RowOf(step.select));
        }
        ChooseMapCodes();
        ExpectMessage(step.text, BoxIcon::Information);
        EXPECT_EQ(ClipboardText(), std::string(step.clipboard));
        ASSERT_TRUE(m_app->IsRunning());
    }
    const DWORD cache = GetFileAttributesA((m_mapDir + "\\.pellorin-codes-windows").c_str());
    ASSERT_NE(cache, INVALID_FILE_ATTRIBUTES) << "no codes were kept";
    EXPECT_TRUE(cache & FILE_ATTRIBUTE_HIDDEN) << "the code cache is not hidden";
}

TEST_F(MapCode, AMapWithoutItsBinFileHasNoCodeAndTheClipboardKeepsItsText) {
    MapFiles half = MakeMap("halfmap", "Half");
    AddMaps({half});
    ASSERT_EQ(DeleteFileA((m_mapDir + "\\halfmap.bin").c_str()), TRUE);
    StoreFolders();
    Launch();
    PutOnClipboard("earlier text");
    ClickRow(0);
    ChooseMapCodes();
    std::string reason = SystemText(ERROR_FILE_NOT_FOUND);
    reason.erase(reason.find_last_not_of("\r\n") + 1);
    ExpectMessage("Selected map: " + half.Entry() + "\r\nIt has no code: " + m_mapDir +
                      "\\halfmap.bin: " + reason + "\r\n\r\nThe game's slot holds no map.",
                  BoxIcon::Information);
    EXPECT_EQ(ClipboardText(), std::string("earlier text"));
}

}  // namespace
}  // namespace e2e
