// A drop block as the shell builds it: the header, then each name with its NUL, then one more NUL.
#include "tests/support/drop_files.h"

#include <shlobj.h>  // DROPFILES

#include <cstring>

HDROP MakeDropFiles(const std::vector<std::string>& paths, POINT point) {
    std::string names;
    for (const std::string& path : paths) names.append(path.c_str(), path.size() + 1);
    names.push_back('\0');
    HGLOBAL hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    if (hGlobal == nullptr) return nullptr;
    auto* pDrop = static_cast<DROPFILES*>(GlobalLock(hGlobal));
    if (pDrop == nullptr) {
        GlobalFree(hGlobal);
        return nullptr;
    }
    pDrop->pFiles = sizeof(DROPFILES);
    pDrop->pt = point;
    pDrop->fNC = FALSE;
    pDrop->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(pDrop) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(hGlobal);
    return static_cast<HDROP>(hGlobal);
}
