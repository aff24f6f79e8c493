// A file that opens but cannot be read: a symbolic link to /proc/self/mem, which Wine opens
// as an ordinary file of size 0 and whose first read fails with an input error. Wine cannot
// delete such a link itself, so the owner removes it again with the Unix rm.
#pragma once
#include <string>

namespace e2e {

class UnreadableFile {
public:
    explicit UnreadableFile(const std::string& path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // The file exists and its first read fails.
    bool Made() const { return m_made; }

private:
    std::string m_path;
    bool m_made = false;
};

// The system's error code of the first read of the file; 0 when it can be read.
unsigned long ReadErrorCode(const std::string& path);

}  // namespace e2e
