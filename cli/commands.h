// The program's commands; each returns its exit code (exit_codes.h).
#pragma once
#include <optional>
#include <string>
#include <vector>

// files: each line begins with the file base name, as install takes it; codes: with each map's code.
int RunList(bool json, bool files, bool codes);
int RunInstall(const std::string& wanted, bool byCode);
int RunShow(const std::string& wanted, bool byCode);
int RunDuplicates();
int RunKill();
int RunStatus();
// Whether a map of the same name but other contents is replaced: asked on a terminal, else kept.
enum class ReplaceChoice { Ask, Replace, Keep };
int RunImport(const std::vector<std::string>& paths, ReplaceChoice choice);
int RunConfig(const std::optional<std::string>& mapDir, const std::optional<std::string>& exeDir);
