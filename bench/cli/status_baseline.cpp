// The least code for what `pellorin-cli status` does when the slot holds files of no recorded
// map: lists the map folder, takes the sizes of each NAME.ini and NAME.bin, and reads each pair
// whose sizes are the slot's (the slot's own .ini kept in memory, its .bin read only for a pair
// whose .ini holds the same bytes). Prints the base name of the pair found, if any.
// Usage: status_baseline MAPDIR SLOT.ini SLOT.bin
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#ifndef O_BINARY
#define O_BINARY 0  // only Windows tells text from binary files
#endif

namespace {

std::string ReadAll(const std::string& path) {
    std::string bytes;
    const int file = open(path.c_str(), O_RDONLY | O_BINARY);
    if (file < 0) return bytes;
    static char buffer[1 << 16];
    ssize_t count;
    while ((count = read(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(count));
    close(file);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string dir = argv[1];
    const std::string slotIni = ReadAll(argv[2]);
    struct stat slotBin;
    if (stat(argv[3], &slotBin) != 0) return 1;
    std::string slotBinBytes;
    bool slotBinRead = false;
    DIR* folder = opendir(dir.c_str());
    if (!folder) return 1;
    while (const dirent* entry = readdir(folder)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (length < 4 || strcasecmp(entry->d_name + length - 4, ".ini") != 0) continue;
        const std::string base = dir + "/" + std::string(entry->d_name, length - 4);
        struct stat ini, bin;
        if (stat((base + ".ini").c_str(), &ini) != 0 ||
            static_cast<std::size_t>(ini.st_size) != slotIni.size() ||
            stat((base + ".bin").c_str(), &bin) != 0 || bin.st_size != slotBin.st_size) {
            continue;
        }
        if (ReadAll(base + ".ini") != slotIni) continue;
        if (!slotBinRead) slotBinBytes = ReadAll(argv[3]), slotBinRead = true;
        if (ReadAll(base + ".bin") == slotBinBytes) {
            std::printf("%s\n", entry->d_name);
            break;
        }
    }
    closedir(folder);
    return 0;
}
