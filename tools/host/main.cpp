// runedash-host: starts the game headless on a frame size, steps frames at a real 60 Hz (or as
// fast as they run) and can print the running scene's node tree.
#include <cxxabi.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>

#include "AppDelegate.h"
#include "MainRoad.h"
#include "Network/ZyHttpDownloadLayer.h"
#include "Platform/RuneDashNatives.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/jni/JniBridge.h"
#include "engine/network/CurlTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace {

const double kMaxSeconds = 1e9;
// The longest bound a road takes.
const double kMaxRoadBound = 3600;

struct Options {
    int frameWidth = 640;
    int frameHeight = 1136;
    long frames = 120;
    double seconds = -1;
    bool framesGiven = false;
    bool secondsGiven = false;
    bool dumpTree = false;
    std::string dataDir;  // the writable folder; empty: one under the user's data directory
    bool paced = true;
    bool help = false;
    std::string server;  // "host:port": run the login road against that game server
    // The channel code the desktop activity answers the login with: the bundled server's
    // account of that code.
    std::string account = "desktop-starter";
    // Virtual seconds the login road may take; real seconds an answer may take.
    double loginBound = LoginRoad::kBoundSeconds;
    double answerBound = BattleRoad::kAnswerSeconds;
    // A repeatable run: the wall clock from a fixed epoch and the random numbers from the seed.
    bool seeded = false;
    long seed = 1;
};

// The wall clock of a seeded run starts here (a January morning, UTC).
const int64_t kSeededEpoch = 1767603600;
// The seed whose move script the bundled data holds.
const long kDefaultSeed = 1;

// Road runs without --frames or --seconds end with their road, which holds bounds of its own;
// past these virtual seconds (more with a longer login bound) the host stops it anyway.
const double kLoginRoadSeconds = 40;
const double kScreensRoadSeconds = 600;
// An echoed value is cut to this many bytes.
const std::size_t kShownValueBytes = 60;

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: runedash-host [--frame WxH] [--frames N | --seconds S] [--unpaced]\n"
                 "                     [--dump-tree] [--data-dir DIR] [--server HOST:PORT]\n"
                 "                     [--account CODE] [--seed N] [--login-bound S]\n"
                 "                     [--answer-bound S]\n"
                 "                     [-h | --help]\n"
                 "  --frame WxH   frame size in pixels (default 640x1136)\n"
                 "  --frames N    frames to run, 1 or more (default 120)\n"
                 "  --seconds S   virtual seconds to run, in whole frames (a decimal number\n"
                 "                above 0)\n"
                 "  --unpaced     step frames as fast as they run instead of at a real 60 Hz;\n"
                 "                no frame is stepped while an answer is awaited\n"
                 "  --dump-tree   print the running scene's node tree at the end\n"
                 "  --data-dir D  the writable folder (default: runedash under the user's data\n"
                 "                directory)\n"
                 "  --server H:P  play the main road against the game server: the login\n"
                 "                screen, the home screen, the fight button, a chapter's map\n"
                 "                list, its first stage, the first helper, the team, the\n"
                 "                battle with the move script, the result and back to the map\n"
                 "                list, printing each step with its screen and the actions it\n"
                 "                sent; without --frames or --seconds the run lasts until the\n"
                 "                road ends\n"
                 "  --account C   the channel code the desktop activity logs in with, which\n"
                 "                the bundled server maps to one of its accounts (default:\n"
                 "                desktop-starter, its road account)\n"
                 "  --seed N      a repeatable run: the wall clock starts at a fixed time and\n"
                 "                the random numbers from N (default: the time); the battle\n"
                 "                plays the moves of road_moves_N.txt in the data, when there\n"
                 "                is one (the bundled data has the one of seed 1)\n"
                 "  --login-bound S   virtual seconds the login road may take before it counts\n"
                 "                as stalled (default 30)\n"
                 "  --answer-bound S  real seconds an answer may take before the road counts\n"
                 "                as stalled (default 10)\n"
                 "  -h, --help    print this and exit\n"
                 "A road that fails or stalls, a launch that fails and a data folder that cannot\n"
                 "be written make the host exit with 1, each with a line saying why; a bad flag\n"
                 "or value exits with 2. A road that --frames or --seconds cut short is no\n"
                 "failure: a line says where it stood. At the end a line on standard error\n"
                 "gives the frames run, the virtual seconds they cover, the wall time, the peak\n"
                 "memory, and the peak with the Java VM booted and the game idle.\n");
}

