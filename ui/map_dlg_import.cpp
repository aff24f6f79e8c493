// The main dialog's import: files dropped on the window or named on the command line.
#include <algorithm>

#include "maplib/import/map_importer.h"
#include "maplib/names/map_names.h"
#include "ui/dir_settings_dlg.h"
#include "ui/map_dlg.h"

namespace {

// The paths of a drop; the drop block is released before anything else happens.
std::vector<std::string> TakeDroppedFiles(HDROP hDrop) {
    std::vector<std::string> paths;
    const UINT nFiles = ::DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i) {
        const UINT nLength = ::DragQueryFileA(hDrop, i, nullptr, 0);
        std::string path(nLength + 1, '\0');
        if (nLength == 0 || ::DragQueryFileA(hDrop, i, &path[0], nLength + 1) != nLength) continue;
        path.resize(nLength);
        paths.push_back(path);
    }
    ::DragFinish(hDrop);
    return paths;
}

bool AskReplace(const std::string& mapName) {
    return AfxMessageBox(MapImporter::ReplaceQuestionText(mapName).c_str(), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

}  // namespace

void CMapDlg::OnDropFiles(HDROP hDropInfo) { ImportFiles(TakeDroppedFiles(hDropInfo)); }

void CMapDlg::OnImportArgs() {
    std::vector<std::string> paths;
    paths.swap(m_startImports);
    ImportFiles(paths);
}

void CMapDlg::ImportFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const CDirSettingsDlg folders;
    const MapImporter::Result result = MapImporter::Import(paths, folders.m_strMapDir.str(), AskReplace);
    if (!result.refusals.empty()) AfxMessageBox(Joined(result.refusals).c_str(), MB_OK);
    if (result.importedBases.empty()) return;  // the folder is as it was
    RefreshMapList();
    SelectFileBase(result.importedBases.front());
}

void CMapDlg::SelectFileBase(const std::string& fileBase) {
    const int nRows = std::min(m_listMaps.GetCount(), static_cast<int>(m_rowFileBases.size()));
    // The folder's names compare without regard to case, as the system compares them.
    for (const std::size_t row : map_names::FindByName(m_rowFileBases, fileBase)) {
        if (static_cast<int>(row) >= nRows) continue;
        m_listMaps.SetCurSel(static_cast<int>(row));  // scrolls it into view
        TakeSelectedRow();
        return;
    }
}
