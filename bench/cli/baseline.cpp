// The least code that prints what `pellorin-cli list --json` tells: for each .ini file of a folder,
// in the folder's order, its base name and the title of its first "Name=" line.
// Usage: bench_cli_baseline FOLDER
#include <dirent.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    DIR* folder = opendir(argv[1]);
    if (!folder) return 1;
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    char line[4096];
    while (const dirent* entry = readdir(folder)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (length < 4 || strcasecmp(entry->d_name + length - 4, ".ini") != 0) continue;
        const std::string base(entry->d_name, length - 4);
        std::printf("%s\t", base.c_str());
        if (FILE* file = std::fopen((std::string(argv[1]) + "/" + entry->d_name).c_str(), "r")) {
            while (std::fgets(line, sizeof line, file)) {
                if (std::strstr(line, "Name=")) {
                    line[std::strcspn(line, "\r\n")] = '\0';
                    std::fputs(line + 5, stdout);
                    break;
                }
            }
            std::fclose(file);
        }
        std::putchar('\n');
    }
    closedir(folder);
    return 0;
}
