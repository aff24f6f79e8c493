// The steps of an import's writing, and a seam through which tests end the process after one.
#pragma once

// In the order of an import; the per-file steps come once for each file.
enum class ImportStep {
    RecordWritten,  // the names the import is about to make are on disk
    FileStaged,     // one new file written under its staged name
    StagedFlushed,  // every staged file's data on disk
    RecordPlacing,  // the staged files' sizes and write times on disk; moves begin
    MovedAside,     // one earlier file renamed aside
    Placed,         // one new file renamed into place
    FolderFlushed,  // the moves durable
    AsideDeleted,   // one earlier file deleted
    Finished,       // the record removed
};

// Called after each step that happened; nullptr (the default) calls nothing.
void SetImportStepObserver(void (*observer)(ImportStep));
void ReportImportStep(ImportStep step);
