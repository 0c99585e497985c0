// The board's hot paths: the chain finder on random boards, and one turn's clear, drop and refill
// with cascades until no chain is left; each beside the search done literally, cell list by cell
// list, as the reference. The run ends with the time per board of each and their ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Battle/Model/ZyStoneBoardModel.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "engine/base/AutoreleasePool.h"

namespace {

const int kBoards = 256;

struct Timing {
    double seconds = 0;
};
Timing g_fastFind, g_arrayFind, g_literalFind, g_fastTurn, g_literalTurn;

// Random boards of the six drawn kinds, as a turn leaves them after the player's move.
const std::vector<std::vector<int>>& boards() {
    static std::vector<std::vector<int>> all = [] {
        std::vector<std::vector<int>> made;
        srand48(2024);
        for (int b = 0; b < kBoards; ++b) {
            std::vector<int> cells(kBoardRows * kBoardColumns);
            for (int& cell : cells) cell = static_cast<int>(lrand48() % 6);
            made.push_back(cells);
        }
        return made;
    }();
    return all;
}

void load(ZyStoneBoardModel* board, const std::vector<int>& cells) {
    for (int i = 0; i < kBoardRows * kBoardColumns; ++i)
        board->setStone(i % kBoardColumns, i / kBoardColumns, cells[i]);
}

// The boards as models, for the searches, which leave them as they are.
std::vector<engine::RefPtr<ZyStoneBoardModel>> boardModels() {
    std::vector<engine::RefPtr<ZyStoneBoardModel>> models;
    for (const std::vector<int>& cells : boards()) {
        models.push_back(ZyStoneBoardModel::create(nullptr));
        load(models.back(), cells);
    }
    return models;
}

// The reference: the scan with a list of visited cells, a group by breadth-first search and the
// group's runs by sorting, as the search reads when done literally.
engine::Array* literalFindAllChains(const ZyStoneBoardModel* board) {
    engine::Array* chains = engine::Array::createWithCapacity(4);
    std::vector<ZySearchUnit> visited;
    for (int row = kBoardFirstVisibleRow; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column) {
            ZySearchUnit cell = ZySearchUnitMake(column, row);
            bool seen = false;
            for (const ZySearchUnit& v : visited) seen = seen || ComparePoint(v, cell);
            if (seen) continue;
            std::vector<ZySearchUnit> group = board->sameStonesOfPos(column, row, false);
            visited.insert(visited.end(), group.begin(), group.end());
            if (group.empty()) continue;
            ZyStoneChain* chain = board->findChainsFromSequence(group);
            if (!chain->getLines().empty()) chains->addObject(chain);
        }
    return chains;
}

template <class Body>
void timed(benchmark::State& state, Timing& timing, Body body) {
    auto start = std::chrono::steady_clock::now();
    long boardsDone = 0;
    for (auto _ : state) {
        body(boardsDone % kBoards);
        ++boardsDone;
    }
    timing.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(boardsDone);
    state.SetItemsProcessed(boardsDone);
}

struct Setup {
    Setup() { ZyTutorialManager::sharedInstance()->setCurrentStep(9999); }
};

void BM_FindAllChainsFixedStorage(benchmark::State& state) {
    Setup setup;
    auto models = boardModels();
    ZyChainSet chains;
    timed(state, g_fastFind, [&](long b) {
        models[b]->findAllChains(false, chains);
        benchmark::DoNotOptimize(chains.chainCount);
    });
}
BENCHMARK(BM_FindAllChainsFixedStorage);

void BM_FindAllChainsArray(benchmark::State& state) {
    Setup setup;
    auto models = boardModels();
    timed(state, g_arrayFind, [&](long b) {
        engine::AutoreleasePool pool;
        benchmark::DoNotOptimize(models[b]->findAllChains(false)->count());
    });
}
BENCHMARK(BM_FindAllChainsArray);

void BM_FindAllChainsReference(benchmark::State& state) {
    Setup setup;
    auto models = boardModels();
    timed(state, g_literalFind, [&](long b) {
        engine::AutoreleasePool pool;
        benchmark::DoNotOptimize(literalFindAllChains(models[b])->count());
    });
}
BENCHMARK(BM_FindAllChainsReference);

// One turn (the board's 60 cells set first, in both): every pass clears each chain (its plus stones
// counted), drops and refills, until a pass finds none. Each board reseeds the generator, so both
// turns draw the same refills.
void BM_TurnFixedStorage(benchmark::State& state) {
    Setup setup;
    engine::RefPtr<ZyStoneBoardModel> board = ZyStoneBoardModel::create(nullptr);
    ZyChainSet chains;
    timed(state, g_fastTurn, [&](long b) {
        load(board, boards()[b]);
        srand48(b);
        int combos = 0;
        for (;;) {
            board->findAllChains(false, chains);
            if (chains.chainCount == 0) break;
            for (int c = 0; c < chains.chainCount; ++c) {
                combos += 1 + board->getPlusCount(chains, c);
                board->clearChain(chains, c);
            }
            board->caculateDropLength();
            board->dropStones();
            board->generateNewStoneForCleared();
        }
        benchmark::DoNotOptimize(combos);
    });
}
BENCHMARK(BM_TurnFixedStorage);

void BM_TurnReference(benchmark::State& state) {
    Setup setup;
    engine::RefPtr<ZyStoneBoardModel> board = ZyStoneBoardModel::create(nullptr);
    timed(state, g_literalTurn, [&](long b) {
        load(board, boards()[b]);
        srand48(b);
        engine::AutoreleasePool pool;
        int combos = 0;
        for (;;) {
            engine::Array* chains = literalFindAllChains(board);
            if (chains->count() == 0) break;
            for (engine::Object* object : *chains) {
                auto* chain = static_cast<ZyStoneChain*>(object);
                combos += 1 + board->getPlusCount(chain);
                board->clearChain(chain);
            }
            board->caculateDropLength();
            board->dropStones();
            board->generateNewStoneForCleared();
        }
        benchmark::DoNotOptimize(combos);
    });
}
BENCHMARK(BM_TurnReference);

void report(const char* what, const Timing& ours, const Timing& reference) {
    if (ours.seconds <= 0 || reference.seconds <= 0) return;
    std::printf("%s: %.0f ns per board, reference %.0f ns, %.1fx faster\n", what,
                ours.seconds * 1e9, reference.seconds * 1e9, reference.seconds / ours.seconds);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report("findAllChains, fixed storage", g_fastFind, g_literalFind);
    report("findAllChains, engine array", g_arrayFind, g_literalFind);
    report("one turn with cascades", g_fastTurn, g_literalTurn);
    return 0;
}
