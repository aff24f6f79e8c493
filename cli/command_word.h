// The command word of a run, checked before the arguments are parsed, so that a typo is told as
// an unknown command with the nearest one, and Windows' "/?" asks for help as --help does.
#pragma once
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// On Windows every "/?" becomes "--help"; elsewhere "/?" is an ordinary word.
void TakeHelpSwitch(int argc, char** argv);

// The message for a first word that is no option, no option's value and no command of the
// program: it names the word and the nearest command, or lists the commands. Nothing otherwise.
std::optional<std::string> UnknownCommandMessage(const CLI::App& app, int argc, char** argv);

// The command nearest to the word (fewest letters to add, drop or change; at most a third of the
// word, and at least one), or the empty text when none is that near.
std::string NearestCommand(const CLI::App& app, const std::string& word);
