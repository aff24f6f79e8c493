// The program's commands; each returns its exit code (exit_codes.h).
#pragma once
#include <optional>
#include <string>
#include <vector>

int RunList(bool json);
int RunInstall(const std::string& wanted);
int RunKill();
int RunStatus();
int RunConfig(const std::optional<std::string>& mapDir, const std::optional<std::string>& exeDir);
