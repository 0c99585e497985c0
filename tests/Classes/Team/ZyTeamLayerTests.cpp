// The team screen: where the pages settle after a drag, real swipes and the current team, the
// "pet.chgTeam" requests a visit sends, the chooser of a slot with its free cost and empty cell,
// the pop-up's put and detail, the skill area's tap, the pages' values and the tutorial's team
// steps.
#include "Team/ZyTeamLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../PetFixture.h"
#include "../Pets/PetManageRig.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetSelectedPop.h"
#include "PvE/ZyFirstLevelList.h"
#include "Team/ZyPetTeamHeaderCell.h"
#include "Team/ZyTeamNode.h"
#include "engine/scene/ColorLayer.h"

using testpets::Bag;
using testpets::Card;
using testpets::ManageRig;

namespace {

// Pages stand 640 points apart in a row, so a resting row has page 0 at -640 times the shown
// team's index: team 2 is on screen when page 0 is at -1280.
const int kW = 640;

// Team 0 is "1" (cost 8, leader skill "L1", wearing "e1" with leader skill "E1") and "2" (cost
// 10) against a limit of 20; teams 1..5 hold "3", "5", "6", "4" and "2". "3" to "6" cost 12, 2,
// 3 and 13; "199" and "253" cost 1 and are in no team.
Bag teamBag(int current) {
    Bag bag;
    // The count falls by one with each card added, so no two cards share a created value and their
    // order by it is fixed: "e1" gets 50, "1" gets 49, "2" gets 48.
    int age = 50;
    auto add = [&bag, &age](Card card) { bag.add(card.created(age--)); };
    add(Card::equip("e1", 10030).name("Eq1").leaderSkill("E1", "E1 text"));
    add(Card::pet("1", 101).cost(8).slots(1).wears(0, "e1").leaderSkill("L1", "L1 text"));
    add(Card::pet("2", 102).cost(10));
    add(Card::pet("3", 103).cost(12));
    add(Card::pet("4", 104).cost(13));
    add(Card::pet("5", 105).cost(2));
    add(Card::pet("6", 106).cost(3));
    add(Card::pet("199", 199).cost(1));
    add(Card::pet("253", 253).cost(1));
    // The costs here carry the tests below: team 0 adds up to 8 + 10 = 18, which leaves 2 free
    // under the limit. Pet "2" stands in both team 0 and team 5, so a pet may belong to more than
    // one team.
    bag.team(0, {"1", "2"}).team(1, {"3"}).team(2, {"5"}).team(3, {"6"}).team(4, {"4"});
    bag.team(5, {"2"});
    return bag.current(current).capacity(20).teamCostLimit(20);
}

// Opens the team screen over teamBag in a navigation controller. The lookups below search the live
// tree on each call instead of keeping pointers, so a test sees a chooser, pop-up or mask come and
// go.
struct TeamRig : ManageRig {
    ZyTeamLayer* screen = nullptr;
    ZyNavigationController* controller = nullptr;
    ZyPlayerData* player = nullptr;

