// One headless frame of the battle board with its sheets loaded and all 60 stone sprites drawn:
// idle, during a drag (a swap every frame) and during a clear cycle with its cascades, each frame
// with its drawing walk. The run ends with each frame's share of the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Battle/Board/ZyStoneBoardController.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

namespace {

const double kFrameBudget = 1.0 / 60.0;
double g_idle = 0, g_drag = 0, g_cascade = 0;

struct Board {
    engine::test::Rig rig;
    ZyStoneBoardController* controller = nullptr;
    Board() {
        // The battle's sheets first, so that the stones are made with their pictures.
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_DATA_DIR);
        ResourceManager::sharedInstance()->loadBattleSceneResource();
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

// Each frame is stepped and then drawn, as a device's frame is.
template <class Body>
void timed(benchmark::State& state, Board& board, double& perFrame, Body body) {
    auto start = std::chrono::steady_clock::now();
    long frames = 0;
    std::size_t drawn = 0;
    for (auto _ : state) {
        body(frames);
        drawn = board.rig.drawItems().size();
        benchmark::DoNotOptimize(drawn);
        ++frames;
    }
    perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(frames);
    state.counters["draw_items"] = static_cast<double>(drawn);
}

void BM_BoardFrameIdle(benchmark::State& state) {
    Board board;
    timed(state, board, g_idle, [&](long) { board.rig.stepFrames(1); });
}
BENCHMARK(BM_BoardFrameIdle);

void BM_BoardFrameDuringDrag(benchmark::State& state) {
    Board board;
    // A time stop longer than the run keeps the countdown, and so the move's end, away.
    board.controller->getBoardView()->getMatrix()->setTimeStop(1e9f);
    board.rig.touchDown(0, board.centre(2, 7));
    timed(state, board, g_drag, [&](long frame) {
        board.rig.touchMove(0, board.centre(frame % 2 ? 2 : 3, 7));
        board.rig.stepFrames(1);
    });
    state.counters["swaps"] = board.controller->getBoardView()->getMatrix()->getSwapCount();
}
BENCHMARK(BM_BoardFrameDuringDrag);

void BM_BoardFrameDuringCascade(benchmark::State& state) {
    Board board;
    timed(state, board, g_cascade, [&](long) {
        // A full redraw clears itself: the cycle starts again whenever the last one ended.
        if (!board.controller->isClearing())
            board.controller->changeStoneBoard(kStoneTypeAll, kStoneTypeEmpty);
        board.rig.stepFrames(1);
    });
}
BENCHMARK(BM_BoardFrameDuringCascade);

void report(const char* what, double seconds) {
    if (seconds > 0)
        std::printf("board frame %s: %.1f us, %.2f%% of the 16.7 ms budget\n", what, seconds * 1e6,
                    100.0 * seconds / kFrameBudget);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report("idle", g_idle);
    report("during a drag", g_drag);
    report("during a cascade", g_cascade);
    return 0;
}
