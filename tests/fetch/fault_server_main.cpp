// The fault server as a program of its own, for the Windows build's tests under Wine: each fault
// answers under /NAME/ (index.json: the given index; files/...: the fault, with the given file's
// bytes). Prints its loopback port, then serves until its standard input closes.
// Usage: fault_server INDEX FILE
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/fetch/fault_server.h"

namespace {

std::string Contents(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fault_server INDEX FILE\n");
        return 2;
    }
    const std::string index = Contents(argv[1]), body = Contents(argv[2]);
    using Fault = FaultServer::Fault;
    const std::pair<const char*, Fault> faults[] = {
        {"html", Fault::Html},         {"short", Fault::Short},       {"stall", Fault::Stall},
        {"reset", Fault::Reset},       {"longer", Fault::Undeclared}, {"loop", Fault::RedirectLoop},
        {"file", Fault::RedirectFile}, {"missing", Fault::Status404}, {"wrong", Fault::Serve},
    };
    FaultServer server;
    for (const auto& [name, fault] : faults) {
        const std::string prefix = std::string("/") + name + "/";
        server.Set(prefix + "index.json", Fault::Serve, index);
        std::string bytes = fault == Fault::Undeclared ? body + "more" : body;
        if (fault == Fault::Serve) bytes[bytes.size() / 2] ^= 1;  // other bytes of the same length
        server.SetPrefix(prefix + "files/", fault, bytes);
    }
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {}
    return 0;
}
