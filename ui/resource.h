// Identifiers of the program's resources, shared by the code and the resource script.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX        100
#define IDD_PELLORIN_DIALOG 102
#define IDD_DIR_SETTINGS    140
#define IDD_GET_MAP         150

// Strings, icon and commands.
#define IDS_ABOUTBOX     101
#define IDR_MAINFRAME    128
#define IDM_ABOUTBOX     0x0010  // system-menu item; the system uses the low four bits
#define IDM_MAPCODE      0x0020  // system-menu item beside it: the map codes
#define IDM_GETMAP       0x0030  // system-menu item beside that: a map got by its code
#define ID_FILL_MAP_LIST 5000    // posted by the main dialog to itself: first fill of the list
#define ID_IMPORT_ARGS   5001    // posted after it: import of the files named on the command line

// Controls of the main dialog.
#define IDC_MAP_LIST     1000
#define IDC_BTN_OK       1001
#define IDC_BTN_CANCEL   1002
#define IDC_BTN_OPTIONS  1003
#define IDC_BTN_KILL     1004
#define IDC_LBL_SELECTED 1010
#define IDC_LBL_CAPTION  1012

// Controls of the folder settings dialog.
#define IDC_EDIT_MAP_DIR   1006
#define IDC_EDIT_EXE_DIR   1007
#define IDC_BROWSE_MAP_DIR 1008
#define IDC_BROWSE_EXE_DIR 1009

// Controls of the get-map dialog.
#define IDC_EDIT_MAP_CODE 1020
#define IDC_GET_PROGRESS  1021
#define IDC_GET_STATUS    1022

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