// A whole number in [min, max], all of the text; false for anything else, overflow included.
bool parseLong(const char* text, long min, long max, long& out) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end || errno == ERANGE || v < min || v > max) return false;
    out = v;
    return true;
}

// Seconds as a plain decimal number ("5", "0.5", "1e3"): no hexadecimal, no infinity.
bool parseSeconds(const char* text, double& out) {
    const std::size_t length = std::strlen(text);
    if (length == 0 || std::strspn(text, "0123456789.eE+-") != length) return false;
    if (!std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '.') return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    // Bounded, so that the frame count it turns into is a whole number that fits.
    if (*end || errno == ERANGE || !(v > 0 && v <= kMaxSeconds)) return false;
    out = v;
    return true;
}

// "HOST:PORT": a host of name or address characters and a port 1..65535.
bool parseServer(const char* text) {
    const char* colon = std::strrchr(text, ':');
    if (!colon || colon == text) return false;
    for (const char* p = text; p < colon; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && !std::strchr(".-_[]:", *p))
            return false;
    long port = 0;
    for (const char* p = colon + 1; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    return parseLong(colon + 1, 1, 65535, port);
}

// A value as the error repeats it: whole when short, else its start and its length.
std::string shown(const char* value) {
    const std::string text(value);
    if (text.size() <= kShownValueBytes) return text;
    return text.substr(0, kShownValueBytes) + "... (" + std::to_string(text.size()) + " bytes)";
}

bool parseFrame(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string w(text, x);
    long wv = 0, hv = 0;
    if (!parseLong(w.c_str(), 1, INT_MAX, wv) || !parseLong(x + 1, 1, INT_MAX, hv)) return false;
    // Digits only: no sign, no space.
    for (const char* p = text; *p; ++p)
        if (p != x && !std::isdigit(static_cast<unsigned char>(*p))) return false;
    width = static_cast<int>(wv);
    height = static_cast<int>(hv);
    return true;
}

// False, with a line naming the flag and the value, for a bad command line.
bool parse(int argc, char** argv, Options& out) {
    auto refuse = [](const std::string& arg, const char* value, const char* why) {
        if (value)
            std::fprintf(stderr, "runedash-host: %s \"%s\": %s\n", arg.c_str(),
                         shown(value).c_str(), why);
        else
            std::fprintf(stderr, "runedash-host: %s: %s\n", arg.c_str(), why);
        return false;
    };
    bool secondsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool takesValue = arg == "--frame" || arg == "--frames" || arg == "--seconds" ||
                          arg == "--data-dir" || arg == "--server" || arg == "--account" ||
                          arg == "--login-bound" || arg == "--answer-bound" || arg == "--seed";
        if (takesValue && i + 1 >= argc) return refuse(arg, nullptr, "needs a value");
        const char* value = takesValue ? argv[++i] : nullptr;
        if (arg == "--frame") {
            if (!parseFrame(value, out.frameWidth, out.frameHeight))
                return refuse(arg, value, "not a size WxH of whole numbers from 1 to 2147483647");
        } else if (arg == "--frames") {
            if (!parseLong(value, 1, LONG_MAX, out.frames))
                return refuse(arg, value,
                              "not a whole number of frames from 1 to 9223372036854775807");
            out.framesGiven = true;
        } else if (arg == "--seconds") {
            if (!parseSeconds(value, out.seconds))
                return refuse(arg, value, "not a decimal number of seconds above 0 up to 1e9");
            secondsGiven = true;
        } else if (arg == "--dump-tree") {
            out.dumpTree = true;
        } else if (arg == "--data-dir") {
            if (!*value) return refuse(arg, value, "not a folder");
            out.dataDir = value;
        } else if (arg == "--server") {
            if (!parseServer(value))
                return refuse(arg, value, "not HOST:PORT with a port from 1 to 65535");
            out.server = value;
        } else if (arg == "--account") {
            if (!*value) return refuse(arg, value, "not a channel code");
            out.account = value;
        } else if (arg == "--login-bound" || arg == "--answer-bound") {
            double& bound = arg == "--login-bound" ? out.loginBound : out.answerBound;
            if (!parseSeconds(value, bound) || bound > kMaxRoadBound)
                return refuse(arg, value, "not a decimal number of seconds above 0 up to 3600");
        } else if (arg == "--seed") {
            if (!parseLong(value, 0, LONG_MAX, out.seed))
                return refuse(arg, value, "not a whole number from 0 to 9223372036854775807");
            out.seeded = true;
        } else if (arg == "--unpaced") {
            out.paced = false;
        } else if (arg == "-h" || arg == "--help") {
            out.help = true;
        } else {
            return refuse(shown(arg.c_str()), nullptr, "unknown option");
        }
    }
    if (out.framesGiven && secondsGiven)
        return refuse("--frames", nullptr, "and --seconds exclude each other");
    out.secondsGiven = secondsGiven;
    return true;
}

