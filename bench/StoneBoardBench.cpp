// The board's hot paths beside a hand-written bit-board finder over a plain array of kinds: the
// chain finder on random boards, and one turn's clear, drop and refill with cascades until no
// chain is left. The two run by turns on the same boards, their results are checked equal first,
// and the run ends with the time per board of each and ours over the reference's.
#include <benchmark/benchmark.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Battle/Model/ZyStoneBoardModel.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Paired.h"
#include "engine/base/AutoreleasePool.h"

namespace {

const int kBoards = 256;
const int kCells = kBoardRows * kBoardColumns;

// Random boards of the six drawn kinds, as a turn leaves them after the player's move; four
// empty bytes past the 60 cells round each up to 64 for the reference's loads.
const std::vector<std::vector<int8_t>>& boards() {
    static std::vector<std::vector<int8_t>> all = [] {
        std::vector<std::vector<int8_t>> made;
        srand48(2024);
        for (int b = 0; b < kBoards; ++b) {
            std::vector<int8_t> cells(64, -1);
            for (int i = 0; i < kCells; ++i) cells[i] = static_cast<int8_t>(lrand48() % 6);
            made.push_back(cells);
        }
        return made;
    }();
    return all;
}

void load(ZyStoneBoardModel* board, const std::vector<int8_t>& cells) {
    for (int i = 0; i < kCells; ++i)
        board->setStone(i % kBoardColumns, i / kBoardColumns, cells[i]);
}

// The reference, as one would write it for this board alone: a mask per kind, the runs of three
// by shifts, the groups holding a run by flooding, the groups in the order of their first cell.
namespace reference {

typedef uint64_t Mask;
const Mask kAll = (Mask(1) << kCells) - 1;
const Mask kColumn0 = 0x041041041041041ULL;  // bit 6 * row of each row
const Mask kNotColumn0 = kAll & ~kColumn0;
const Mask kNotColumn5 = kAll & ~(kColumn0 << 5);
const Mask kRunStarts = kAll & ~(kColumn0 << 4) & ~(kColumn0 << 5);
const Mask kVisible = kAll & ~((Mask(1) << (kBoardFirstVisibleRow * kBoardColumns)) - 1);

struct Chain {
    int kind;
    Mask group;
    Mask cleared;  // the cells of its runs
};

Mask flood(Mask seed, Mask within) {
    for (;;) {
        Mask grown = (seed | ((seed << 1) & kNotColumn0) | ((seed >> 1) & kNotColumn5) |
                      (seed << kBoardColumns) | (seed >> kBoardColumns)) &
                     within;
        if (grown == seed) return seed;
        seed = grown;
    }
}

// The cells of one kind, 16 bytes at a time where the machine has it. `kinds` holds 64 bytes,
// the four past the board never a kind.
Mask cellsOf(const int8_t* kinds, int kind) {
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi8(static_cast<char>(kind));
    Mask m = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kinds + 16 * i));
        m |= static_cast<Mask>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, k))))
             << (16 * i);
    }
    return m & kAll;
#else
    Mask m = 0;
    for (int i = 0; i < kCells; ++i) m |= static_cast<Mask>(kinds[i] == kind) << i;
    return m;
#endif
}

int find(const int8_t* kinds, Mask rows, Chain* out) {
    int count = 0;
    for (int kind = 0; kind <= kStoneTypeLastKind; ++kind) {
        const Mask m = cellsOf(kinds, kind) & rows;
        const Mask down = m & (m >> kBoardColumns) & (m >> (2 * kBoardColumns));
        const Mask across = m & (m >> 1) & (m >> 2) & kRunStarts;
        if (!(down | across)) continue;
        const Mask runs = down | (down << kBoardColumns) | (down << (2 * kBoardColumns)) | across |
                          (across << 1) | (across << 2);
        for (Mask left = runs; left;) {
            const Mask group = flood(left & (~left + 1), m);
            Chain chain{kind, group, runs & group};
            int at = count++;
            while (at > 0 && __builtin_ctzll(out[at - 1].group) > __builtin_ctzll(group)) {
                out[at] = out[at - 1];
                --at;
            }
            out[at] = chain;
            left &= ~group;
        }
    }
    return count;
}

