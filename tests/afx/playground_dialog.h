// The test dialog IDD_PLAYGROUND with member controls that record what reaches them.
#pragma once
#include <vector>
#include "resource.h"
#include "scripted_dialog.h"

// Consumes its own clicks through a reflect entry, as the skin's buttons do.
class ReflectingButton : public CButton {
public:
    int m_nReflectedClicks = 0;
    int m_nDraws = 0;
    void OnReflectedClick() { ++m_nReflectedClicks; }
    void DrawItem(LPDRAWITEMSTRUCT) override { ++m_nDraws; }

    DECLARE_MESSAGE_MAP()
};

class RecordingList : public CListBox {
public:
    static const UINT kRowHeight = 21;
    std::vector<UINT> m_drawnItems;
    std::vector<UINT> m_measuredItems;
    void DrawItem(LPDRAWITEMSTRUCT lpDraw) override { m_drawnItems.push_back(lpDraw->itemID); }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasure) override {
        m_measuredItems.push_back(lpMeasure->itemID);
        lpMeasure->itemHeight = kRowHeight;
    }
};

struct SeenCommand {
    WPARAM wParam;
    LPARAM lParam;
};

struct SeenCtlColor {
    UINT nCtlColor;
    int nCtrlID;  // 0 for the dialog itself
};

class PlaygroundDialog : public ScriptedDialog {
public:
    explicit PlaygroundDialog(CWnd* pParent = nullptr) : ScriptedDialog(IDD_PLAYGROUND, pParent) {}

    ReflectingButton m_btnPic;  // 1001, owner-drawn
    CButton m_btnPlain;         // 1003, no map entries of its own
    RecordingList m_list;       // 1000
    CString m_strEdit;          // window text of 1006

    int m_nExchanges = 0;
    std::vector<SeenCommand> m_commands;  // every WM_COMMAND, as OnCommand saw it
    int m_nMapPicClicks = 0;
    int m_nMapPicDoubleClicks = 0;
    int m_nMapPlainClicks = 0;
    int m_nParentCommands = 0;
    bool m_bCreateSeen = false;
    bool m_bControlsAtCreate = false;
    bool m_bInitDone = false;
    bool m_bPostedCommandAfterInit = false;
    std::vector<SeenCtlColor> m_ctlColors;
    std::vector<SeenCommand> m_userMessages;  // WM_APP + 10, through an ON_MESSAGE entry

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnMapPicClicked() { ++m_nMapPicClicks; }
    void OnMapPicDoubleClicked() { ++m_nMapPicDoubleClicks; }
    void OnMapPlainClicked() { ++m_nMapPlainClicks; }
    void OnParentCommand() { ++m_nParentCommands; }
    LRESULT OnUserMessage(WPARAM wParam, LPARAM lParam) {
        m_userMessages.push_back({wParam, lParam});
        return static_cast<LRESULT>(wParam + lParam);
    }

    DECLARE_MESSAGE_MAP()
};