std::string className(const engine::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

void dumpTree(const engine::Node* node, int depth) {
    const engine::Point& p = node->getPosition();
    std::printf("%*s%s tag=%d z=%d position=(%g, %g) visible=%s\n", depth * 2, "",
                className(node).c_str(), node->getTag(), node->getZOrder(), p.x, p.y,
                node->isVisible() ? "true" : "false");
    for (engine::Object* child : *node->getChildren())
        dumpTree(static_cast<const engine::Node*>(child), depth + 1);
}

// Makes the folder and its parent when missing; false when it cannot be had.
bool ensureDirectory(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0) ::mkdir(path.substr(0, slash).c_str(), 0775);
    return ::mkdir(path.c_str(), 0775) == 0 || errno == EEXIST;
}

// Why the game could not keep its files in the folder (made when missing), or "" when it can: a
// file is made and removed there, as the game's saves are.
std::string unusableFolder(const std::string& path) {
    ensureDirectory(path);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "not a folder";
    std::string probe = path + (path.back() == '/' ? "" : "/") + ".runedash-write-check-XXXXXX";
    const int fd = ::mkstemp(&probe[0]);
    if (fd < 0) return std::string("cannot write there (") + std::strerror(errno) + ")";
    const bool written = ::write(fd, "ok\n", 3) == 3;
    const int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return written ? "" : std::string("cannot write there (") + std::strerror(writeErrno) + ")";
}

// $XDG_DATA_HOME/runedash, else ~/.local/share/runedash, else runedash-data here.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/runedash";
    if (const char* home = std::getenv("HOME"); home && *home) {
        ensureDirectory(std::string(home) + "/.local/share");
        return std::string(home) + "/.local/share/runedash";
    }
    return "runedash-data";
}

// The exit status once the frames have run, with a line for a road that did not end with
// success: a road cut short by --frames or --seconds says where it stood and is no failure; a
// road that failed has printed its own line.
int endOfRoad(const Options& options, MainRoad* road, uint64_t frames, bool programEnded) {
    if (!road) {
        if (!programEnded) return 0;
        std::fprintf(stderr, "runedash-host: the game ended its frame loop after %llu frames\n",
                     static_cast<unsigned long long>(frames));
        return 1;
    }
    if (road->isDone()) return road->succeeded() ? 0 : 1;
    const std::string action = road->currentAction();
    const char* at = action.empty() ? "its start" : action.c_str();
    if ((options.framesGiven || options.secondsGiven) && !programEnded) {
        std::printf("road: cut short by %s after %llu frames, at %s\n",
                    options.framesGiven ? "--frames" : "--seconds",
                    static_cast<unsigned long long>(frames), at);
        return 0;
    }
    std::printf("road: %s did not end (%s)\n", at,
                programEnded ? "the game ended its frame loop" : "past the host's bound");
    return 1;
}

