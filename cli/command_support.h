// What the commands share: messages on stderr, the settings check, the folders they need.
#pragma once
#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "maplib/platform/system_error.h"
#include "maplib/settings/settings_store.h"

extern const char kProgramName[];

// Writes "pellorin-cli: message" (user text) on stderr and returns the code.
int Report(ExitCode code, const std::string& message);
// A message of the map library (its "\r\n" line breaks) as lines for a terminal.
std::string AsLines(const std::string& message);
// The message of a failed file call: what failed, then the file it was about, then the system's text.
std::string FailureText(const std::string& what, const SystemError& error);
// Text for people on stdout, as lines.
void Say(const std::string& message);
// What a command did, as Say, unless --quiet asked for errors only.
void Tell(const std::string& message);
// --quiet: no news of what was done, no progress and no notice of a wait; results and errors stay.
void SetQuiet(bool quiet);
bool IsQuiet();
// What stderr says while install or kill waits for the game folder.
std::string WaitNotice();
// Says on stderr that the command waits when another copy of Pellorin holds the game folder now.
void NoticeWaitForGameFolder(const std::string& exeDir);

// The exit code of a failure when the settings cannot be read (already reported), or nothing.
std::optional<int> SettingsUnreadable(const SettingsStore& store);

enum class Needs { MapDir, ExeDir, Both };
// The stored folders, or the exit code of the refusal (already reported) when one that the
// command needs is not set.
std::optional<int> MissingFolder(const Folders& folders, Needs needs);
