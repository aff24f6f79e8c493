// The steps of an install or a Kill, and a seam through which tests end the process after one.
#pragma once

// In the order of an install; a Kill has no staging and no placing.
enum class InstallStep {
    IniStaged,        // the new .ini copied beside the slot, flushed
    BinStaged,        // the new .bin copied beside the slot, flushed
    JournalWritten,   // what is about to happen is on disk
    IniMovedAside,    // the slot's .ini renamed aside
    BinMovedAside,    // the slot's .bin renamed aside
    IniPlaced,        // the new .ini renamed into the slot
    BinPlaced,        // the new .bin renamed into the slot
    SettingsSaved,    // Current Map and its identity name what the slot holds
    IniAsideDeleted,  // the earlier .ini deleted
    BinAsideDeleted,  // the earlier .bin deleted
    Finished,         // the journal removed
};

// Called after each step that happened; nullptr (the default) calls nothing.
void SetInstallStepObserver(void (*observer)(InstallStep));
// The installer's report of a step done.
void ReportInstallStep(InstallStep step);
