// The least code that does a scan's work: list the folder's .ini files, open each, read up to its
// "Name=" line, close it. Returns how many files had such a line.
#pragma once
#include <cstddef>
#include <string>

std::size_t BaselineScan(const std::string& mapDir);
