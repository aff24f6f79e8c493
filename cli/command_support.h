// What the commands share: messages on stderr, the settings check, the folders they need.
#pragma once
#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "maplib/settings/settings_store.h"

extern const char kProgramName[];

// Writes "pellorin-cli: message" (user text) on stderr and returns the code.
int Report(ExitCode code, const std::string& message);
// A message of the map library (its "\r\n" line breaks) as lines for a terminal.
std::string AsLines(const std::string& message);
// Text for people on stdout, as lines.
void Say(const std::string& message);

// The exit code of a failure when the settings cannot be read (already reported), or nothing.
std::optional<int> SettingsUnreadable(const SettingsStore& store);

enum class Needs { MapDir, ExeDir, Both };
// The stored folders, or the exit code of the refusal (already reported) when one that the
// command needs is not set.
std::optional<int> MissingFolder(const Folders& folders, Needs needs);
