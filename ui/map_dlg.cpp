// The main dialog: construction, set-up, painting, the minimised icon and the system menu.
#include "ui/map_dlg.h"

#include "maplib/slot/map_installer.h"
#include "maplib/settings/settings_store.h"
#include "skin/dib_shared.h"
#include "ui/about_dlg.h"

BEGIN_MESSAGE_MAP(CMapDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_LBN_SELCHANGE(IDC_MAP_LIST, OnSelchangeMapList)
    ON_LBN_DBLCLK(IDC_MAP_LIST, OnDblclkMapList)
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
    ON_COMMAND(ID_IMPORT_ARGS, OnImportArgs)
END_MESSAGE_MAP()

CMapDlg::CMapDlg(CWnd* pParent) : CDialog(IDD_PELLORIN_DIALOG, pParent) {
    const SettingsStore store;
    m_strSelected = store.LoadCurrentMap();
    // The stored map's own files, while the stored identity still belongs to that entry text.
    if (const std::optional<InstalledMap> installed = MapInstaller::StoredInstalledMap(store))
        m_strSelectedFile = installed->fileBase;
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    m_lblSelected.m_strText = m_strSelected;
    m_strInstalled = m_strSelected;
}

CMapDlg::~CMapDlg() = default;

void CMapDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_KILL, m_btnKill);
    DDX_Control(pDX, IDC_BTN_OPTIONS, m_btnOptions);
    DDX_Control(pDX, IDC_BTN_CANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_BTN_OK, m_btnOK);
    DDX_Control(pDX, IDC_MAP_LIST, m_listMaps);
    DDX_Control(pDX, IDC_LBL_SELECTED, m_lblSelected);
    DDX_Control(pDX, IDC_LBL_CAPTION, m_lblCaption);
    DDX_Text(pDX, IDC_LBL_SELECTED, m_strSelected);  // the label never draws its window text
    m_lblCaption.m_strText = "Current Map";
}

int CMapDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
    // The list fills once the modal loop runs, after the dialog is initialised and shown.
    PostMessage(WM_COMMAND, ID_FILL_MAP_LIST, 0);
    if (!m_startImports.empty()) PostMessage(WM_COMMAND, ID_IMPORT_ARGS, 0);
    return 0;
}

BOOL CMapDlg::OnInitDialog() {
    // The buttons come first, so that the data exchange finds them attached and sized.
    m_btnOK.AutoLoad(IDC_BTN_OK, this);
    m_btnCancel.AutoLoad(IDC_BTN_CANCEL, this);
    m_btnOptions.AutoLoad(IDC_BTN_OPTIONS, this);
    m_btnKill.AutoLoad(IDC_BTN_KILL, this);

    CDialog::OnInitDialog();
    // The list was measured before it was bound: its rows get their height now, with the
    // buttons' pictures at the window's DPI.
    ApplyDpi(WindowDpi(m_hWnd));

    CString strAboutMenu;
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr && strAboutMenu.LoadString(IDS_ABOUTBOX) && !strAboutMenu.IsEmpty()) {
        pSysMenu->AppendMenu(MF_SEPARATOR);
        AppendMapCodeItem(pSysMenu);
        AppendGetMapItem(pSysMenu);
        pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    DragAcceptFiles();  // maps dropped from Explorer are imported

    m_listMaps.SetFocus();
    m_bNoMaps = TRUE;
    return FALSE;  // the focus is set
}

void CMapDlg::ApplyDpi(UINT nDpi) {
    m_nDpi = nDpi;
    for (CCustomBitmapButton* pButton : {&m_btnOK, &m_btnCancel, &m_btnOptions, &m_btnKill})
        pButton->SetDpi(nDpi);
    m_listMaps.SetDpi(nDpi);
}

LRESULT CMapDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    // The dialog manager of a per-monitor aware program scales the template's layout and fonts,
    // and may place the window itself; where it did not, the window takes the suggested place.
    CRect rcBefore;
    GetWindowRect(&rcBefore);
    const LRESULT lResult = Default();
    CRect rcAfter;
    GetWindowRect(&rcAfter);
    const auto* pSuggested = reinterpret_cast<const RECT*>(lParam);
    if (pSuggested != nullptr && ::EqualRect(&rcBefore, &rcAfter))
        SetWindowPos(nullptr, pSuggested->left, pSuggested->top, pSuggested->right - pSuggested->left,
                     pSuggested->bottom - pSuggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(LOWORD(wParam));
    Invalidate();
    return lResult;
}

void CMapDlg::OnSysCommand(UINT nID, LPARAM) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        return;
    }
    if ((nID & 0xFFF0) == IDM_MAPCODE) {
        ShowMapCodes();
        return;
    }
    if ((nID & 0xFFF0) == IDM_GETMAP) {
        GetMapByCode();
        return;
    }
    Default();
}

void CMapDlg::OnPaint() {
    CPaintDC dc(this);
    if (IsIconic())
        PaintIcon(dc);
    else
        PaintBackground(dc);
}

void CMapDlg::PaintIcon(CPaintDC& dc) {
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

void CMapDlg::PaintBackground(CPaintDC& dc) {
    if (!m_pBackground || m_pBackground->m_nDpi != m_nDpi) {
        m_pBackground.reset();  // one surface at a time: the skin's current source is the newest's
        m_pBackground =
            std::make_unique<CDibSurface>(AfxGetInstanceHandle(), "MAIN", dc.GetSafeHdc(), m_nDpi);
        m_pBackground->Create();  // a failed surface has an empty m_bm and draws nothing
    }
    SelectSharedPalette(&dc, TRUE);
    RealizeSelectedPalette(&dc);

    // The window rectangle in client coordinates: it reaches past the client area by the frame.
    CRect rcArea;
    GetWindowRect(&rcArea);
    ScreenToClient(&rcArea);

    // The tile is the surface's bitmap, scaled to the DPI; it is made again only for a new DPI.
    const int cxTile = m_pBackground->m_bm.bmWidth;
    const int cyTile = m_pBackground->m_bm.bmHeight;
    if (cxTile <= 0 || cyTile <= 0) return;  // no bitmap: the black erase shows
    for (int x = 0; x <= rcArea.right; x += cxTile)
        for (int y = 0; y <= rcArea.bottom; y += cyTile)
            m_pBackground->Blit(&dc, x, y, cxTile, cyTile, SRCCOPY);
}

HCURSOR CMapDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

HBRUSH CMapDlg::OnCtlColor(CDC*, CWnd*, UINT) {
    // Black behind everything that no tile, bitmap or text covers.
    return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}
