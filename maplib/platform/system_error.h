// The operating system's errors: a failed call's code, the system's text for it, and the path it
// was about; the one shape every failure of a file call takes on its way up to the messages.
#pragma once
#include <stdexcept>
#include <string>

// US English text of the code (at most 255 characters); a fallback naming the code when the
// system has none.
std::string SystemErrorText(unsigned long code);

// The code of the last failed platform call (GetLastError, errno), and setting it back.
unsigned long LastSystemError();
void SetLastSystemError(unsigned long code);

struct SystemError {
    unsigned long code = 0;
    std::string text;  // SystemErrorText(code)
    std::string path;  // the file or folder of the call; empty when it had none

    static SystemError Of(unsigned long code, const std::string& path = {}) {
        return {code, SystemErrorText(code), path};
    }
    static SystemError Last(const std::string& path = {}) { return Of(LastSystemError(), path); }
    std::string PathAndText() const { return path + ": " + text; }
};

// What a read of a file raises when it fails other than at the end of the file.
class FileReadError : public std::runtime_error {
public:
    explicit FileReadError(const SystemError& error)
        : std::runtime_error(error.PathAndText()), m_error(error) {}
    const std::string& path() const { return m_error.path; }
    unsigned long code() const { return m_error.code; }
    const SystemError& error() const { return m_error; }

private:
    SystemError m_error;
};
