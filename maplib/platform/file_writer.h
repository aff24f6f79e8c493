// A file written piece by piece: made new (never through a link or over a file already there),
// and either finished (its data on disk) or discarded (deleted).
#pragma once
#include <cstddef>
#include <string>

#include "maplib/platform/file.h"

namespace platform {

class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();  // discards a file not finished
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Each returns false on failure, with the reason in LastSystemError().
    bool Create(const std::string& path);
    bool Write(const char* data, std::size_t size) { return m_file.Write(data, size); }
    // Flushes the data to disk and closes the file, which stays.
    bool Finish();
    // Closes and deletes the file.
    void Discard();

private:
    File m_file;
    std::string m_path;
};

}  // namespace platform
