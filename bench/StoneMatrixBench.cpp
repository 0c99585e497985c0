// One headless frame of the battle board with all 60 stone sprites live: idle, during a drag
// (a swap every frame) and during a clear cycle with its cascades. The idle frame stands beside
// the other two as their baseline; the run ends with the cost of each above it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Battle/Board/ZyStoneBoardController.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

namespace {

double g_idle = 0, g_drag = 0, g_cascade = 0;

struct Board {
    engine::test::Rig rig;
    ZyStoneBoardController* controller = nullptr;
    Board() {
        ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
        srand48(1);
        engine::Scene* scene = rig.runScene();
        controller = ZyStoneBoardController::create();
        scene->addChild(controller);
        scene->addChild(controller->getView());
        rig.stepFrames(2);
    }
    // A cell's centre in the scene: the matrix stands inside the view.
    engine::Point centre(int column, int row) const {
        ZyStoneMatrix* matrix = controller->getBoardView()->getMatrix();
        engine::Point p = matrix->convertIndexToPos(column, row);
        return engine::Point(p.x + matrix->getPosition().x, p.y + matrix->getPosition().y);
    }
};

template <class Body>
void timed(benchmark::State& state, double& perFrame, Body body) {
    auto start = std::chrono::steady_clock::now();
    long frames = 0;
    for (auto _ : state) {
        body(frames);
        ++frames;
    }
    perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(frames);
}

void BM_BoardFrameIdle(benchmark::State& state) {
    Board board;
    timed(state, g_idle, [&](long) { board.rig.stepFrames(1); });
}
BENCHMARK(BM_BoardFrameIdle);

void BM_BoardFrameDuringDrag(benchmark::State& state) {
    Board board;
    // A time stop longer than the run keeps the countdown, and so the move's end, away.
    board.controller->getBoardView()->getMatrix()->setTimeStop(1e9f);
    board.rig.touchDown(0, board.centre(2, 7));
    timed(state, g_drag, [&](long frame) {
        board.rig.touchMove(0, board.centre(frame % 2 ? 2 : 3, 7));
        board.rig.stepFrames(1);
    });
    state.counters["swaps"] = board.controller->getBoardView()->getMatrix()->getSwapCount();
}
BENCHMARK(BM_BoardFrameDuringDrag);

void BM_BoardFrameDuringCascade(benchmark::State& state) {
    Board board;
    timed(state, g_cascade, [&](long) {
        // A full redraw clears itself: the cycle starts again whenever the last one ended.
        if (!board.controller->isClearing())
            board.controller->changeStoneBoard(kStoneTypeAll, kStoneTypeEmpty);
        board.rig.stepFrames(1);
    });
}
BENCHMARK(BM_BoardFrameDuringCascade);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_idle > 0) {
        std::printf("board frame: idle %.1f us", g_idle * 1e6);
        if (g_drag > 0)
            std::printf(", during a drag %.1f us (%.2fx)", g_drag * 1e6, g_drag / g_idle);
        if (g_cascade > 0)
            std::printf(", during a cascade %.1f us (%.2fx)", g_cascade * 1e6, g_cascade / g_idle);
        std::printf("\n");
    }
    return 0;
}
