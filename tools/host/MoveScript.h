// The host's move script: the drags its battle plays, one a line, each cell "column,row" of the
// shown board (columns 0-5, rows 5-9), the first where the finger lands; "#" starts a comment.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Battle/Model/ZyStoneBoardModel.h"

namespace movescript {

// A script or a drag longer than these is refused: a battle has no use for it.
const size_t kMaxMoves = 200;
const size_t kMaxCells = 30;

// One drag on the board: the cells (column, row) the finger passes.
struct Move {
    std::vector<std::pair<int, int>> cells;
};

// The moves of the text; false, with the number of the first line that is no move (a cell off
// the shown board, a lone cell, a drag or a script too long, anything else), and nothing in
// `out`.
inline bool parse(const std::string& text, std::vector<Move>& out, int* badLine) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    out.clear();
    while (std::getline(lines, line)) {
        ++number;
        const std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream cells(line);
        std::string cell;
        Move move;
        while (cells >> cell) {
            int column = -1, row = -1;
            char comma = 0, rest = 0;
            std::istringstream one(cell);
            if (!(one >> column >> comma >> row) || comma != ',' || (one >> rest) || column < 0 ||
                column >= kBoardColumns || row < kBoardFirstVisibleRow || row >= kBoardRows ||
                move.cells.size() >= kMaxCells) {
                if (badLine) *badLine = number;
                out.clear();
                return false;
            }
            move.cells.emplace_back(column, row);
        }
        if (move.cells.size() == 1 || (!move.cells.empty() && out.size() >= kMaxMoves)) {
            if (badLine) *badLine = number;
            out.clear();
            return false;
        }
        if (!move.cells.empty()) out.push_back(std::move(move));
    }
    return true;
}

}  // namespace movescript