    // The player and the tutorial step must be in place before the screen is created, since the
    // page it starts on and the guide it shows depend on them.
    explicit TeamRig(int current = 0, int step = kZyTutorialStepOver) {
        player = teamBag(current).install();
        ZyTutorialManager::sharedInstance()->setCurrentStep(step);
        screen = ZyTeamLayer::create();
        controller = open(screen);
    }
    ZyTeamNode* page(int team) const { return screen->getTeamNodeAtIndex(team); }
    // Page 0's x stands for the offset of the whole row, so one number tells which page is in view
    // and how far a drag has moved it.
    float pageX() const { return page(0)->getPositionX(); }
    // A drag of `d` points along a row away from the skill area, or a tap there for 0.
    void swipe(float d) {
        if (d == 0) {
            rig.tap(engine::Point(320, 480));
        } else {
            // A drag to the right starts near the left edge and one to the left near the right
            // edge, which keeps the finger inside the 640-point window: -45 runs from 540 to 495.
            const float from = d > 0 ? 100 : 540;
            rig.drag(engine::Point(from, 480), engine::Point(from + d, 480), 5);
        }
        // After the finger lifts the row glides to its page. The wait lets it come to rest,
        // because the callers compare its position exactly.
        rig.advance(0.3);
    }
    ZyButton* slotButton(int team, int slot) const {
        return page(team)->getHeaderCell(slot)->getButton();
    }
    // Taps the slot on the page now shown, not on team 0, so after a swipe to the left from team 0
    // it opens a slot of team 1.
    void tapSlot(int slot) {
        tapButton(slotButton(screen->getShownIndex(), slot));
        settle();
    }
    // Null when the top layer is not the chooser, so a test can also tell from this that the
    // chooser has closed.
    ZyAllPetList* chooser() const {
        auto* layer = dynamic_cast<ZyChosePetLayer*>(controller->getTopLayer());
        return layer ? layer->getPetList() : nullptr;
    }
    // The pop-up sits two levels down: a dialog tagged on the running layer, then a child of its
    // inner layer. The result is null when there is no dialog or it holds no pop-up.
    ZyPetSelectedPop* popUp() const {
        auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer()->getChildByTag(
                ZyTeamNode::kPopupTag));
        if (!dialog) return nullptr;
        for (engine::Object* o : *dialog->getInnerLayer()->getChildren())
            if (auto* pop = dynamic_cast<ZyPetSelectedPop*>(o)) return pop;
        return nullptr;
    }
    // Going home ends the visit, and that is when a changed current team is sent. The frames let
    // the change of scene take place before a test reads the requests.
    void leave() {
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        rig.stepFrames(2);
    }
    ZyGuideMaskLayer* guide() const {
        return dynamic_cast<ZyGuideMaskLayer*>(controller->getChildByTag(ZyTeamLayer::kGuideTag));
    }
    // Reads the text alone, so a label that is hidden at the moment can be checked too; skillShown
    // tells whether the player sees it.
    std::string skillText(int team, int label) const {
        return rig.textOf(page(team)->getSkillLabel(label));
    }
    // A label counts as shown only with both its visible flag set and some opacity, since one
    // faded to 0 may still have the flag set.
    bool skillShown(int team, int label) const {
        ZyLabel* l = page(team)->getSkillLabel(label);
        return l->isVisible() && l->getOpacity() > 0;
    }
};

// The layer's position is taken as its low corner, so half the size is added: a hole at (10, 20)
// of 100 by 50 has its centre at (60, 45).
engine::Point holeCentre(ZyGuideMaskLayer* mask) {
    const engine::ColorLayer* hole = mask->getHoleLayer();
    const engine::Size size = hole->getContentSize();
    return hole->getPosition() + engine::Point(size.width / 2, size.height / 2);
}

// Checks the node's centre and not its whole area, with the hole's edges counted as inside. A hole
// smaller than the node therefore still passes if it lies over the middle.
bool holeCovers(ZyGuideMaskLayer* mask, engine::Node* node) {
    const engine::ColorLayer* hole = mask->getHoleLayer();
    const engine::Point at = engine::test::Rig::centerOf(node);
    const engine::Point low = hole->getPosition();
    const engine::Size size = hole->getContentSize();
    return at.x >= low.x && at.x <= low.x + size.width && at.y >= low.y &&
           at.y <= low.y + size.height;
}

}  // namespace