// The client's requests pass through the usual transport; the host notes each one's action
// (its name only, never its fields) for the road's lines.
class ActionNotingTransport : public engine::HttpTransport {
public:
    explicit ActionNotingTransport(std::unique_ptr<engine::HttpTransport> inner)
        : m_inner(std::move(inner)) {
        m_inner->setCompletion([this](engine::HttpResult result) { complete(std::move(result)); });
    }
    void submit(const engine::HttpJob& job) override {
        const std::string::size_type at = job.url.find("?do=");
        if (at != std::string::npos) {
            const std::string::size_type end = job.url.find('&', at);
            MainRoad::recordAction(job.url.substr(
                at + 4, end == std::string::npos ? std::string::npos : end - at - 4));
        }
        m_inner->submit(job);
    }
    void recycle(std::string&& body) override { m_inner->recycle(std::move(body)); }

private:
    std::unique_ptr<engine::HttpTransport> m_inner;
};

// The process's peak resident memory so far, in MiB.
double peakMegabytes() {
    struct rusage usage;
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The move script of the seed in the bundled data; none when it has none.
std::vector<BattleRoad::Move> movesOf(long seed) {
    std::vector<BattleRoad::Move> moves;
    const std::string name = "road_moves_" + std::to_string(seed) + ".txt";
    std::string text;
    if (!engine::FileUtils::getInstance()->getFileData(name, text)) return moves;
    int bad = 0;
    if (!movescript::parse(text, moves, &bad)) {
        std::printf("road: %s line %d is no move; the battle goes by auto battle\n", name.c_str(),
                    bad);
        moves.clear();
    }
    return moves;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage(stderr);
        return 2;
    }
    if (options.help) {
        usage(stdout);
        return 0;
    }
    engine::Clock::getInstance()->setWallBase(options.seeded ? kSeededEpoch
                                                             : engine::Clock::realEpochSeconds());
    if (options.seeded) {
        // In place of the update screen's seed from the time.
        ZyHttpDownloadLayer::setRandomSeed(options.seed);
        srand48(options.seed);
    }
    // Requests go out through the usual transport; the road notes their actions.
    engine::HttpClient::setTransportFactory([] {
        return std::unique_ptr<engine::HttpTransport>(
            new ActionNotingTransport(std::make_unique<engine::CurlTransport>()));
    });
    const std::string writable = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    // Checked before anything starts: the game's saves would fail without a word.
    const std::string unusable = unusableFolder(writable);
    if (!unusable.empty()) {
        std::fprintf(stderr, "runedash-host: cannot use the data folder %s: %s\n",
                     shown(writable.c_str()).c_str(), unusable.c_str());
        return 1;
    }
    // The files before the director: singletons go newest first at the end, so a screen still
    // up when the director lets it go (a road that failed in the battle) still writes its
    // settings to the data folder rather than to the current directory.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable);
    // The bundled application data: pictures, sheets, layouts, sounds, display strings.
    files->addSearchPath(RUNEDASH_DATA_DIR);
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = engine::View::create(static_cast<float>(options.frameWidth),
                                              static_cast<float>(options.frameHeight));
    director->setView(view);

    // The desktop activity answers the Java calls, the channel login among them.
    if (!engine::JniBridge::bootDesktopVm({"-Djava.class.path=" RUNEDASH_ACTIVITY_JAR}) ||
        !bindRuneDashNatives()) {
        std::fprintf(stderr, "runedash-host: no Java VM with the desktop activity\n");
    } else {
        engine::JniMethod setAnswer;
        if (engine::JniBridge::findStatic(setAnswer,
                                          "com/orvikgame/wnbr/android/chs/DesktopActivity",
                                          "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V"))
            engine::JniBridge::callVoid(setAnswer, nullptr,
                                        {std::string("authorizationCode"), options.account});
    }

    int status = 0;
    {
        AppDelegate app;
        if (!app.didFinishLaunching()) {
            std::fprintf(stderr, "runedash-host: the launch failed\n");
            status = 1;
        } else {
            // The Java VM is up and the game launched; nothing has run yet.
            const double idlePeak = peakMegabytes();
            long frames = options.frames;
            if (options.seconds >= 0)
                frames = static_cast<long>(
                    std::ceil(options.seconds * 1e9 / static_cast<double>(director->frameNanos())));
            engine::Application::RunReport report;
            engine::RefPtr<MainRoad> road;
            if (!options.server.empty()) {
                road = MainRoad::create(options.server, static_cast<float>(options.loginBound),
                                        movesOf(options.seeded ? options.seed : kDefaultSeed));
                road->begin();
            }
            const bool untilDone = road && !options.framesGiven && !options.secondsGiven;
            const double roadSeconds = kLoginRoadSeconds + kScreensRoadSeconds +
                                       std::max(0.0, options.loginBound - LoginRoad::kBoundSeconds);
            const uint64_t limit =
                untilDone ? static_cast<uint64_t>(roadSeconds * 60) : static_cast<uint64_t>(frames);
            const int64_t answerMillis = static_cast<int64_t>(options.answerBound * 1000);
            while (report.frames < limit && !director->hasEnded()) {
                if (untilDone && road->isDone()) break;
                // While an answer is out (from the server, the update's download or the Java
                // side's channel), an unpaced run steps no frame until it has come: the frames,
                // and what they do, are the same from run to run. An answer may take the bound's
                // real seconds; then the road's step has stalled.
                const int64_t waitStart = engine::Clock::realMonotonicMillis();
                if (!options.paced && road && !road->isDone()) {
                    bool stalled = false;
                    while ((engine::HttpClient::getInstance()->pendingCount() ||
                            road->awaitsAnotherThread()) &&
                           director->pendingMainThreadTasks() == 0) {
                        if (engine::Clock::realMonotonicMillis() - waitStart > answerMillis) {
                            stalled = true;
                            break;
                        }
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    }
                    if (stalled) {
                        road->stall();
                        break;
                    }
                }
                const double waited =
                    static_cast<double>(engine::Clock::realMonotonicMillis() - waitStart) / 1e3;
                const uint64_t chunk = road ? 1 : limit - report.frames;
                engine::Application::RunReport part = app.run(chunk, options.paced);
                report.frames += part.frames;
                report.wallSeconds += waited + part.wallSeconds;
                if (part.frames < chunk) break;
            }
            status = endOfRoad(options, road, report.frames, director->hasEnded());
            if (road) road->onExit();
            if (options.dumpTree) {
                if (engine::Scene* scene = director->getRunningScene())
                    dumpTree(scene, 0);
                else
                    std::printf("(no running scene)\n");
            }
            std::fflush(stdout);
            std::fprintf(stderr,
                         "runedash-host: %llu frames, %.3f virtual seconds, %.3f s wall, "
                         "peak %.1f MiB (%.1f MiB with the Java VM booted and idle)\n",
                         static_cast<unsigned long long>(report.frames),
                         static_cast<double>(report.frames) *
                             static_cast<double>(director->frameNanos()) / 1e9,
                         report.wallSeconds, peakMegabytes(), idlePeak);
        }
    }
    engine::AutoreleasePool::current()->drain();
    engine::purgeAllSingletons();
    engine::AutoreleasePool::current()->drain();
    return status;
}
