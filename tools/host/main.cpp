// runedash-host: starts the game headless on a frame size, steps frames at a real 60 Hz and can
// print the running scene's node tree.
#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include "AppDelegate.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace {

const double kMaxSeconds = 1e9;

struct Options {
    int frameWidth = 640;
    int frameHeight = 1136;
    long frames = 120;
    double seconds = -1;
    bool dumpTree = false;
};

void usage() {
    std::fprintf(stderr,
                 "usage: runedash-host [--frame WxH] [--frames N | --seconds S] [--dump-tree]\n"
                 "  --frame WxH   frame size in pixels (default 640x1136)\n"
                 "  --frames N    frames to run (default 120)\n"
                 "  --seconds S   virtual seconds to run, in whole frames\n"
                 "  --dump-tree   print the running scene's node tree at the end\n");
}

bool parse(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--frame" && hasValue) {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0)
                return false;
            out.frameWidth = w;
            out.frameHeight = h;
        } else if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            out.frames = std::strtol(argv[++i], &end, 10);
            if (*end || out.frames < 0) return false;
        } else if (arg == "--seconds" && hasValue) {
            char* end = nullptr;
            out.seconds = std::strtod(argv[++i], &end);
            // Bounded, so that the frame count it turns into is a whole number that fits.
            if (*end || !(out.seconds >= 0 && out.seconds <= kMaxSeconds)) return false;
        } else if (arg == "--dump-tree") {
            out.dumpTree = true;
        } else {
            return false;
        }
    }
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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    engine::Clock::getInstance()->setWallBase(engine::Clock::realEpochSeconds());
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = engine::View::create(static_cast<float>(options.frameWidth),
                                              static_cast<float>(options.frameHeight));
    director->setView(view);

    int status = 0;
    {
        AppDelegate app;
        if (!app.didFinishLaunching()) {
            std::fprintf(stderr, "runedash-host: the launch failed\n");
            status = 1;
        } else {
            long frames = options.frames;
            if (options.seconds >= 0)
                frames = static_cast<long>(
                    std::ceil(options.seconds * 1e9 / static_cast<double>(director->frameNanos())));
            app.run(static_cast<uint64_t>(frames), true);
            if (options.dumpTree) {
                if (engine::Scene* scene = director->getRunningScene())
                    dumpTree(scene, 0);
                else
                    std::printf("(no running scene)\n");
            }
        }
    }
    engine::AutoreleasePool::current()->drain();
    engine::purgeAllSingletons();
    engine::AutoreleasePool::current()->drain();
    return status;
}
