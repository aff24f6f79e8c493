// The observer of the installer's steps: nothing unless a test sets one.
#include "maplib/slot/install_steps.h"

namespace {

void (*g_observer)(InstallStep) = nullptr;

}  // namespace

void SetInstallStepObserver(void (*observer)(InstallStep)) { g_observer = observer; }

void ReportInstallStep(InstallStep step) {
    if (g_observer) g_observer(step);
}