TEST(ZyTeamLayer, ThePagesSettleOnTheNearestPageOrTurnAfterADragOf45) {
    struct Case {
        // d is where the row stands on release, drag is how far the finger went, and shown is the
        // page in view before it. glideTarget works from these numbers and the page width, so no
        // screen is needed.
        int d, drag, shown;
        int page;
        bool turned;
    };
    // A drag of 45 or more asks for the neighbouring page; below that the nearest page wins. At
    // -320 pages 0 and 1 are equally near and 1 is taken, while -319 goes back to 0. At the two
    // ends the page stays, but turned is true at the first and false at the last.
    const Case cases[] = {
        {-44, -44, 0, 0, false},                   // too short: back to the page
        {-45, -45, 0, 1, true},                    // the next page
        {-kW + 45, 45, 1, 0, true},                // the page before
        {-kW + 44, 44, 1, 1, false},               //
        {15, 45, 0, 0, true},                      // right of team 1: stays there
        {-5 * kW - 15, -45, 5, 5, false},          // left of team 6: stays there
        {-5 * kW - 100, 0, 5, 5, false},           // beyond the last page
        {-kW / 2, -10, 0, 1, false},               // half-way: the higher page
        {-kW / 2 + 1, -10, 0, 0, false},           //
        {-2 * kW - kW / 2, -10, 3, 3, false},      // half-way between 2 and 3
        {-2 * kW - kW / 2 + 1, -10, 3, 2, false},  // nearer to 2: the page on screen is used
    };
    for (const Case& c : cases) {
        const ZyTeamLayer::Glide g = ZyTeamLayer::glideTarget(c.d, c.drag, kW, c.shown);
        EXPECT_EQ(g.page, c.page) << c.d << " by " << c.drag;
        EXPECT_EQ(g.turned, c.turned) << c.d << " by " << c.drag;
        // None of the offsets in the table is a multiple of 640, so every row has some way to
        // glide.
        EXPECT_TRUE(g.moves);
    }
    // At rest on page 0 nothing moves.
    EXPECT_FALSE(ZyTeamLayer::glideTarget(0, 0, kW, 0).moves);
}

TEST(ZyTeamLayer, ASwipeTurnsThePagesAndTheShownTeamBecomesCurrentAtOnce) {
    struct Case {
        int start;
        float drag;
        int shown;
    };
    // The drags lie on both sides of the 45-point threshold, and the rows for teams 0 and 5 also
    // pull past the ends, where the team stays. The last row is a plain tap, which must not turn
    // the page.
    const Case cases[] = {{0, -44, 0}, {0, -45, 1}, {0, 45, 0}, {2, 45, 1},
                          {2, -45, 3}, {5, -45, 5}, {5, 45, 4}, {2, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " by " + std::to_string(c.drag));
        TeamRig r(c.start);
        ASSERT_FLOAT_EQ(r.pageX(), -c.start * kW);
        r.swipe(c.drag);
        EXPECT_EQ(r.screen->getShownIndex(), c.shown);
        EXPECT_FLOAT_EQ(r.pageX(), -c.shown * kW);
        // The player's current team is read while the screen is still open: it follows the page
        // without waiting for the visit to end. The caption below counts from one, so index 2
        // reads "3/6".
        EXPECT_EQ(r.player->getCurrentTeamIndex(), c.shown);
        EXPECT_EQ(r.rig.textOf(r.controller->getBottomBorder()->getCaptionLabel()),
                  std::to_string(c.shown + 1) + "/6");
    }
    // Past either end the row follows a third of the finger, then springs back.
    TeamRig r(0);
    r.rig.touchDown(0, engine::Point(100, 480));
    r.rig.touchMove(0, engine::Point(130, 480));
    r.rig.touchMove(0, engine::Point(190, 480));
    // The finger has gone from 100 to 190, and a third of those 90 points is 30. The count runs
    // from the touch down, so the first short move is included.
    EXPECT_FLOAT_EQ(r.pageX(), 30);
    r.rig.touchUp(0, engine::Point(190, 480));
    r.rig.advance(0.3);
    // The 90 points are well over the threshold for a turn, yet there is no page before the first,
    // so the row returns to 0.
    EXPECT_FLOAT_EQ(r.pageX(), 0);
}

