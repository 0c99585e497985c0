// Pet head cells: the tag packing, rebuilding only what changed, the special looks and the
// element-icon switch.
#include <gtest/gtest.h>

#include <climits>

#include "../../UiFixture.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

namespace {
// Supplies the pictures for the cells and keeps the shared element-icon switch from leaking
// between tests. The pet picture is 104 points wide while the sheet frames are 30, so a cell's
// width shows which of them it was built from.
struct CellRig {
    engine::test::Rig rig;
    // Pass false to leave out the element frames, which makes the first main icon fail to load.
    // The switch is set to true first, since it is static and may have been changed earlier.
    CellRig(bool elementFrames = true) {
        ZyHeadCellFactory::sm_fixProp = true;
        rig.addFile("petHead/petHead012.png", engine::test::pngHeader(104, 104));
        rig.addFile("petHeadUnkown.png", engine::test::pngHeader(100, 100));
        rig.addFile("pet_remove_bg.png", engine::test::pngHeader(100, 100));
        rig.addFile("headcell_blinkBg.png", engine::test::pngHeader(100, 100));
        std::vector<std::string> frames = {"teamborder_grey.png", "headcell_bg.png"};
        if (elementFrames) {
            // Gives prop000.png to prop004.png and the matching subprop names, so elements 0 to 4
            // have an icon of both sizes.
            for (int e = 0; e <= 4; ++e) {
                char name[32];
                std::snprintf(name, sizeof name, "prop%03d.png", e);
                frames.push_back(name);
                std::snprintf(name, sizeof name, "subprop%03d.png", e);
                frames.push_back(name);
            }
        }
        testui::loadSheet(rig, "cells", frames, 30, 30);
    }
    // Turns the switch back on even when the test ended with it off, or later cells would get no
    // main icons.
    ~CellRig() { ZyHeadCellFactory::sm_fixProp = true; }
};
}  // namespace

TEST(ZyHeadCellFactory, PacksWhatItShowsIntoTheTag) {
    engine::test::Rig rig;
    // The tag is (looks + 10) * 10000 + (main + 3) * 1000 + (sub + 3) * 100 + added. Here that is
    // 220000 + 4000 + 300 + 5 = 224305, and with three times -1 it is 90000 + 2000 + 200 = 92200.
    // The offsets keep the special negative values from making a digit negative.
    EXPECT_EQ(ZyHeadCellFactory::packTag(12, 1, 0, 5), 224305);
    EXPECT_EQ(ZyHeadCellFactory::packTag(-1, -1, -1, 0), 92200);
    const int tag = 224305;
    EXPECT_EQ(ZyHeadCellFactory::tagLooks(tag), 12);
    EXPECT_EQ(ZyHeadCellFactory::tagMainElement(tag), 1);
    EXPECT_EQ(ZyHeadCellFactory::tagSubElement(tag), 0);
    EXPECT_EQ(ZyHeadCellFactory::tagAdded(tag), 5);
    // No message so far, so the single one counted below comes from the call with 300.
    EXPECT_TRUE(rig.messageBoxes().empty());
    // The added level has two decimal digits, 0 to 99. A value of 300 would run into the digits of
    // the elements, so it is left out and reported with a message box.
    EXPECT_EQ(ZyHeadCellFactory::packTag(12, 1, 0, 300), 224300);  // out of range: part left 0
    EXPECT_EQ(rig.messageBoxes().size(), 1u);
}

TEST(ZyHeadCellFactory, AFreshCellGetsEveryPartAndTheSameValuesChangeNothing) {
    CellRig r;
    ZySprite* cell = ZyHeadCellFactory::createSprite(12, 1, 0, 5);
    EXPECT_EQ(cell->getTag(), 224305);
    EXPECT_FLOAT_EQ(cell->getContentSize().width, 100);  // cut 4 points from the picture
    engine::Node* backdrop = cell->getChildByTag(ZyHeadCellFactory::kBackdropTag);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getZOrder(), -10);
    ASSERT_NE(cell->getChildByTag(ZyHeadCellFactory::kMainElementTag), nullptr);
    ASSERT_NE(cell->getChildByTag(ZyHeadCellFactory::kSubElementTag), nullptr);
    auto* plus = dynamic_cast<ZyLabel*>(cell->getChildByTag(ZyHeadCellFactory::kAddedTag));
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->getString(), "+5");

    // The node addresses are kept to tell a part that was left alone from one that was removed and
    // built again with the same look.
    engine::Node* const before[] = {backdrop,
                                    cell->getChildByTag(ZyHeadCellFactory::kMainElementTag),
                                    cell->getChildByTag(ZyHeadCellFactory::kSubElementTag), plus};
    ZyHeadCellFactory::fixSprite(cell, 12, 1, 0, 5);
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kBackdropTag), before[0]);
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kMainElementTag), before[1]);
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kSubElementTag), before[2]);
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kAddedTag), before[3]);
    // A lookup by tag gives one node and would not reveal a second one with the same tag. The
    // count does.
    EXPECT_EQ(cell->getChildrenCount(), 4u);

    // Only the last two digits of the tag differ, 224305 against 224300, so the label is removed
    // and the main icon stays the same node.
    ZyHeadCellFactory::fixSprite(cell, 12, 1, 0, 0);  // +5 to 0: the label goes
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kAddedTag), nullptr);
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kMainElementTag), before[1]);
}

