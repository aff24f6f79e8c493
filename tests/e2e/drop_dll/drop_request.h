// What the drop scenarios hand the hook in the program for one drop: a named block of shared
// memory, named by the program's process id, and a registered message posted to the window
// that receives the drop.
#pragma once
#include <windows.h>

#include <string>

// The block: this header, then the paths, each ended by a NUL, the list ended by one more.
struct DropRequest {
    POINT point;           // client coordinates of the window
    volatile LONG posted;  // set by the hook: kDropPosted or kDropFailed
};

constexpr LONG kDropPosted = 1;
constexpr LONG kDropFailed = 2;

// The message that has the hook take the request; it goes no further than the hook.
constexpr char kDropMessageName[] = "PellorinE2eDropRequest";

inline std::string DropRequestName(DWORD processId) {
    return "PellorinE2eDropRequest-" + std::to_string(processId);
}
