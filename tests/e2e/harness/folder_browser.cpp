// Walking the folder browser's tree in another process.
#include "tests/e2e/harness/folder_browser.h"

#include <vector>

namespace e2e {
namespace {

// Finds and selects a folder in a tree view owned by another process. Handles and plain numbers
// travel in ordinary messages, but an item's text needs a buffer the other process can address, so
// RemoteTree keeps one block there for its lifetime. SelectFolderInBrowser splits the path and
// goes down one level per part with FindChild, which reads the texts through that block.
constexpr SIZE_T kTextSize = 512;
constexpr SIZE_T kRemoteSize = sizeof(TVITEMA) + kTextSize;

bool SameName(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// Empty parts are dropped, so "C:\a\\b\" gives "C:", "a", "b".
std::vector<std::string> PathParts(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

RemoteTree::RemoteTree(HANDLE process, HWND tree) : m_process(process), m_tree(tree) {
    m_remote = static_cast<BYTE*>(
        VirtualAllocEx(process, nullptr, kRemoteSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

RemoteTree::~RemoteTree() {
    if (m_remote) VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
}

HTREEITEM RemoteTree::Root() const {
    return reinterpret_cast<HTREEITEM>(SendMessageA(m_tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
}

HTREEITEM RemoteTree::FirstChild(HTREEITEM item) const {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(m_tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM RemoteTree::Next(HTREEITEM item) const {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(m_tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
}

// FindChild calls this before asking for children, since the shell's tree fills a folder only when
// it is expanded. It ignores the result and looks at the children anyway.
bool RemoteTree::Expand(HTREEITEM item) const {
    return SendMessageA(m_tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item)) != 0;
}

bool RemoteTree::Select(HTREEITEM item) const {
    return SendMessageA(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
}

// Writes the request, lets the control fill the text behind it, then copies the text back. Both
// processes must agree on the layout of TVITEMA, which holds pointers. Every failure gives an
// empty string.
std::string RemoteTree::Text(HTREEITEM item) const {
    if (!m_remote) return {};
    TVITEMA request = {};
    request.mask = TVIF_TEXT | TVIF_HANDLE;
    request.hItem = item;
    // An address in the other process; it must not be dereferenced here.
    request.pszText = reinterpret_cast<LPSTR>(m_remote + sizeof(TVITEMA));
    request.cchTextMax = kTextSize;
    // Clears the text left by the previous call, as the block is reused.
    const char empty[1] = "";
    if (!WriteProcessMemory(m_process, m_remote, &request, sizeof request, nullptr) ||
        !WriteProcessMemory(m_process, m_remote + sizeof(TVITEMA), empty, 1, nullptr))
        return {};
    if (!SendMessageA(m_tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(m_remote))) return {};
    char text[kTextSize] = "";
    if (!ReadProcessMemory(m_process, m_remote + sizeof(TVITEMA), text, kTextSize, nullptr)) return {};
    text[kTextSize - 1] = '\0';
    return text;
}

bool SelectFolderInBrowser(const RemoteTree& tree, const std::string& folder) {
    const std::vector<std::string> parts = PathParts(folder);
    if (parts.empty()) return false;
    HTREEITEM computer =
        tree.FindChild(tree.Root(), [](const std::string& text) { return SameName(text, "My Computer"); });
    if (!computer) return false;
    // Drives are listed with a label, so "C:" is looked for as "(C:)" anywhere in the text.
    const std::string driveMark = "(" + parts[0] + ")";
    HTREEITEM item = tree.FindChild(
        computer, [&](const std::string& text) { return text.find(driveMark) != std::string::npos; });
    // A part that is not found leaves item null, which ends the loop and makes the result false.
    for (size_t i = 1; item && i < parts.size(); ++i)
        item = tree.FindChild(item, [&](const std::string& text) { return SameName(text, parts[i]); });
    return item && tree.Select(item);
}

}  // namespace e2e
