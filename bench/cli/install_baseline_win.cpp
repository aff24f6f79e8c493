// The least code of the install baseline on Windows: CopyFileA and FlushFileBuffers; the attributes.
#include "bench/cli/install_baseline.h"

#include <windows.h>

bool CopyDurably(const char* source, const char* target) {
    // FALSE lets an existing target be replaced; CopyFileA also keeps the source's write time,
    // which SameSizeAndTime compares.
    if (!CopyFileA(source, target, FALSE)) return false;
    // FlushFileBuffers needs a handle with write access, so the finished copy is opened again.
    const HANDLE file =
        CreateFileA(target, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != FALSE;
    // CloseHandle comes first, so a failed flush still closes the handle.
    return CloseHandle(file) && flushed;
}

// Sizes of 1 byte and 4 GiB + 1 byte share nFileSizeLow, so both halves are compared.
bool SameSizeAndTime(const char* a, const char* b) {
    WIN32_FILE_ATTRIBUTE_DATA first, second;
    return GetFileAttributesExA(a, GetFileExInfoStandard, &first) &&
           GetFileAttributesExA(b, GetFileExInfoStandard, &second) &&
           first.nFileSizeLow == second.nFileSizeLow && first.nFileSizeHigh == second.nFileSizeHigh &&
           CompareFileTime(&first.ftLastWriteTime, &second.ftLastWriteTime) == 0;
}
