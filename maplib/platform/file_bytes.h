// Whether a file holds given bytes, or the same bytes as another file. A file that cannot be
// opened or read holds no known bytes: the answer is then false.
#pragma once
#include <string>

bool FileHoldsBytes(const std::string& path, const std::string& bytes);
bool SameFileBytes(const std::string& a, const std::string& b);