// One turn: clear every chain (its plus stones counted), drop, refill from `draws` (the kind of
// each draw 0..999), until a pass finds none. Gives the combos with the plus stones.
int turn(int8_t* kinds, Mask plus, const int8_t* draws) {
    Chain chains[ZyChainSet::kMaxLines];
    int combos = 0;
    for (;;) {
        const int count = find(kinds, kVisible, chains);
        if (count == 0) return combos;
        Mask cleared = 0;
        for (int c = 0; c < count; ++c) {
            combos += 1 + __builtin_popcountll(chains[c].cleared & plus);
            cleared |= chains[c].cleared;
        }
        for (Mask m = cleared; m; m &= m - 1) kinds[__builtin_ctzll(m)] = -1;
        for (int column = 0; column < kBoardColumns; ++column) {
            if (!(cleared & (kColumn0 << column))) continue;
            int to = kBoardRows - 1;
            for (int row = kBoardRows - 1; row >= 0; --row) {
                const int8_t kind = kinds[row * kBoardColumns + column];
                if (kind == -1) continue;
                kinds[to * kBoardColumns + column] = kind;
                --to;
            }
            for (; to >= 0; --to) kinds[to * kBoardColumns + column] = -1;
            for (int row = kBoardRows - 1; row >= 0; --row) {
                int8_t& kind = kinds[row * kBoardColumns + column];
                if (kind == -1) kind = draws[lrand48() % 1000];
            }
        }
        // The plus marks of cleared cells are used up with them; the boards carry none.
        plus = 0;
    }
}

}  // namespace reference

struct Setup {
    Setup() { ZyTutorialManager::sharedInstance()->setCurrentStep(9999); }
};

// The kinds our model has, as the reference's array.
void kindsOf(const ZyStoneBoardModel* board, int8_t* kinds) {
    for (int i = 0; i < kCells; ++i)
        kinds[i] = static_cast<int8_t>(board->getStoneType(i % kBoardColumns, i / kBoardColumns));
}

// The cells of each chain's lines, as the reference's masks.
std::vector<std::pair<int, reference::Mask>> chainsOf(const ZyChainSet& set) {
    std::vector<std::pair<int, reference::Mask>> out;
    for (int c = 0; c < set.chainCount; ++c) {
        const ZyChainSet::Chain& chain = set.chains[c];
        reference::Mask cells = 0;
        for (int l = chain.firstLine; l < chain.firstLine + chain.lineCount; ++l) {
            const ZyChainSet::Run& run = set.lines[l];
            for (int i = 0; i < run.length; ++i)
                cells |= reference::Mask(1)
                         << (run.vertical ? (run.row + i) * kBoardColumns + run.column
                                          : run.row * kBoardColumns + run.column + i);
        }
        out.emplace_back(chain.type, cells);
    }
    return out;
}

// The kind of each draw 0..999 under even rates, as our draws map them for a board without a
// dungeon.
std::vector<int8_t> drawTable() {
    std::vector<int8_t> table(1000);
    for (int r = 0; r < 1000; ++r)
        table[r] = static_cast<int8_t>(ZyStoneBoardModel::stoneTypeForDraw(nullptr, r));
    return table;
}

// Our turn on the model, as the board controller runs it.
int ourTurn(ZyStoneBoardModel* board, ZyChainSet& chains) {
    int combos = 0;
    for (;;) {
        board->findAllChains(false, chains);
        if (chains.chainCount == 0) return combos;
        for (int c = 0; c < chains.chainCount; ++c) {
            combos += 1 + board->getPlusCount(chains, c);
            board->clearChain(chains, c);
        }
        board->caculateDropLength();
        board->dropStones();
        board->generateNewStoneForCleared();
    }
}

