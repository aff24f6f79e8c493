// Identifiers of the test program's dialogs, controls and commands.
#pragma once

#define IDD_PLAYGROUND 200
#define IDD_CHILD      201

#define IDC_LIST  1000
#define IDC_PIC   1001
#define IDC_PLAIN 1003
#define IDC_NIX   1004
#define IDC_EDIT  1006
#define IDC_LABEL 1010

#define ID_POSTED_AT_CREATE 5000
#define ID_PARENT_COMMAND   5001
#define ID_APP_COMMAND      5002
