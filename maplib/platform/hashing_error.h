// The failure of the system's hashing: the call that failed and its status (CNG's NTSTATUS; 0 for
// OpenSSL, which keeps its reasons in a queue of its own).
#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>

namespace platform {

class HashingError : public std::runtime_error {
public:
    HashingError(const char* call, unsigned long status)
        : std::runtime_error(Text(call, status)), m_status(status) {}
    unsigned long status() const { return m_status; }

private:
    static std::string Text(const char* call, unsigned long status) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", status);
        return std::string("The system could not compute SHA-256 (") + call + " failed, status " + code +
               ").";
    }
    unsigned long m_status;
};

}  // namespace platform
