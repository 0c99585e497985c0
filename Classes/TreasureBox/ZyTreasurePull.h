// What the answer of a pull does on the screen it plays on, shared by the summoning box and the
// welfare page's gift code (whose card comes unpaid): the cards into the bag, the price taken,
// the cards marked owned, the summon, and after a single card its detail and the bag check.
#pragma once

#include "engine/base/Selector.h"

class ZyLayer;
class ZyTreasureBoxListCellData;
class ZyTreasureData;

namespace zytreasure {

// A bundle with this drop index was not paid for: no price is taken.
const int kNotPaidDropIndex = 1000;
const int kSummonZOrder = 100;
const int kDetailZOrder = 99;

// Ends the wait on the screen's navigation controller and plays the answer there. A bundle
// without cards fails the internal check and ends the pull at that: nothing is shown or taken.
// Otherwise the cards join the bag, the pull count sets `tenPull` (1: a single pull, more: ten;
// other counts keep it), the box's price (ten times for ten pulls) is taken unless the bundle was
// not paid for or there is no box, the cards are marked owned in the handbook, and the summon
// plays: a ten-pull's shows every card and ends by itself, a single pull's calls
// target->summonEnd(bundle). False when the pull showed nothing.
bool openTreasureBoxSuccess(ZyLayer* screen, ZyTreasureData* bundle,
                            const ZyTreasureBoxListCellData* box, bool& tenPull,
                            engine::Object* target, engine::ObjectSelector summonEnd);

// After a single pull's summon: the first card's detail with its rarity banner on the screen's
// navigation controller, whose dismissal calls target->dismissed(nullptr); then, when the bag
// holds more cards than it may, the full-bag pop-up.
void showSummonedCard(ZyLayer* screen, ZyTreasureData* bundle, engine::Object* target,
                      engine::ObjectSelector dismissed);

}  // namespace zytreasure
