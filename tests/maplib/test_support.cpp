// Temporary folders and files for the map library's tests, through the standard library.
#include "tests/maplib/test_support.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

// Builds the tests' files and folders on std::filesystem and binary streams. Failures to set up a
// fixture throw, so that a test does not go on with half of it; ReadFile instead returns nothing
// for a file it cannot open, and the removal in ~TempDir ignores errors.
const char kTestProgramName[] = "maplib_tests";

TempDir::TempDir() {
    // The counter tells apart the folders of one process, the clock stamp those of different runs.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        const fs::path candidate = fs::temp_directory_path() /
                                   ("maplib-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        // Returns false when the folder already exists, and the loop then tries the next number.
        // Other errors throw, so they cannot make it loop forever.
        if (fs::create_directory(candidate)) {
            m_path = candidate.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    // The overload with an error code does not throw for file system errors; an exception leaving
    // a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TempDir::operator/(const std::string& name) const { return (fs::path(m_path) / name).string(); }

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // A failed open also makes the output above fail, so this one check covers both.
    if (!out) throw std::runtime_error("cannot write the fixture " + path);
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void MakeFolder(const std::string& path) { fs::create_directories(path); }

void EmptyFolder(const std::string& path) {
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) fs::remove_all(entry.path());
}

std::vector<std::string> FolderNamesInSystemOrder(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::vector<std::string> FolderNames(const std::string& dir) {
    std::vector<std::string> names = FolderNamesInSystemOrder(dir);
    for (std::string& name : names) {
        // Changes only A to Z, so the result does not depend on the locale and the bytes of UTF-8
        // names stay whole.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    }
    // Sorted after lower-casing: before it, "B" would come ahead of "a".
    std::sort(names.begin(), names.end());
    return names;
}
