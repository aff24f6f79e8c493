// The get-map dialog: the worker thread finds the code in the sources and fetches the map; it
// tells the dialog by posted messages and asks the importer's question by a sent one, so that
// every window is touched by the dialog's own thread.
#include "ui/get_map_dlg.h"

#include <ctime>

#include "maplib/codes/map_code.h"
#include "maplib/fetch/map_fetcher.h"
#include "maplib/fetch/source_find.h"
#include "maplib/import/map_importer.h"
#include "ui/resource.h"

namespace {

const UINT WM_GETMAP_PROGRESS = WM_APP + 10;  // the worker's status or bytes changed
const UINT WM_GETMAP_DONE = WM_APP + 11;      // the worker has ended
const UINT WM_GETMAP_ASK = WM_APP + 12;       // lParam: the map's name; the answer: IDYES or not

const int kProgressRange = 1000;

std::string Kilobytes(std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

// Why the map is not there, and each source and place that did not give it, with why.
std::string FailureText(const std::string& code, const std::string& problem,
                        const std::vector<std::string>& tried) {
    std::string text = "The map " + code + " was not got: " + problem + ".";
    if (!tried.empty()) text += "\r\n\r\nTried:";
    for (const std::string& line : tried) text += "\r\n" + line;
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGetMapDlg, CDialog)
    ON_MESSAGE(WM_GETMAP_PROGRESS, OnWorkerProgress)
    ON_MESSAGE(WM_GETMAP_DONE, OnWorkerDone)
    ON_MESSAGE(WM_GETMAP_ASK, OnAskReplace)
END_MESSAGE_MAP()

CGetMapDlg::CGetMapDlg(std::string strMapDir, std::vector<std::string> sources, CWnd* pParent)
    : CDialog(IDD_GET_MAP, pParent), m_strMapDir(std::move(strMapDir)), m_sources(std::move(sources)) {}

CGetMapDlg::~CGetMapDlg() {
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
}

void CGetMapDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GET_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_EDIT_MAP_CODE, m_strCode);
}

BOOL CGetMapDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress.SetRange32(0, kProgressRange);
    return TRUE;  // the focus goes to the first tab stop, the code
}

void CGetMapDlg::OnOK() {
    if (m_worker.joinable()) return;  // Enter while a get runs
    UpdateData(TRUE);
    const std::optional<std::string> code = codes::ParseCode(m_strCode.str());
    if (!code) {
        AfxMessageBox(("\"" + m_strCode.str() +
                       "\" is not a map code. A code is ten letters and digits with a dash after "
                       "the fifth, as F2P6V-6M95G.")
                          .c_str(),
                      MB_OK);
        GetDlgItem(IDC_EDIT_MAP_CODE)->SetFocus();
        return;
    }
    m_cancel = false;
    m_progress.SetPos(0);
    ShowRunning(TRUE);
    m_worker = std::thread(&CGetMapDlg::Work, this, *code);
}

void CGetMapDlg::OnCancel() {
    if (!m_worker.joinable()) {
        EndDialog(IDCANCEL);
        return;
    }
    m_cancel = true;  // the worker ends soon and says so with WM_GETMAP_DONE
    GetDlgItem(IDC_GET_STATUS)->SetWindowText("Cancelling...");
    ::EnableWindow(GetDlgItem(IDCANCEL)->m_hWnd, FALSE);
}

void CGetMapDlg::ShowRunning(BOOL bRunning) {
    ::EnableWindow(GetDlgItem(IDOK)->m_hWnd, !bRunning);
    ::EnableWindow(GetDlgItem(IDC_EDIT_MAP_CODE)->m_hWnd, !bRunning);
    ::EnableWindow(GetDlgItem(IDCANCEL)->m_hWnd, TRUE);
    if (bRunning) GetDlgItem(IDCANCEL)->SetFocus();
}

