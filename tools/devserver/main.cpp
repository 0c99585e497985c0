// runedash-devserver: the bundled local game server on 127.0.0.1.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DevServer.h"

namespace {
// The handler only sets this flag, as little else is allowed inside a signal handler; the loop at
// the end of main polls it and does the real shutdown.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

// Shared by --help, which prints it to stdout, and by usage(), which sends it to stderr under the
// reason.
const char kUsage[] =
    "usage: runedash-devserver [--port N] [--world DIR] [--stall S]\n"
    "                          [--fault [ACTION=]broken|close|stall|refuse]... [-h | --help]\n"
    "  --port N    the loopback port, 1 to 65535, or 0 for a free one (default 0); a port\n"
    "              another server listens on is refused\n"
    "  --world DIR the JSON world answered from (default: the bundled one)\n"
    "  --stall S   seconds a stalled answer waits before it is sent (default 40)\n"
    "  --fault F   the answers of ACTION (of every action without one) go wrong: broken (a\n"
    "              body that is no JSON), close (the connection closes mid-body), stall (the\n"
    "              answer waits --stall seconds), refuse (a refusal with a message)\n"
    "  -h, --help  print this and exit\n";

// Returns 2 so that main can pass it straight on as the exit code; a server that does not start
// gives 1.
int usage(const std::string& why) {
    std::fprintf(stderr, "runedash-devserver: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// A whole number in [min, max], all of the text.
bool parseLong(const std::string& text, long min, long max, long& out) {
    // strtol would take leading spaces and a sign, so " 80" and "+80" are refused here.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtol sets errno only on overflow and never clears it, so an older ERANGE would refuse a
    // good number.
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < min || v > max) return false;
    out = v;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    devserver::DevServer::Options options;
    options.worldDir = RUNEDASH_DEVSERVER_WORLD;
    // Held back until the server exists, so --fault may stand before or after the other options.
    std::vector<std::pair<std::string, devserver::Fault>> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg != "--port" && arg != "--world" && arg != "--fault" && arg != "--stall")
            return usage(arg.substr(0, 60) + ": unknown option");
        if (i + 1 >= argc) return usage(arg + ": needs a value");
        // Whatever follows is taken as the value, even text that starts with a dash.
        const std::string value = argv[++i];
        const std::string shown = "\"" + value.substr(0, 60) + (value.size() > 60 ? "...\"" : "\"");
        if (arg == "--port") {
            long port = 0;
            if (!parseLong(value, 0, 65535, port))
                return usage("--port " + shown + ": not a port from 0 to 65535");
            options.port = static_cast<int>(port);
        } else if (arg == "--world") {
            if (value.empty()) return usage("--world: needs a folder");
            options.worldDir = value;
        } else if (arg == "--stall") {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // An empty text would leave end on the terminator and pass as 0, hence its own test;
            // "40s" stops at the s. The range is written negated so that NaN, for which both
            // comparisons are false, is refused too.
            if (value.empty() || *end || !(seconds >= 0 && seconds <= 3600))
                return usage("--stall " + shown + ": not a number of seconds from 0 to 3600");
            options.stallSeconds = seconds;
        } else {
            const size_t eq = value.find('=');
            // "verify=stall" gives the action "verify" and the fault stall; a bare "stall" gives
            // "*", every action. "=stall" has an empty action and is refused below.
            const std::string action = eq == std::string::npos ? "*" : value.substr(0, eq);
            const devserver::Fault fault =
                devserver::faultNamed(eq == std::string::npos ? value : value.substr(eq + 1));
            if (action.empty() || fault == devserver::Fault::kNone)
                return usage("--fault " + shown + ": not [ACTION=]broken|close|stall|refuse");
            faults.emplace_back(action, fault);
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
    // Stdout into a pipe is block buffered, and the loop below prints nothing more, so a reader
    // waiting for the port would not see it without the flush.
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
