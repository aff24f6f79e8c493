// Identifiers of the skin tests' own resources.
#pragma once

#define IDD_SKIN_TEST      300
#define IDC_MAP_LIST       1000
#define IDC_OK_BUTTON      1001
#define IDC_CANCEL_BUTTON  1002
#define IDC_FOC_BUTTON     1003
#define IDC_NOPE_BUTTON    1004
#define IDC_SELECTED_LABEL 1010
#define IDC_EMPTY_LIST     1011
