// The shell's folder browser in another process: its tree is walked from here, item texts are
// read through memory placed in that process.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>

namespace e2e {

class RemoteTree {
public:
    // The tree view of a browser window of the process (opened with full access).
    RemoteTree(HANDLE process, HWND tree);
    ~RemoteTree();
    RemoteTree(const RemoteTree&) = delete;
    RemoteTree& operator=(const RemoteTree&) = delete;

    bool Valid() const { return m_remote != nullptr; }
    HTREEITEM Root() const;
    // The child whose text satisfies the test, after expanding the parent; null when none.
    template <class Test>
    HTREEITEM FindChild(HTREEITEM parent, Test test) const;
    std::string Text(HTREEITEM item) const;
    bool Select(HTREEITEM item) const;
    bool Expand(HTREEITEM item) const;
    HTREEITEM FirstChild(HTREEITEM item) const;
    HTREEITEM Next(HTREEITEM item) const;

private:
    HANDLE m_process;
    HWND m_tree;
    BYTE* m_remote = nullptr;  // a TVITEMA followed by its text buffer, in the other process
};

template <class Test>
HTREEITEM RemoteTree::FindChild(HTREEITEM parent, Test test) const {
    Expand(parent);
    for (HTREEITEM item = FirstChild(parent); item; item = Next(item))
        if (test(Text(item))) return item;
    return nullptr;
}

// Selects the folder (a drive path such as C:\a\b) in the browser's tree, starting from
// "My Computer". False when some part of it is not in the tree.
bool SelectFolderInBrowser(const RemoteTree& tree, const std::string& folder);

}  // namespace e2e
