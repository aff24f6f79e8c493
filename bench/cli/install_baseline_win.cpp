// The least code for what `pellorin-cli install NAME` does visibly, on Windows, as two commands:
//   copy SRC.ini SRC.bin DST.ini DST.bin: CopyFileA of both files, each then flushed to disk;
//   check MAP.ini MAP.bin SLOT.ini SLOT.bin: tells whether the slot's files have the map's sizes
//   and write times (what "in the slot already" is decided by).
#include <windows.h>

#include <cstring>

namespace {

bool CopyDurably(const char* source, const char* target) {
    if (!CopyFileA(source, target, FALSE)) return false;
    const HANDLE file =
        CreateFileA(target, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != FALSE;
    return CloseHandle(file) && flushed;
}

bool SameSizeAndTime(const char* a, const char* b) {
    WIN32_FILE_ATTRIBUTE_DATA first, second;
    return GetFileAttributesExA(a, GetFileExInfoStandard, &first) &&
           GetFileAttributesExA(b, GetFileExInfoStandard, &second) &&
           first.nFileSizeLow == second.nFileSizeLow && first.nFileSizeHigh == second.nFileSizeHigh &&
           CompareFileTime(&first.ftLastWriteTime, &second.ftLastWriteTime) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    if (std::strcmp(argv[1], "copy") == 0)
        return CopyDurably(argv[2], argv[4]) && CopyDurably(argv[3], argv[5]) ? 0 : 1;
    return SameSizeAndTime(argv[2], argv[4]) && SameSizeAndTime(argv[3], argv[5]) ? 0 : 1;
}
