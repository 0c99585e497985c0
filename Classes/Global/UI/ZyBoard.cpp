// A panel with a nine-slice background.
#include "Global/UI/ZyBoard.h"

#include "engine/sprites/Scale9Sprite.h"

// Builds a panel with its stretched image at z-order -3, below children added at 0, and returns
// null before using the image if either the sprite or the board's own init fails.
ZyBoard* ZyBoard::createWithBackground(const std::string& imageFile, const engine::Size& size) {
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(imageFile);
    auto* board = new ZyBoard();
    board = engine::finishCreate(board, background && board->init());
    if (!board) return nullptr;
    background->setPreferredSize(size);
    background->setAnchorPoint(engine::Point());
    background->setPosition(engine::Point());
    board->addChild(background, kBackgroundZOrder);
    board->m_background = background;
    return board;
}