LRESULT CGetMapDlg::OnWorkerProgress(WPARAM, LPARAM) {
    m_progressPosted = false;  // what the worker reports from now on comes in a new message
    Progress shown;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        shown = m_shown;
    }
    if (m_cancel) return 0;  // "Cancelling..." stays
    GetDlgItem(IDC_GET_STATUS)->SetWindowText(shown.status.c_str());
    if (shown.total > 0) m_progress.SetPos(static_cast<int>(shown.done * kProgressRange / shown.total));
    return 0;
}

LRESULT CGetMapDlg::OnWorkerDone(WPARAM, LPARAM) {
    m_worker.join();
    Outcome outcome;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        outcome = m_outcome;
    }
    // A get that failed after Cancel was pressed ends as cancelled: the player asked for no message.
    if (outcome.cancelled || (m_cancel && !outcome.ok)) {
        EndDialog(IDCANCEL);
        return 0;
    }
    if (outcome.ok) {
        m_strImported = outcome.importedBase;
        EndDialog(IDOK);
        return 0;
    }
    GetDlgItem(IDC_GET_STATUS)->SetWindowText("");
    m_progress.SetPos(0);
    ShowRunning(FALSE);
    AfxMessageBox(outcome.message.c_str(), MB_OK);
    GetDlgItem(IDC_EDIT_MAP_CODE)->SetFocus();
    return 0;
}

LRESULT CGetMapDlg::OnAskReplace(WPARAM, LPARAM lParam) {
    const std::string& name = *reinterpret_cast<const std::string*>(lParam);
    return AfxMessageBox(MapImporter::ReplaceQuestionText(name).c_str(), MB_YESNO | MB_ICONQUESTION);
}

void CGetMapDlg::Report(const std::string& status, std::uint64_t done, std::uint64_t total) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_shown = {status, done, total};
    }
    // A fast download reports far more often than the window can show: the message that waits
    // shows the latest report.
    if (!m_progressPosted.exchange(true)) ::PostMessageA(m_hWnd, WM_GETMAP_PROGRESS, 0, 0);
}

void CGetMapDlg::Work(std::string code) {
    Outcome outcome;
    Report("Reading the sources...");
    const fetch::SourceFind find = fetch::FindInSources(
        m_strMapDir, m_sources, code, static_cast<std::int64_t>(std::time(nullptr)), &m_cancel);
    if (find.cancelled) {
        outcome.cancelled = true;
    } else if (!find.ok) {
        outcome.message = FailureText(code, find.problem, find.tried);
    } else {
        const std::string downloading = "Downloading the map " + code + ": ";
        std::uint64_t shownKb = ~std::uint64_t{0};
        fetch::FetchOptions options;
        options.cancel = &m_cancel;
        options.progress = [&](std::uint64_t done, std::uint64_t total) {
            if (done / 1024 == shownKb) return;  // one report a kilobyte at most
            shownKb = done / 1024;
            Report(downloading + Kilobytes(done) + " of " + Kilobytes(total), done, total);
        };
        const std::uint64_t total = find.map.ini.size + find.map.bin.size;
        Report(downloading + Kilobytes(0) + " of " + Kilobytes(total), 0, total);
        const fetch::FetchResult result = fetch::FetchMap(
            find.map, find.places, m_strMapDir,
            [this](const std::string& name) {
                return ::SendMessageA(m_hWnd, WM_GETMAP_ASK, 0, reinterpret_cast<LPARAM>(&name)) == IDYES;
            },
            options);
        std::vector<std::string> tried = find.tried;
        tried.insert(tried.end(), result.tried.begin(), result.tried.end());
        if (result.cancelled) {
            outcome.cancelled = true;
        } else if (!result.ok) {
            outcome.message = FailureText(code, result.problem, tried);
        } else if (result.import.importedBases.empty()) {
            outcome.message =
                "The map " + code + " was not imported: the map of that name in the map folder was kept.";
        } else {
            outcome.ok = true;
            outcome.importedBase = result.import.importedBases.front();
        }
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = outcome;
    }
    ::PostMessageA(m_hWnd, WM_GETMAP_DONE, 0, 0);
}
