// The clipboard: opened, emptied and given one block of text, closed again in every case.
#include "ui/clipboard_text.h"

#include <cstring>

namespace {

// Keeps the clipboard open for its lifetime.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND hOwner) : m_bOpen(::OpenClipboard(hOwner) != FALSE) {}
    ~OpenedClipboard() {
        if (m_bOpen) ::CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

}  // namespace

bool PutTextOnClipboard(HWND hOwner, const std::string& text) {
    const OpenedClipboard clipboard(hOwner);
    if (!clipboard.IsOpen() || !::EmptyClipboard()) return false;
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (hText == nullptr) return false;
    void* pText = ::GlobalLock(hText);
    if (pText == nullptr) {
        ::GlobalFree(hText);
        return false;
    }
    std::memcpy(pText, text.c_str(), text.size() + 1);
    ::GlobalUnlock(hText);
    // Once set, the block is the clipboard's; until then it is ours to free.
    if (::SetClipboardData(CF_TEXT, hText) == nullptr) {
        const DWORD error = ::GetLastError();
        ::GlobalFree(hText);
        ::SetLastError(error);
        return false;
    }
    return true;
}
