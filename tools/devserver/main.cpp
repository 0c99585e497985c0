// runedash-devserver: the bundled local game server on 127.0.0.1.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DevServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
    std::fprintf(stderr,
                 "usage: runedash-devserver [--port N (0: a free one)] [--world DIR] "
                 "[--fault [ACTION=]broken|close|stall|refuse]...\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    devserver::DevServer::Options options;
    options.worldDir = RUNEDASH_DEVSERVER_WORLD;
    std::vector<std::pair<std::string, devserver::Fault>> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (*end || port < 0 || port > 65535) return usage();
            options.port = static_cast<int>(port);
        } else if (arg == "--world") {
            options.worldDir = value;
        } else if (arg == "--fault") {
            const size_t eq = value.find('=');
            const std::string action = eq == std::string::npos ? "*" : value.substr(0, eq);
            const devserver::Fault fault =
                devserver::faultNamed(eq == std::string::npos ? value : value.substr(eq + 1));
            if (fault == devserver::Fault::kNone) return usage();
            faults.emplace_back(action, fault);
        } else {
            return usage();
        }
    }
    devserver::DevServer server(options);
    for (const auto& fault : faults) server.setFault(fault.first, fault.second);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "runedash-devserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("runedash-devserver listening on 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