TEST(ZyTeamLayer, AVisitSendsTheTeamOnLeavingAfterASwipeAndEverySlotChangeAtOnce) {
    struct Case {
        const char* what;
        int step;
        bool swipe;
        bool slot;
        // A slot change is sent at once and a swipe on leaving, so a visit with both sends two
        // requests. At step 999 neither is sent, as the tutorial's first part keeps the team on
        // the client.
        size_t sent;
    };
    const Case cases[] = {
        {"nothing changed", kZyTutorialStepOver, false, false, 0},
        {"a swipe", kZyTutorialStepOver, true, false, 1},
        {"a slot change", kZyTutorialStepOver, false, true, 1},
        {"a swipe, then a slot change", kZyTutorialStepOver, true, true, 2},
        {"the tutorial's first part", 999, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeamRig r(0, c.step);
        if (c.swipe) r.swipe(-45);
        if (c.slot) {
            r.tapSlot(1);
            // "199" costs 1 and so fits in either team: 8 + 1 after it replaces "2" in team 0, or
            // 12 + 1 beside "3" in team 1. "Ds155" is the pop-up's put button.
            r.tapCard(r.chooser(), "199");
            r.settle();
            r.tapButton(teststore::buttonCaptioned(r.popUp(), "Ds155"));
            r.settle();
        }
        // The screen must be left before the requests are counted, or the one owed to the swipe
        // would be missing.
        r.leave();
        const std::vector<Json::Value> sent = r.requestsOf("pet.chgTeam");
        ASSERT_EQ(sent.size(), c.sent);
        if (sent.empty()) continue;
        const Json::Value& last = sent.back();
        const int team = c.swipe ? 1 : 0;
        EXPECT_EQ(last["current"].asInt(), team);
        EXPECT_FALSE(last.isMember("step"));
        // The current team's slots as they stand.
        Json::Value expected(Json::arrayValue);
        // The slot change touches slot 1 of whichever team is shown. Without a swipe "199" takes
        // the place of "2" in team 0; after one it fills the empty slot beside "3" in team 1.
        const std::vector<std::string> ids = c.slot
                                                 ? (c.swipe ? std::vector<std::string>{"3", "199"}
                                                            : std::vector<std::string>{"1", "199"})
                                                 : std::vector<std::string>{"3"};
        for (size_t slot = 0; slot < ids.size(); ++slot) {
            Json::Value entry;
            entry["index"] = static_cast<int>(slot);
            entry["pet_id"] = ids[slot];
            expected.append(entry);
        }
        // The arrays are compared entry by entry, so the request has to list the filled slots in
        // slot order and leave the empty ones out.
        EXPECT_EQ(last["team"], expected);
    }
}

TEST(ZyTeamLayer, TheChooserOffersTheCostStillFreeAndOnlyTheOtherSlotsAnEmptyCell) {
    struct Case {
        int slot;
        int free;    // limit 20 - team 18 + the slot's own pet
        bool empty;  // the empty-choice cell
        const char* ok;
        const char* dear;
    };
    // The pet being replaced gives its cost back: slot 0 has 2 + 8 = 10 free, slot 1 has 2 + 10 =
    // 12 and the empty slot 2 just 2. A pet that costs exactly what is free may be picked, as "3"
    // with 12 for slot 1, and "4" with 13 may not.
    const Case cases[] = {
        {0, 10, false, "6", "3"}, {1, 12, true, "3", "4"}, {2, 2, true, "5", "6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        TeamRig r(0);
        r.tapSlot(c.slot);
        ZyAllPetList* grid = r.chooser();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getContentType(), kPetListTeamSlot);
        EXPECT_EQ(grid->getRemainingCost(), c.free);
        // Slot 0, the leader's, has no empty cell, so it can be given another pet here but not
        // cleared.
        EXPECT_EQ(grid->hasEmptyCell(), c.empty);
        EXPECT_FALSE(r.cellOf(grid, c.ok)->isDisabled());
        EXPECT_TRUE(r.cellOf(grid, c.dear)->isCommandLack());
        EXPECT_EQ(r.rig.textOf(r.controller->getBottomBorder()->getTitleLabel()), "Ds154");
        EXPECT_EQ(r.rig.textOf(r.controller->getBottomBorder()->getCaptionLabel()), "Ds2");
    }
}

TEST(ZyTeamLayer, APickOffersPutDetailAndCloseAndTheEmptyCellClearsTheSlot) {
    TeamRig r(0);
    r.tapSlot(1);
    r.tapCard(r.chooser(), "3");
    r.settle();
    ZyPetSelectedPop* pop = r.popUp();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getCurrentPetData(), testpets::card("3"));
    const char* captions[] = {"Ds155", "Ds156", "Ds157"};
    // The pop-up owns more buttons than a pick uses. The index is checked again before captions is
    // read, because that array holds only the three texts.
    for (int i = 0; i < ZyPetSelectedPop::kButtons; ++i) {
        EXPECT_EQ(pop->getButton(i)->isVisible(), i < 3) << i;
        if (i < 3) {
            EXPECT_EQ(r.rig.textOf(pop->getButton(i)->getBMLabel()), captions[i]);
        }
    }
    // Detail: the pet's read-only detail over the chooser.
    r.tapButton(pop->getButton(1));
    r.rig.stepFrames(1);
    EXPECT_EQ(r.popUp(), nullptr);
    ZyPetInfoDetail* detail = nullptr;
    for (engine::Object* o : *r.controller->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(o)) detail = d;
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCard(), testpets::card("3"));
    // The detail lies over the chooser, so it is taken away by hand to let the next tap reach the
    // chooser's cards.
    detail->removeFromParent();

    // Put: the pet takes the slot, the chooser goes and the page shows it.
    r.tapCard(r.chooser(), "3");
    r.settle();
    r.tapButton(r.popUp()->getButton(0));
    r.settle();
    EXPECT_EQ(r.player->getTeamPet(1), testpets::pet("3"));
    EXPECT_EQ(r.controller->getTopLayer(), r.screen);
    EXPECT_EQ(r.page(0)->getHeaderCell(1)->getCard(), testpets::card("3"));
    // Pet "3" costs 12, so with the leader's 8 the team stands exactly at its limit, which is
    // allowed.
    EXPECT_EQ(r.rig.textOf(r.page(0)->getValueLabel(ZyTeamNode::kValueCost)), "20/20");

    // The empty cell clears it.
    r.tapSlot(1);
    // For a slot other than the first, cell 0 of the grid is the empty choice and the pets follow
    // it.
    r.tapCell(r.chooser(), 0);
    r.settle();
    EXPECT_EQ(r.player->getTeamPet(1), nullptr);
    EXPECT_EQ(r.controller->getTopLayer(), r.screen);
    EXPECT_EQ(r.page(0)->getHeaderCell(1)->getCard(), nullptr);
    EXPECT_FALSE(r.page(0)->getHeaderCell(1)->getCostLabel()->isVisible());
    // One request for the put and one for the clearing, both out while the screen is still open.
    EXPECT_EQ(r.countOf("pet.chgTeam"), 2u);

    // A slot's long press shows its pet's detail.
    r.rig.hold(engine::test::Rig::centerOf(r.slotButton(0, 0)->getCurrentImage()), 0.3);
    bool shown = false;
    for (engine::Object* o : *r.controller->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(o))
            shown = d->getCard() == testpets::card("1");
    EXPECT_TRUE(shown);
    // Lifting the finger after it opens no chooser.
    r.settle();
    EXPECT_EQ(r.controller->getTopLayer(), r.screen);
    EXPECT_EQ(r.assertBoxes(), 0u);
}

