// Fuzzes the host's move script: the bytes are the script's text. It is read without a fault;
// accepted, each move has two cells or more, all on the shown board; refused, it names a line
// of the text and keeps no move.
// Seeds: fuzz/corpus/host_move_script
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tools/host/MoveScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<movescript::Move> moves;
    int bad = 0;
    if (!movescript::parse(text, moves, &bad)) {
        if (bad < 1 || !moves.empty()) std::abort();
        return 0;
    }
    if (moves.size() > movescript::kMaxMoves) std::abort();
    for (const movescript::Move& move : moves) {
        if (move.cells.size() < 2 || move.cells.size() > movescript::kMaxCells) std::abort();
        for (const auto& cell : move.cells)
            if (cell.first < 0 || cell.first >= kBoardColumns ||
                cell.second < kBoardFirstVisibleRow || cell.second >= kBoardRows)
                std::abort();
    }
    return 0;
}
