// Messages and checks shared by the commands.
#include "cli/command_support.h"

#include "cli/console.h"
#include "cli/text_escape.h"
#include "maplib/slot/game_folder_lock.h"
#include "maplib/slot/map_installer.h"

// Gives the commands one way to speak: Report writes to stderr behind the program name and hands
// back the exit code, Say and Tell write to stdout, and the text of all three goes through
// AsLines. The two checks return a code only after reporting the failure, so a caller just returns
// it. quietRun holds for the whole process and must be set before the first Tell or wait notice.
const char kProgramName[] = "pellorin-cli";

namespace {

bool quietRun = false;

}  // namespace

int Report(ExitCode code, const std::string& message) {
    WriteText(Stream::Err, std::string(kProgramName) + ": " + AsLines(message));
    return code;
}

std::string AsLines(const std::string& message) {
    std::string lines;
    for (std::size_t i = 0; i < message.size(); ++i) {
        // Only a '\r' right before '\n' is dropped. "a\r\nb\r\n\r\n" ends as "a\nb\n", and an
        // empty message still gives one line end.
        if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n') continue;
        lines += message[i];
    }
    while (!lines.empty() && lines.back() == '\n') lines.pop_back();
    return lines + "\n";
}

std::string FailureText(const std::string& what, const SystemError& error) {
    return what + ": " + (error.path.empty() ? "" : OneLine(error.path) + ": ") + error.text;
}

void Say(const std::string& message) { WriteText(Stream::Out, AsLines(message)); }

void Tell(const std::string& message) {
    if (!quietRun) Say(message);
}

void SetQuiet(bool quiet) { quietRun = quiet; }

bool IsQuiet() { return quietRun; }

std::string WaitNotice() {
    return "waiting for another copy of Pellorin, which is changing the game folder (up to " +
           std::to_string(MapInstaller::kBusyWaitMs / 1000) + " seconds)";
}

// A look at the lock without waiting, let go at once: the install or Kill then waits for it.
void NoticeWaitForGameFolder(const std::string& exeDir) {
    if (quietRun) return;
    GameFolderLock probe;
    // kExitDone only fills Report's parameter, as the result is dropped. Any outcome but Busy
    // stays silent here.
    if (probe.Acquire(exeDir, 0) == GameFolderLock::Result::Busy) Report(kExitDone, WaitNotice());
}

std::optional<int> SettingsUnreadable(const SettingsStore& store) {
    if (const auto problem = store.ReadProblem())
        return Report(kExitFailed, "cannot read the settings: " + *problem);
    return std::nullopt;
}

std::optional<int> MissingFolder(const Folders& folders, Needs needs) {
    // Needs::Both passes both tests, so with neither folder set the map folder is asked for first.
    if (needs != Needs::ExeDir && folders.mapDir.empty())
        return Report(kExitRefused, std::string("no map folder is set; set it with: ") + kProgramName +
                                        " config --maps DIR");
    if (needs != Needs::MapDir && folders.exeDir.empty())
        return Report(kExitRefused, std::string("no game folder is set; set it with: ") + kProgramName +
                                        " config --game DIR");
    return std::nullopt;
}
