// The playground dialog's maps and recording handlers.
#include "playground_dialog.h"

// Routes messages into handlers that leave a record in the dialog's public members for tests to
// read. OnCreate comes first and posts a command, OnInitDialog then sets m_bInitDone, and
// OnCommand uses that flag to tell whether the posted command arrived after initialisation.
// OnCommand records a command before the base class passes it on to the maps.
BEGIN_MESSAGE_MAP(ReflectingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(PlaygroundDialog, ScriptedDialog)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_PIC, OnMapPicClicked)
    ON_BN_DOUBLECLICKED(IDC_PIC, OnMapPicDoubleClicked)
    ON_BN_CLICKED(IDC_PLAIN, OnMapPlainClicked)
    ON_COMMAND(ID_PARENT_COMMAND, OnParentCommand)
    ON_MESSAGE(WM_APP + 10, OnUserMessage)
END_MESSAGE_MAP()

void PlaygroundDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_PIC, m_btnPic);
    DDX_Control(pDX, IDC_PLAIN, m_btnPlain);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Text(pDX, IDC_EDIT, m_strEdit);
    ++m_nExchanges;
}

BOOL PlaygroundDialog::OnInitDialog() {
    BOOL bResult = ScriptedDialog::OnInitDialog();
    m_bInitDone = true;
    return bResult;
}

BOOL PlaygroundDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    m_commands.push_back({wParam, lParam});
    if (wParam == ID_POSTED_AT_CREATE) m_bPostedCommandAfterInit = m_bInitDone;
    return ScriptedDialog::OnCommand(wParam, lParam);
}

int PlaygroundDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    m_bCreateSeen = true;
    // A dialog's controls are its child windows, so a first child would mean they exist already.
    m_bControlsAtCreate = ::GetWindow(m_hWnd, GW_CHILD) != nullptr;
    if (ScriptedDialog::OnCreate(lpCreateStruct) == -1) return -1;
    PostMessage(WM_COMMAND, ID_POSTED_AT_CREATE, 0);
    return 0;
}

HBRUSH PlaygroundDialog::OnCtlColor(CDC*, CWnd* pWnd, UINT nCtlColor) {
    // The dialog's own request is stored as control 0.
    m_ctlColors.push_back({nCtlColor, pWnd->m_hWnd == m_hWnd ? 0 : pWnd->GetDlgCtrlID()});
    return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}