TEST(ZyTeamLayer, APageShowsItsTeamsValuesAndAPetGoneFromTheBagAsAnEmptySlot) {
    TeamRig r(0);
    ZyTeamNode* page = r.page(0);
    EXPECT_EQ(r.rig.textOf(page->getValueLabel(ZyTeamNode::kValueCost)), "18/20");
    EXPECT_EQ(r.rig.textOf(page->getHeaderCell(0)->getCostLabel()), "Ds165 8");
    EXPECT_EQ(r.rig.textOf(page->getHeaderCell(0)->getLevelLabel()), "Lv. 1");
    EXPECT_EQ(r.skillText(0, ZyTeamNode::kSkillLeaderName), "L1");
    EXPECT_EQ(r.skillText(0, ZyTeamNode::kSkillLeaderText), "L1 text");
    EXPECT_EQ(r.skillText(0, ZyTeamNode::kSkillFirstEquipName), "E1");
    // Pet "1" wears a single piece of equipment, so the second equipment's name falls back to the
    // display string "Ds152".
    EXPECT_EQ(r.skillText(0, ZyTeamNode::kSkillSecondEquipName), "Ds152");
    // The six skill labels are made on the tree when the layout has none.
    for (int i = 0; i < ZyTeamNode::kSkillLabels; ++i)
        EXPECT_EQ(page->getTree()->getChildByTag(ZyTeamNode::kFirstSkillTag + i),
                  page->getSkillLabel(i))
            << i;

    // The team still names "2" after the card has left the bag. On the update the page finds no
    // card for it, shows the slot as empty and leaves its 10 out of the cost, which gives 8 of 20.
    r.player->removePet(testpets::card("2"));
    page->updateUI();
    EXPECT_EQ(page->getHeaderCell(1)->getCard(), nullptr);
    EXPECT_FALSE(page->getHeaderCell(1)->getLevelLabel()->isVisible());
    EXPECT_EQ(r.rig.textOf(page->getValueLabel(ZyTeamNode::kValueCost)), "8/20");
}

