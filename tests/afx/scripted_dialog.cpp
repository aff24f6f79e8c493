// The scripted test dialog and keyboard input through SendInput.
#include "scripted_dialog.h"
#include <vector>

namespace {
// Runs a test's callback inside a dialog's modal loop. Run stores the callback and enters DoModal;
// OnInitDialog posts kRunScenario and starts the deadline timer, and WindowProc calls the callback
// when that message arrives.
const UINT kRunScenario = WM_APP + 1;
const UINT_PTR kDeadlineTimer = 77;
const UINT kDeadlineMs = 20000;
}  // namespace

INT_PTR ScriptedDialog::Run(Scenario scenario) {
    m_scenario = std::move(scenario);
    return DoModal();
}

BOOL ScriptedDialog::OnInitDialog() {
    BOOL bResult = CDialog::OnInitDialog();
    PostMessage(kRunScenario);
    ::SetTimer(m_hWnd, kDeadlineTimer, kDeadlineMs, nullptr);
    return bResult;
}

LRESULT ScriptedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunScenario) {
        if (m_scenario) m_scenario(*this);
        return 0;
    }
    if (message == WM_TIMER && wParam == kDeadlineTimer) {
        // The timer needs a running message loop, so a scenario that blocks without one is not cut
        // short.
        EndDialog(static_cast<int>(kTimedOut));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool TypeKeys(CWnd& dialog, int nIDFocus, std::initializer_list<WORD> keys) {
    ::SetForegroundWindow(dialog.m_hWnd);
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, nIDFocus));
    std::vector<INPUT> inputs;
    for (WORD vk : keys) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        inputs.push_back(in);
    }
    // Walks backwards: keys A, B give A down, B down, B up, A up.
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    UINT nSent = ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // SendInput reports how many events it inserted; fewer means some were blocked.
    return nSent == inputs.size();
}
