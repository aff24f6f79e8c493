// The command-line fixture's folders, maps and slot checks.
#include "tests/cli/cli_fixture.h"

#include <cstdlib>

#include "maplib/platform/platform.h"

namespace {

// Contents that IniBytes and BinBytes cannot produce, so an old slot is never taken for an
// installed map. Neither text may hold a zero byte, where its conversion to a string would end.
const char kOldIni[] = "[Scenario]\r\nName=Green Acres\r\n";
const char kOldBin[] = "original slot\x01\x02";

}  // namespace

std::string SystemLine(unsigned long code) {
    std::string text = SystemText(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Gives a space and the decimal code for each control byte found: "\x1B[2J\a" gives " 27 7". Tabs
// count as well. A CR is a line end only right before an LF, so "a\rb" gives " 13".
std::string RawControls(const std::string& text) {
#ifdef _WIN32
    const std::string c1 = "\x9D";  // the Windows-1252 byte that converts to a C1 control
#else
    const std::string c1 = "\xC2\x9D";
#endif
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lineEnd =
            text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if ((byte < 0x20 && !lineEnd) || byte == 0x7F) found += " " + std::to_string(byte);
    }
    if (text.find(c1) != std::string::npos) found += " C1";
    return found;
}

// Goes through the folder's names and picks the matching maps, so a map whose .ini is not in the
// folder drops out. The names must match in case as well.
std::vector<CliMap> InFolderOrder(const std::string& folder, const std::vector<CliMap>& maps) {
    std::vector<CliMap> ordered;
    for (const std::string& name : FolderNamesInSystemOrder(folder)) {
        for (const CliMap& map : maps)
            if (name == map.base + ".ini") ordered.push_back(map);
    }
    return ordered;
}

std::string CliMap::Entry() const {
    std::string name = base.substr(0, 15);
    // The search starts at 1, so a dot in first place does not empty the name. "desert_v1.0"
    // becomes "desert_v1".
    const std::size_t dot = name.find('.', 1);
    if (dot != std::string::npos) name.resize(dot);
    // Only A to Z change; bytes of the code page stay as they are, whatever the locale.
    for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return title.empty() ? name : name + "  :  " + title;
}

CliTest::CliTest() : m_maps(m_root / "maps"), m_game(m_root / "game") {
    MakeFolder(m_maps);
    MakeFolder(m_game);
    // Must come before the first RunCli, which would otherwise work on the user's own settings.
    StartCliSettings(m_root / "config");
}

CliTest::~CliTest() { EndCliSettings(); }

// The Author line carries the base name, so maps of the same title still differ in their bytes.
std::string CliTest::IniBytes(const CliMap& map) const {
    std::string text = "[Basic]\r\nAuthor=" + map.base + "\r\n";
    if (!map.title.empty()) text += "Name=" + map.title + "\r\n";
    return text;
}

std::string CliTest::BinBytes(const CliMap& map) const {
    return "bin of " + map.base + std::string(map.base.size(), '\x7F');
}

void CliTest::AddMap(const CliMap& map) {
    WriteFile(platform::JoinPath(m_maps, map.base + ".ini"), IniBytes(map));
    WriteFile(platform::JoinPath(m_maps, map.base + ".bin"), BinBytes(map));
}

void CliTest::AddMaps(const std::vector<CliMap>& maps) {
    for (const CliMap& map : maps) AddMap(map);
}

void CliTest::SetFolders() {
    const CliRun run = RunCli({"config", "--maps", m_maps, "--game", m_game});
    // A failure ends only this function, though it marks the test as failed.
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

std::string CliTest::SlotPath(const char* extension) const {
    return platform::JoinPath(m_game, std::string("SCM01EA") + extension);
}

// A missing file reads as no value and so fails the comparison, like wrong contents.
void CliTest::ExpectSlotHolds(const CliMap& map) const {
    EXPECT_EQ(ReadFile(SlotPath(".ini")), IniBytes(map)) << map.base;
    EXPECT_EQ(ReadFile(SlotPath(".bin")), BinBytes(map)) << map.base;
}

void CliTest::PutOldSlot() {
    WriteFile(SlotPath(".ini"), kOldIni);
    WriteFile(SlotPath(".bin"), kOldBin);
}

void CliTest::ExpectOldSlot() const {
    EXPECT_EQ(ReadFile(SlotPath(".ini")), kOldIni);
    EXPECT_EQ(ReadFile(SlotPath(".bin")), kOldBin);
}

void CliTest::ExpectSlotEmpty() const {
    // Checks that the file is absent: a file of zero bytes would still be a value and fail here.
    EXPECT_FALSE(ReadFile(SlotPath(".ini")));
    EXPECT_FALSE(ReadFile(SlotPath(".bin")));
}

std::string CliTest::Lines(const std::string& output) {
    std::string lines;
    for (const char c : output)
        if (c != '\r') lines += c;
    return lines;
}
