// The main window: the skinned dialog with the map list, its four buttons and two labels.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "afx/afx.h"
#include "skin/custom_bitmap_button.h"
#include "skin/dib_surface.h"
#include "skin/map_list_box.h"
#include "skin/text_label.h"
#include "ui/resource.h"

class CMapDlg : public CDialog {
public:
    explicit CMapDlg(CWnd* pParent = nullptr);
    ~CMapDlg() override;

    // Files named on the command line: their maps are imported once the list is filled.
    void ImportAtStart(std::vector<std::string> paths) { m_startImports = std::move(paths); }

protected:
    // Commands of the buttons and the posted first fill; every command then goes to the framework.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSysCommand(UINT nID, LPARAM lParam);
    // The system menu's map-code item and its command (map_code_item.cpp).
    void AppendMapCodeItem(CMenu* pSysMenu);
    void ShowMapCodes();
    // The system menu's get-map item and its command (get_map_item.cpp).
    void AppendGetMapItem(CMenu* pSysMenu);
    void GetMapByCode();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnSelchangeMapList();
    void OnDblclkMapList();
    void OnDropFiles(HDROP hDropInfo);
    // The window moved to a screen of another DPI: it takes the place the system suggests and
    // the skin is drawn at the new DPI.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    void OnImportArgs();  // the posted ID_IMPORT_ARGS

    DECLARE_MESSAGE_MAP()

private:
    void OnOptions();
    void FillMapList();  // the posted ID_FILL_MAP_LIST
    void RefreshMapList();
    void InstallSelected();
    void KillSlotFiles();
    // Copies the maps of dropped or named files into MapDir; then the list shows them and the
    // first one is selected, as a click selects it.
    void ImportFiles(const std::vector<std::string>& paths);
    void SelectFileBase(const std::string& fileBase);

    // The buttons' pictures, the rows and the background at nDpi from the next paint on.
    void ApplyDpi(UINT nDpi);
    void PaintIcon(CPaintDC& dc);
    void PaintBackground(CPaintDC& dc);
    // Row nRow of the list shows strText: element nRow of the text array, then one list item;
    // strFileBase names the files of its map (empty for a placeholder).
    void AddListRow(int nRow, const CString& strText, const std::string& strFileBase = std::string());
    // The selected row's entry into m_strSelected and label 1010. FALSE when no row is selected.
    BOOL TakeSelectedRow();
    void ShowSelected(const CString& strEntry);

    CCustomBitmapButton m_btnKill;
    CCustomBitmapButton m_btnOptions;
    CCustomBitmapButton m_btnCancel;
    CCustomBitmapButton m_btnOK;
    CMapListBox m_listMaps;
    CString m_strSelected;  // entry text that OK and a double-click install
    // Base name of the selected entry's files; empty when only its text is known.
    std::string m_strSelectedFile;
    // Base name of each row's files, parallel to the list's text array.
    std::vector<std::string> m_rowFileBases;
    CTextLabel m_lblSelected;
    CTextLabel m_lblCaption;
    std::unique_ptr<CDibSurface> m_pBackground;  // the tiled MAIN, made at the first paint at m_nDpi
    UINT m_nDpi = kSkinDpi;                      // what the skin is drawn at
    BOOL m_bNoMaps = TRUE;                       // the list holds only a placeholder
    BOOL m_bStayOpen = FALSE;                    // the install asks OK not to close the window
    CString m_strInstalled;                      // entry text of the map installed last
    HICON m_hIcon = nullptr;                     // shared icon from the resources; not destroyed
    std::vector<std::string> m_startImports;     // named on the command line, not yet imported
};