// Both sides give the same chains and the same turns on every board, or the run stops.
bool sameResults() {
    Setup setup;
    engine::RefPtr<ZyStoneBoardModel> board = ZyStoneBoardModel::create(nullptr);
    const std::vector<int8_t> draws = drawTable();
    ZyChainSet set;
    reference::Chain chains[ZyChainSet::kMaxLines];
    for (int b = 0; b < kBoards; ++b) {
        load(board, boards()[b]);
        board->findAllChains(false, set);
        const auto ours = chainsOf(set);
        const int count = reference::find(boards()[b].data(), reference::kVisible, chains);
        if (static_cast<int>(ours.size()) != count) return false;
        for (int c = 0; c < count; ++c)
            if (ours[c].first != chains[c].kind || ours[c].second != chains[c].cleared)
                return false;
        srand48(b);
        const int ourCombos = ourTurn(board, set);
        std::vector<int8_t> kinds = boards()[b];
        srand48(b);
        const int referenceCombos = reference::turn(kinds.data(), 0, draws.data());
        int8_t after[kCells];
        kindsOf(board, after);
        if (ourCombos != referenceCombos || std::memcmp(after, kinds.data(), kCells) != 0)
            return false;
    }
    return true;
}

void BM_FindAllChains(benchmark::State& state) {
    Setup setup;
    std::vector<engine::RefPtr<ZyStoneBoardModel>> models;
    for (const std::vector<int8_t>& cells : boards()) {
        models.push_back(ZyStoneBoardModel::create(nullptr));
        load(models.back(), cells);
    }
    ZyChainSet set;
    reference::Chain chains[ZyChainSet::kMaxLines];
    bench::runPaired(state, "findAllChains", bench::side([&](long) {
                         for (int b = 0; b < kBoards; ++b) {
                             models[b]->findAllChains(false, set);
                             benchmark::DoNotOptimize(set.chainCount);
                         }
                     }),
                     bench::side([&](long) {
                         for (int b = 0; b < kBoards; ++b)
                             benchmark::DoNotOptimize(
                                 reference::find(boards()[b].data(), reference::kVisible, chains));
                     }));
}
BENCHMARK(BM_FindAllChains);

void BM_FindAllChainsIntoAnArray(benchmark::State& state) {
    Setup setup;
    std::vector<engine::RefPtr<ZyStoneBoardModel>> models;
    for (const std::vector<int8_t>& cells : boards()) {
        models.push_back(ZyStoneBoardModel::create(nullptr));
        load(models.back(), cells);
    }
    reference::Chain chains[ZyChainSet::kMaxLines];
    bench::runPaired(state, "findAllChains into an engine array", bench::side([&](long) {
                         engine::AutoreleasePool pool;
                         for (int b = 0; b < kBoards; ++b)
                             benchmark::DoNotOptimize(models[b]->findAllChains(false)->count());
                     }),
                     bench::side([&](long) {
                         for (int b = 0; b < kBoards; ++b)
                             benchmark::DoNotOptimize(
                                 reference::find(boards()[b].data(), reference::kVisible, chains));
                     }));
}
BENCHMARK(BM_FindAllChainsIntoAnArray);

// One turn per board, each board reseeding the generator so that both draw the same refills;
// the boards are set back untimed before each round.
void BM_Turn(benchmark::State& state) {
    Setup setup;
    std::vector<engine::RefPtr<ZyStoneBoardModel>> models(kBoards);
    for (auto& model : models) model = ZyStoneBoardModel::create(nullptr);
    std::vector<std::vector<int8_t>> arrays = boards();
    const std::vector<int8_t> draws = drawTable();
    ZyChainSet set;
    int combos = 0;
    bench::runPaired(state, "one turn with cascades",
                     bench::side(
                         [&](long) {
                             for (int b = 0; b < kBoards; ++b) load(models[b], boards()[b]);
                         },
                         [&](long) {
                             for (int b = 0; b < kBoards; ++b) {
                                 srand48(b);
                                 combos += ourTurn(models[b], set);
                             }
                             benchmark::DoNotOptimize(combos);
                         }),
                     bench::side([&](long) { arrays = boards(); },
                                 [&](long) {
                                     for (int b = 0; b < kBoards; ++b) {
                                         srand48(b);
                                         combos +=
                                             reference::turn(arrays[b].data(), 0, draws.data());
                                     }
                                     benchmark::DoNotOptimize(combos);
                                 }));
}
BENCHMARK(BM_Turn);

}  // namespace

int main(int argc, char** argv) {
    if (!sameResults()) {
        std::fprintf(stderr, "StoneBoardBench: the model and the reference disagree\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::printPairs("board", kBoards);
    return 0;
}
