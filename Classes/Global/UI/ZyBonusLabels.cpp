// The bonus multiplier labels of a row in a weekly window.
#include "Global/UI/ZyBonusLabels.h"

#include "Global/Data/CGameData.h"
#include "Global/UI/ZyLabel.h"

namespace {
// Lays out up to three multiplier labels from the right edge of a row, leaving no gap for a
// multiplier of exactly 1. The row is cleared first, so a reused one keeps nothing from its
// earlier values, then the multipliers to show are counted and each gets its slot. A null label is
// skipped but still counts.
const int kDropRateText = 386;
const int kCoinText = 387;
const int kStaminaText = 431;
const float kFirstSlot = 70;
const float kSecondSlot = 220;
const float kThirdSlot = 380;

bool differs(float multiplier) { return multiplier != 1.0f; }

void showOne(ZyLabel* label, int format, float value, bool favours, float x) {
    if (!label) return;
    label->setVisible(true);
    label->setString(ZyFormatDisStr(format, static_cast<double>(value)));
    label->setColor(favours ? zyactivity::kYellow : zyactivity::kLightBlue);
    label->setPosition(engine::Point(x, label->getPosition().y));
}
}  // namespace

namespace zybonus {

void hide(const Labels& labels) {
    for (ZyLabel* label : {labels.stamina, labels.coins, labels.drops})
        if (label) label->setVisible(false);
}

int show(const Labels& labels, float stamina, float coins, float drops, float rowRight) {
    hide(labels);
    const int shown = differs(stamina) + differs(coins) + differs(drops);
    // With stamina 0.5, coins 2, drops 1 and rowRight 600, shown is 2: stamina goes to 600 - 220 =
    // 380 and coins, with no drop label beside it, to 600 - 70 = 530, both yellow.
    if (differs(stamina))
        showOne(labels.stamina, kStaminaText, stamina, stamina < 1.0f,
                rowRight - (shown == 3   ? kThirdSlot
                            : shown == 2 ? kSecondSlot
                                         : kFirstSlot));
    if (differs(coins))
        showOne(labels.coins, kCoinText, coins, coins > 1.0f,
                rowRight - (differs(drops) ? kSecondSlot : kFirstSlot));
    if (differs(drops))
        showOne(labels.drops, kDropRateText, drops, drops > 1.0f, rowRight - kFirstSlot);
    return shown;
}

}  // namespace zybonus