TEST(ZyHeadCellFactory, EmptySlotHasNoBackdropUntilAPetIsPlaced) {
    CellRig r;
    // Looks -1 is the empty slot, and -1 for an element means no icon. Placing pet 12 adds the
    // backdrop, and looks -2 takes it away again.
    ZySprite* cell = ZyHeadCellFactory::createSprite(-1, -1, -1, 0);
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kBackdropTag), nullptr);
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kMainElementTag), nullptr);
    EXPECT_FLOAT_EQ(cell->getContentSize().width, 30);  // the grey frame
    ZyHeadCellFactory::fixSprite(cell, 12, -1, -1, 0);
    EXPECT_NE(cell->getChildByTag(ZyHeadCellFactory::kBackdropTag), nullptr);
    ZyHeadCellFactory::fixSprite(cell, -2, -1, -1, 0);
    EXPECT_EQ(cell->getChildByTag(ZyHeadCellFactory::kBackdropTag), nullptr);
}

TEST(ZyHeadCellFactory, UnknownPetDisablesItsButtonOnly) {
    CellRig r;
    ZyButton* button = ZyHeadCellFactory::createButton(12, 1, -1, 0);
    EXPECT_FLOAT_EQ(button->getContentSize().width, 100);
    // Looks -3 disables the button that holds the cell. A loose sprite has no button to disable,
    // so there only the picture changes.
    ZyHeadCellFactory::fixButton(button, -3, 1, -1, 0);
    EXPECT_EQ(button->getButtonState(), kZyButtonStateDisabled);
    ZySprite* loose = ZyHeadCellFactory::createSprite(-3, -1, -1, 0);
    EXPECT_FLOAT_EQ(loose->getContentSize().width, 100);
    ZyHeadCellFactory::fixButton(nullptr, 1, 1, 1, 1);  // nothing
    // This button was not made by the factory and has not been given a cell, so fixButton has to
    // supply the image itself.
    ZyButton* bare = ZyButton::create();
    ZyHeadCellFactory::fixButton(bare, 12, -1, -1, 0);
    EXPECT_NE(bare->getNormalImage(), nullptr);
}

TEST(ZyHeadCellFactory, TheFirstMissingElementFrameStopsMainIconsForTheRun) {
    CellRig r(false);
    ZySprite* first = ZyHeadCellFactory::createSprite(12, 2, -1, 0);
    EXPECT_EQ(first->getChildByTag(ZyHeadCellFactory::kMainElementTag), nullptr);
    EXPECT_FALSE(ZyHeadCellFactory::sm_fixProp);
    // The switch is off for the whole factory, not just for one frame name. Loading prop002.png
    // afterwards therefore does not bring the icon back, and only setting sm_fixProp to true does,
    // as the rig's destructor shows.
    testui::loadSheet(r.rig, "late", {"prop002.png"}, 30, 30);  // even once the frame exists
    ZySprite* second = ZyHeadCellFactory::createSprite(12, 2, -1, 0);
    EXPECT_EQ(second->getChildByTag(ZyHeadCellFactory::kMainElementTag), nullptr);
    EXPECT_TRUE(r.rig.messageBoxes().empty());
}

TEST(ZyHeadCellFactory, AddedLevelsOfAHundredAndMoreRebuildEachTime) {
    CellRig r;
    // 150 does not fit in two digits, so the tag stores 0 for it. The next call compares 150 with
    // the stored 0, sees a change and builds the label again although nothing is new.
    ZySprite* cell = ZyHeadCellFactory::createSprite(12, 1, 0, 150);
    engine::Node* label = cell->getChildByTag(ZyHeadCellFactory::kAddedTag);
    ASSERT_NE(label, nullptr);
    ZyHeadCellFactory::fixSprite(cell, 12, 1, 0, 150);
    EXPECT_NE(cell->getChildByTag(ZyHeadCellFactory::kAddedTag), label);  // rebuilt, as accepted
    EXPECT_EQ(r.rig.textOf(cell->getChildByTag(ZyHeadCellFactory::kAddedTag)), "+150");
}

// Records of the server out of every range (a result screen's dropped pet, say) draw a cell whose
// tag saturates instead of overflowing, and a sane record afterwards draws as usual.
TEST(ZyHeadCellFactory, OutOfRangeRecordsSaturateTheTag) {
    CellRig r;
    // Adding the offset to INT_MAX or multiplying the sum by 10000 would overflow a signed int,
    // which is undefined in C++. The extremes have to be limited before the tag is worked out.
    const int big = INT_MAX, small = INT_MIN;
    struct Case {
        int looks, main, sub, added;
    };
    for (const Case& c : {Case{big, 1, 0, 5}, Case{small, 1, 0, 5}, Case{12, big, big, big},
                          Case{12, small, small, small}, Case{big, big, big, big}}) {
        ZySprite* cell = ZyHeadCellFactory::createSprite(c.looks, c.main, c.sub, c.added);
        // Repeats the same extreme values, so that the limited tag is also read back and compared.
        // The ordinary record after it must give exactly 224305, with nothing left over from the
        // extremes.
        ZyHeadCellFactory::fixSprite(cell, c.looks, c.main, c.sub, c.added);
        ZyHeadCellFactory::fixSprite(cell, 12, 1, 0, 5);
        EXPECT_EQ(cell->getTag(), 224305) << c.looks << " " << c.main << " " << c.added;
        EXPECT_EQ(r.rig.textOf(cell->getChildByTag(ZyHeadCellFactory::kAddedTag)), "+5");
    }
    // A negative tag would be the sign of an overflow.
    EXPECT_GE(ZyHeadCellFactory::packTag(big, big, big, 0), 0);
}
