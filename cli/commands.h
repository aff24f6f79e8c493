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
// Writes the maps of mapDir as an index in outDir; mirrors are base URLs of its copies.
int RunPublish(const std::string& mapDir, const std::string& outDir, const std::vector<std::string>& mirrors);
// Gets a map of the index at from, or of the sources when from is empty (by file base name or
// code), into the map folder; install: also into the slot.
int RunGet(const std::string& wanted, bool byCode, const std::string& from, bool install,
           ReplaceChoice choice);
// Lists the sources (action empty), or adds or removes one (action "add" or "remove").
int RunSources(const std::string& action, const std::string& url);
int RunSearch(const std::string& text);
