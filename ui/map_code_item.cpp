// The system menu's map-code item: the selected map's code and the slot's, whether the slot holds
// the selected map, and a code put on the clipboard for the chat with the other players.
#include "maplib/codes/code_cache.h"
#include "maplib/codes/map_code.h"
#include "maplib/codes/slot_code.h"
#include "maplib/platform/system_error.h"
#include "ui/clipboard_text.h"
#include "ui/dir_settings_dlg.h"
#include "ui/map_dlg.h"

namespace {

const char kMenuText[] = "Map Co&des...";  // &C would be Close's letter

// A failure's text without the line break that the system's texts end with.
std::string Reason(const FileReadError& error) {
    std::string text = error.what();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// One side of the comparison: its fingerprint when known, and the lines that tell it.
struct CodeReport {
    std::optional<platform::Sha256Digest> fingerprint;
    std::string lines;
};

CodeReport SelectedMapCode(const std::string& mapDir, const CString& strEntry, const std::string& fileBase) {
    if (mapDir.empty() || fileBase.empty()) return {std::nullopt, "No map is selected."};
    const std::string entry = static_cast<LPCSTR>(strEntry);
    try {
        codes::CodeCache cache(mapDir);
        const platform::Sha256Digest fingerprint = cache.Fingerprint(fileBase);
        cache.Save();  // best effort: a read-only map folder keeps no codes
        return {fingerprint, "Selected map: " + entry + "\r\nIts code: " + codes::CodeOf(fingerprint)};
    } catch (const FileReadError& error) {
        return {std::nullopt, "Selected map: " + entry + "\r\nIt has no code: " + Reason(error)};
    }
}

CodeReport SlotCode(const std::string& exeDir) {
    if (exeDir.empty()) return {std::nullopt, "The game's folder is not set."};
    try {
        const std::optional<codes::MapFingerprint> slot = codes::SlotFingerprint(exeDir);
        if (!slot) return {std::nullopt, "The game's slot holds no map."};
        return {slot->digest, "The game's slot: " + codes::CodeOf(slot->digest)};
    } catch (const FileReadError& error) {
        return {std::nullopt, "The game's slot has no code: " + Reason(error)};
    }
}

}  // namespace

void CMapDlg::AppendMapCodeItem(CMenu* pSysMenu) { pSysMenu->AppendMenu(MF_STRING, IDM_MAPCODE, kMenuText); }

void CMapDlg::ShowMapCodes() {
    const CDirSettingsDlg folders;
    const CodeReport selected =
        SelectedMapCode(static_cast<LPCSTR>(folders.m_strMapDir), m_strSelected, m_strSelectedFile);
    const CodeReport slot = SlotCode(static_cast<LPCSTR>(folders.m_strExeDir));
    std::string message = selected.lines + "\r\n\r\n" + slot.lines;
    if (selected.fingerprint && slot.fingerprint) {
        message += *selected.fingerprint == *slot.fingerprint ? "\r\nThe slot holds the selected map."
                                                              : "\r\nThe slot holds another map.";
    }
    // The selected map's code is what a player reads out; without one, the slot's.
    const std::optional<platform::Sha256Digest>& shared =
        selected.fingerprint ? selected.fingerprint : slot.fingerprint;
    if (shared) {
        const std::string code = codes::CodeOf(*shared);
        message += PutTextOnClipboard(m_hWnd, code)
                       ? "\r\n\r\n" + code + " is on the clipboard."
                       : "\r\n\r\n" + code +
                             " could not be put on the clipboard: " + SystemErrorText(GetLastError());
    }
    AfxMessageBox(message.c_str(), MB_ICONINFORMATION);
}
