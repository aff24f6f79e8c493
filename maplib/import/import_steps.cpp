// The observer of the import's steps: nothing unless a test sets one.
#include "maplib/import/import_steps.h"

namespace {

void (*g_importObserver)(ImportStep) = nullptr;

}  // namespace

void SetImportStepObserver(void (*observer)(ImportStep)) { g_importObserver = observer; }

void ReportImportStep(ImportStep step) {
    if (g_importObserver) g_importObserver(step);
}
