// The operating system's text for an error code, and the error a failed file read raises.
#pragma once
#include <stdexcept>
#include <string>

// US English text of the code (at most 255 characters); a fallback naming the code when the
// system has none.
std::string SystemErrorText(unsigned long code);

// The code of the last failed platform call (GetLastError, errno).
unsigned long LastSystemError();

class FileReadError : public std::runtime_error {
public:
    FileReadError(const std::string& path, unsigned long code)
        : std::runtime_error(path + ": " + SystemErrorText(code)), m_path(path), m_code(code) {}
    const std::string& path() const { return m_path; }
    unsigned long code() const { return m_code; }

private:
    std::string m_path;
    unsigned long m_code;
};
