// A file written piece by piece: made new (never through a link or over a file already there),
// and either finished (its data on disk) or discarded (deleted).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();  // discards a file not finished
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Each returns false on failure, with the reason in LastSystemError().
    bool Create(const std::string& path);
    bool Write(const char* data, std::size_t size);
    // Flushes the data to disk and closes the file, which stays.
    bool Finish();
    // Closes and deletes the file.
    void Discard();

private:
    std::intptr_t m_handle = -1;  // file descriptor or HANDLE; -1 when none is open
    std::string m_path;
};

}  // namespace platform
