// The program's exit codes, as its --help lists them.
#pragma once

enum ExitCode : int {
    kExitDone = 0,
    kExitFailed = 1,    // the system refused a file or settings operation
    kExitBadUsage = 2,  // unknown command or option, missing argument
    kExitRefused = 3,   // nothing done: no folder set, an unknown or ambiguous map, a map kept
    kExitBusy = 4,      // another copy is changing the game folder, or importing into the map folder
};

extern const char kExitCodesHelp[];
