// The activity notice pop-up: its text cut into lines on a scrolling board, and its close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Entry/HomeFixture.h"
#include "Activity/ZyActivityNotice.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyScrollView.h"
#include "engine/text/Label.h"

namespace {
std::vector<engine::Label*> linesOf(ZyActivityNotice* notice) {
    std::vector<engine::Label*> lines;
    for (engine::Object* o : *notice->getScrollView()->getContainer()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(o)) lines.push_back(label);
    return lines;
}
}  // namespace

TEST(ZyActivityNotice, LinesStackDownTheScrollingBoardFromItsTop) {
    testhome::Road road;
    // 384 points at 24 pt take 32 letters a line; the line feed ends one too.
    engine::RefPtr<ZyActivityNotice> notice(
        ZyActivityNotice::create(std::string(40, 'a') + "\nend"));
    road.screen0->addChild(notice);
    road.rig.stepFrames(1);
    ASSERT_EQ(notice->getLineCount(), 3u);
    std::vector<engine::Label*> lines = linesOf(notice);
    ASSERT_EQ(lines.size(), 3u);
    const float height = 3 * ZyActivityNotice::kLineHeight + 60;
    EXPECT_FLOAT_EQ(notice->getScrollView()->getContentSize().height, height);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(lines[i]->getPosition().x, 30);
        EXPECT_FLOAT_EQ(lines[i]->getPosition().y,
                        height - 30 - ZyActivityNotice::kLineHeight * static_cast<float>(i));
    }
    EXPECT_EQ(lines[2]->getString(), "end");
    // Modal: it swallows what reaches it, and its close button comes first and removes it.
    EXPECT_TRUE(engine::test::Rig::touchEntryOf(notice).swallows);
    EXPECT_EQ(engine::test::Rig::touchEntryOf(notice).priority, ZyActivityNotice::kTouchPriority);
    EXPECT_TRUE(engine::test::Rig::touchEntryOf(notice->getScrollView()).swallows);
    std::vector<ZyButton*> buttons = testhome::buttonsUnder(notice);
    ASSERT_EQ(buttons.size(), 1u);
    road.rig.tapCenterOf(buttons[0]->getCurrentImage());
    EXPECT_EQ(notice->getParent(), nullptr);

    // One line is the whole text on one label.
    ZyActivityNotice* single = ZyActivityNotice::create("short");
    ASSERT_EQ(linesOf(single).size(), 1u);
    EXPECT_EQ(linesOf(single)[0]->getString(), "short");
}