TEST(ZyTeamLayer, ATapInTheSkillAreaTogglesTheEquipmentsLeaderSkillAndADragThereDoesNot) {
    TeamRig r(0);
    // View y 700 is window y 260, inside the skill area.
    const engine::Point inArea(320, 260);
    ASSERT_TRUE(r.skillShown(0, ZyTeamNode::kSkillLeaderName));
    r.rig.tap(inArea);
    // The two skills change over with a fade, so the test waits before it looks at visibility and
    // opacity.
    r.rig.advance(0.2);
    EXPECT_FALSE(r.skillShown(0, ZyTeamNode::kSkillLeaderName));
    EXPECT_TRUE(r.skillShown(0, ZyTeamNode::kSkillFirstEquipName));
    EXPECT_FALSE(r.skillShown(0, ZyTeamNode::kSkillSecondEquipName));
    // Ten points of travel are enough to make the touch a drag, and the skill shown must then stay
    // as it was.
    r.rig.drag(inArea, inArea + engine::Point(10, 0), 3);
    r.rig.advance(0.2);
    EXPECT_TRUE(r.skillShown(0, ZyTeamNode::kSkillFirstEquipName));
    r.rig.tap(inArea);
    r.rig.advance(0.2);
    EXPECT_TRUE(r.skillShown(0, ZyTeamNode::kSkillLeaderName));
    EXPECT_FALSE(r.skillShown(0, ZyTeamNode::kSkillFirstEquipName));
    // Below the area a tap changes nothing.
    r.rig.tap(engine::Point(320, 100));
    r.rig.advance(0.2);
    EXPECT_TRUE(r.skillShown(0, ZyTeamNode::kSkillLeaderName));
}

TEST(ZyTeamLayer, TheMapListButtonOpensTheMapList) {
    TeamRig r(0);
    EXPECT_EQ(r.rig.textOf(r.controller->getBottomBorder()->getTitleLabel()), "Ds151");
    EXPECT_EQ(r.controller->getBottomBorder()->getFunctionButton()->getButtonState(),
              kZyButtonStateDisabled);
    r.tapButton(r.screen->getMapListButton());
    r.settle();
    EXPECT_NE(dynamic_cast<ZyFirstLevelList*>(r.topScreen()), nullptr);
}

