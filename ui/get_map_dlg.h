// The get-map dialog: a map code typed, the map found in the sources, downloaded on a worker
// thread with a progress bar, and imported; Cancel stops the download within a moment.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "afx/afx.h"

class CGetMapDlg : public CDialog {
public:
    // The maps go into strMapDir; the sources are the stored ones.
    CGetMapDlg(std::string strMapDir, std::vector<std::string> sources, CWnd* pParent = nullptr);
    ~CGetMapDlg() override;  // a get still running is cancelled and waited for
    CGetMapDlg(const CGetMapDlg&) = delete;
    CGetMapDlg& operator=(const CGetMapDlg&) = delete;

    // After IDOK: the file base name the importer gave the map.
    const std::string& ImportedFileBase() const { return m_strImported; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;      // Get: starts the get of the typed code
    void OnCancel() override;  // stops a running get, else closes
    LRESULT OnWorkerProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnWorkerDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnAskReplace(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // What the worker has to tell, read by the dialog's thread under m_mutex.
    struct Progress {
        std::string status;
        std::uint64_t done = 0, total = 0;
    };
    struct Outcome {
        bool ok = false, cancelled = false;
        std::string importedBase;
        std::string message;  // for the player when not ok and not cancelled
    };
    void Work(std::string code);  // on the worker thread
    void Report(const std::string& status, std::uint64_t done = 0, std::uint64_t total = 0);
    void ShowRunning(BOOL bRunning);

    const std::string m_strMapDir;
    const std::vector<std::string> m_sources;
    CString m_strCode;
    CProgressCtrl m_progress;
    std::string m_strImported;

    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_progressPosted{false};  // one WM_GETMAP_PROGRESS waits: no other is posted
    std::mutex m_mutex;                         // guards m_shown and m_outcome
    Progress m_shown;
    Outcome m_outcome;
};
