// A test dialog that runs a scenario inside its own modal loop, and real keyboard input.
#pragma once
#include <functional>
#include <initializer_list>
#include "afx/afx.h"

class ScriptedDialog : public CDialog {
public:
    // DoModal's result when the scenario did not end the dialog within the deadline.
    static constexpr INT_PTR kTimedOut = -2;
    using Scenario = std::function<void(ScriptedDialog&)>;

    explicit ScriptedDialog(UINT nIDTemplate, CWnd* pParent = nullptr) : CDialog(nIDTemplate, pParent) {}

    // Runs the dialog modally; once it is initialised and its first messages are handled, the
    // scenario runs from the dialog's own message loop.
    INT_PTR Run(Scenario scenario);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Scenario m_scenario;
};

// Makes the dialog the foreground window with the focus on control nIDFocus, then presses the
// keys in order and releases them in reverse order, through the system's input queue.
bool TypeKeys(CWnd& dialog, int nIDFocus, std::initializer_list<WORD> keys);