TEST(ZyTeamLayer, ALaterTeamScreenTakesTheTreesAndTheFormerOnesEndLeavesThemBe) {
    TeamRig r(0);
    // The first screen is left showing the equipment's leader skill.
    r.rig.tap(engine::Point(320, 260));
    r.rig.advance(0.2);
    ASSERT_TRUE(r.skillShown(0, ZyTeamNode::kSkillFirstEquipName));
    // No parent holds the second screen, so the RefPtr keeps it alive through the frames that pass
    // while the first one is left.
    engine::RefPtr<ZyTeamLayer> second = ZyTeamLayer::create();
    // The teams' trees belong to the resource manager and are shared by the screens. A node has
    // one parent at a time, so creating the second screen has moved them out of the first.
    for (int i = 0; i < ZyTeamLayer::kTeams; ++i)
        EXPECT_EQ(second->getTeamNodeAtIndex(i)->getTree()->getParent(),
                  second->getTeamNodeAtIndex(i));
    // The later one starts on the leader skill, as its flags say.
    ZyTeamNode* first = second->getTeamNodeAtIndex(0);
    EXPECT_TRUE(first->isShowingLeaderSkill());
    EXPECT_TRUE(first->getSkillLabel(ZyTeamNode::kSkillLeaderName)->isVisible());
    EXPECT_EQ(first->getSkillLabel(ZyTeamNode::kSkillLeaderName)->getOpacity(), 255);
    EXPECT_FALSE(first->getSkillLabel(ZyTeamNode::kSkillFirstEquipName)->isVisible());
    // The first screen ends here, after it has lost the trees. Its cleanup must not detach them
    // from their new parent, or the second screen would be left with bare pages.
    r.leave();
    r.rig.stepFrames(2);
    for (int i = 0; i < ZyTeamLayer::kTeams; ++i) {
        engine::Node* tree = second->getTeamNodeAtIndex(i)->getTree();
        EXPECT_EQ(tree->getParent(), second->getTeamNodeAtIndex(i)) << i;
        EXPECT_EQ(tree, ResourceManager::sharedInstance()->getTeamPanel(i)) << i;
    }
}

TEST(ZyTeamLayer, TheTutorialPutsTwoPetsIntoTheTeamThroughItsMasks) {
    // The rig starts at 701 and the chain at 702: opening the screen completes the first step by
    // itself.
    TeamRig r(0, 701);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    auto shownSlot = [&r](int slot) { return r.slotButton(0, slot)->getCurrentImage(); };
    auto firstButton = [&r]() { return r.popUp()->getButton(0)->getCurrentImage(); };
    // Each row: the step, what the mask lies over, then its hole is tapped.
    struct Row {
        int step;
        // The target is a function because the chooser and the pop-up do not exist until the
        // earlier taps have opened them, so it is looked up when its row is reached.
        std::function<engine::Node*()> target;
    };
    // The taps on 703 and 707 carry the tutorial two steps on, to 705 and 709, as the pop-up
    // opens. The pets go into slots 3 and 4, and the last hole lies over a button of the game
    // menu.
    const Row chain[] = {
        {702, [&] { return shownSlot(3); }},
        {703, [&] { return r.cellOf(r.chooser(), "199")->getHeadButton()->getCurrentImage(); }},
        {705, firstButton},
        {706, [&] { return shownSlot(4); }},
        {707, [&] { return r.cellOf(r.chooser(), "253")->getHeadButton()->getCurrentImage(); }},
        {709, firstButton},
        {710, [&] { return r.controller->getGameMenu()->getButton(0)->getCurrentImage(); }},
    };
    for (const Row& row : chain) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        ASSERT_EQ(tutorial->getCurrentStep(), row.step);
        ZyGuideMaskLayer* mask = r.guide();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->getZOrder(), ZyTeamLayer::kGuideZOrder);
        EXPECT_TRUE(holeCovers(mask, row.target()));
        // The tap is aimed at the hole and not at the button, so the row passes only if the mask
        // lets the touch through to what lies beneath.
        r.rig.tap(holeCentre(mask));
        r.settle();
    }
    EXPECT_EQ(tutorial->getCurrentStep(), 800);
    EXPECT_EQ(r.player->getTeamPet(3), testpets::pet("199"));
    EXPECT_EQ(r.player->getTeamPet(4), testpets::pet("253"));
    // Below step 1000 the team stays on the client.
    EXPECT_EQ(r.countOf("pet.chgTeam"), 0u);
}
