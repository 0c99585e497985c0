// The helper choice and the person row: the row's states by list kind, help type and tutorial, the
// header per sort order, the helpers held while the list is refilled, the choice with or without
// a helper, the sort pop-up and the tutorial's guides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../UiFixture.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyListHeader.h"
#include "Global/UI/ZySprite.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetSortPop.h"
#include "PvE/ZyFightInfo.h"
#include "PvE/ZyFriendListViewCell.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZyMapInfoHelper.h"
#include "WorldMapRig.h"
#include "engine/sprites/Texture.h"

namespace {
using testworld::WorldMapRig;
using Row = ZyFriendListViewCell;

// One helper in the terms of these tests. It is filled by position, so the order of the fields
// matters: {"30", 3, false, 0} is role "30", help type 3, no help, list kind 0. Fields left off
// the end keep their defaults, so {"51"} is a friend helper with a level 7 pet.
struct Person {
    // Empty stands for a person without a role id: recordOf then leaves the key out.
    std::string roleId = "30";
    // In the cases below 1 goes with the friend picture, 2 with the adventurer picture and 3 with
    // the union friend picture.
    int helpType = 1;
    bool hasHelp = false;
    // Which list the row belongs to; it decides the row's buttons and marks. The tests use 0 for
    // the helper choice, 1 for people found by a search, 3 for applications and 4 for the
    // tutorial's helper.
    int listKind = 0;
    int petConf = 157;  // 0: no leader pet
    // Goes into the record as pet_profer, by which the element order sorts.
    int petElement = 1;
    int petLevel = 7;
};

// Builds the JSON record of a person. The list kind is not part of it, so person() sets that on
// the loaded object.
Json::Value recordOf(const Person& p) {
    Json::Value json;
    // The key is left out rather than set to an empty string, so the tests cover a record that has
    // no role id at all.
    if (!p.roleId.empty()) json["role_id"] = p.roleId;
    json["role_nickname"] = "Nick" + p.roleId;
    json["role_level"] = 12;
    json["role_last_login"] = "1767600000";
    json["help_type"] = p.helpType;
    json["has_help"] = p.hasHelp ? 1 : 0;
    if (p.petConf) {
        // Indexing a missing value with 0 turns it into an array with one element. This happens
        // only for a non-zero petConf, so a person without a pet has no pet_leader_info key, not
        // an empty list.
        Json::Value& pet = json["pet_leader_info"][0]["pet_basic_info"];
        // Derived from the role id, so people with different roles also have different pets: role
        // "71" gets pet "971".
        pet["pet_id"] = "9" + p.roleId;
        pet["pet_conf_id"] = p.petConf;
        pet["pet_level"] = p.petLevel;
        pet["pet_max_lev"] = 30;
        pet["pet_profer"] = p.petElement;
    }
    return json;
}

ZyFriendData* person(const Person& p) {
    ZyFriendData* record = ZyFriendData::create();
    record->loadData(recordOf(p));
    record->setListKind(p.listKind);
    return record;
}

// Fills the data manager's helper list as an answer does, and the snapshot's list beside it.
void offer(const std::vector<Person>& people) {
    // This is the manager's own array, emptied and refilled in place. A second call therefore
    // drops the records of the first, which the refill test relies on.
    engine::Array* list = ZyDataManager::sharedInstance()->getHelperList();
    list->removeAllObjects();
    // Typed as an array from the start, so that offering nobody stores an empty list and not a
    // null value.
    Json::Value answer(Json::arrayValue);
    for (const Person& p : people) {
        list->addObject(person(p));
        answer.append(recordOf(p));
    }
    ZyDungeonFullDataHelper::sharedInstance()->setHelpList(answer);
}

// The row is a tagged child of the table's cell, not the cell itself. The result is null when the
// table has no cell at the index or the cell holds no row under that tag, so callers assert before
// they use it.
Row* rowAt(ZyFriendPicker* picker, unsigned idx) {
    engine::TableViewCell* cell = picker->getTableView()->cellAtIndex(idx);
    return cell ? dynamic_cast<Row*>(cell->getChildByTag(ZyFriendPicker::kRowTag)) : nullptr;
}

// The lengths are compared first: for a text shorter than the tail the unsigned subtraction would
// wrap round, and compare would throw on the position.
bool ends(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

TEST(ZyFriendListViewCell, ShowsEachKindOfPersonWithItsMarks) {
    struct Case {
        const char* what;
        Person person;
        bool tutorial;
        // Shown: type picture 12, marks 15, 112, 115, 116, the last login, the level.
        std::vector<bool> shown;
        // Only the end of the texture's key is compared, so the folder in front of the file name
        // does not matter.
        const char* picture;
        // The text key on the main button.
        const char* caption;
    };
    const Case cases[] = {
        {"friend helper with help",
         {"30", 1, true, 0},
         false,
         {true, false, false, false, true, false, false},
         "pve_friend_txt.png",
         "Ds85"},
        {"union friend without help",
         {"30", 3, false, 0},
         false,
         {true, false, false, true, false, false, false},
         "pve_unionfriend_txt.png",
         "Ds85"},
        {"adventurer helper",
         {"30", 2, false, 0},
         false,
         {false, true, true, false, false, false, false},
         "pve_adventurer_txt.png",
         "Ds85"},
        {"tutorial helper",
         {"", 2, false, 4},
         true,
         {false, false, true, false, false, false, false},
         "pve_adventurer_txt.png",
         "Ds78"},
        {"stranger found",
         {"30", 2, false, 1},
         false,
         {false, true, true, false, false, true, true},
         "pve_adventurer_txt.png",
         "Ds87"},
    };
    for (const Case& c : cases) {
        WorldMapRig r;
        // The step is set for both kinds of case and before the row is created and filled, since
        // the tutorial case expects different marks and another caption.
        ZyTutorialManager::sharedInstance()->setCurrentStep(c.tutorial ? 802 : kZyTutorialStepOver);
        Row* row = Row::create();
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(r.rig.logContains("Unexpected property")) << "the sample reads whole";
        row->setFriendData(person(c.person));
        // The order must match that of Case::shown, as the two vectors are compared element by
        // element.
        const std::vector<bool> shown = {row->getMark(Row::kTypePictureTag)->isVisible(),
                                         row->getMark(Row::kLastLoginMarkTag)->isVisible(),
                                         row->getMark(Row::kStrangerMarkTag)->isVisible(),
                                         row->getMark(Row::kNoHelpMarkTag)->isVisible(),
                                         row->getMark(Row::kHelpMarkTag)->isVisible(),
                                         row->getLastLoginLabel()->isVisible(),
                                         row->getLevelLabel()->isVisible()};
        EXPECT_EQ(shown, c.shown) << c.what;
        // Checked for hidden pictures too: the adventurer row hides its type picture and still has
        // the adventurer texture set.
        EXPECT_TRUE(ends(row->getMark(Row::kTypePictureTag)->getTexture()->getKey(), c.picture))
            << c.what;
        EXPECT_EQ(r.rig.textOf(row->getCaptionLabel()), c.caption) << c.what;
        EXPECT_TRUE(row->getMainButton()->isVisible()) << c.what;
        EXPECT_TRUE(row->getLeaderHead()->isVisible()) << c.what;
        EXPECT_EQ(r.rig.textOf(row->getLeaderHead()->getSortedInfoLabel()), "Lv.7") << c.what;
        // The tutorial helper has no role id, so its nickname is plain "Nick".
        EXPECT_EQ(r.rig.textOf(row->getNickNameLabel()), "Nick" + c.person.roleId) << c.what;
        // The text is filled in whether or not the label shows; among these cases only the
        // stranger found has it visible.
        EXPECT_EQ(r.rig.textOf(row->getLevelLabel()), "Lv.  12") << c.what;
    }
}

TEST(ZyFriendListViewCell, SearchAndApplicationRowsTakeTheirButtons) {
    WorldMapRig r;
    r.place({1001});  // role "1001"
    struct Case {
        Person person;
        const char* label;  // the already-a-friend label, or none
    };
    // The first person is a friend by help type. The second has a stranger's help type but the
    // role id of the placed player, and gets a label of its own instead of the request button.
    for (const Case& c :
         {Case{{"30", 1, false, 1}, "Ds419"}, Case{{"1001", 2, false, 1}, "Ds422"}}) {
        Row* row = Row::create();
        row->setFriendData(person(c.person));
        EXPECT_FALSE(row->getMainButton()->isVisible()) << c.label;
        ASSERT_NE(row->getFriendLabel(), nullptr);
        EXPECT_EQ(r.rig.textOf(row->getFriendLabel()), c.label);
    }
    // Reused for a stranger, the row offers its request again; once sent, it says so in grey.
    Row* row = Row::create();
    // The friend's record comes first because it brings up the label that the stranger's record
    // then has to hide.
    row->setFriendData(person({"30", 1, false, 1}));
    row->setFriendData(person({"31", 2, false, 1}));
    EXPECT_TRUE(row->getMainButton()->isVisible());
    EXPECT_FALSE(row->getFriendLabel()->isVisible());
    row->setHasSentRequest();
    EXPECT_TRUE(row->hasSentRequest());
    EXPECT_EQ(r.rig.textOf(row->getCaptionLabel()), "Ds86");
    EXPECT_EQ(row->getCaptionLabel()->getColor(), engine::Color3(166, 166, 166));

    // An application: accept and refuse in place of the main button, each with its call.
    Row* apply = Row::create();
    apply->setFriendData(person({"32", 2, false, 3}));
    EXPECT_FALSE(apply->getMainButton()->isVisible());
    ASSERT_NE(apply->getAcceptButton()->getNormalImage(), nullptr);
    ASSERT_NE(apply->getRefuseButton()->getNormalImage(), nullptr);
    EXPECT_FLOAT_EQ(
        apply->getRefuseButton()->getPositionX() - apply->getAcceptButton()->getPositionX(), 95);
    // Two separate targets held for the rest of the test. Both buttons get the same selector, so
    // only the target tells accept from refuse.
    engine::RefPtr<testui::Presses> yes = testui::Presses::create(), no = testui::Presses::create();
    const auto press = engine::selector<engine::ObjectSelector>(&testui::Presses::onPress);
    // The first target and selector belong to accept, the second pair to refuse; each is followed
    // by a null argument.
    apply->setBattleButtonCallBack(yes, press, nullptr, no, press, nullptr);
    EXPECT_EQ(apply->getAcceptButton()->getTarget(), yes.get());
    EXPECT_EQ(apply->getRefuseButton()->getTarget(), no.get());
}

TEST(ZyFriendPicker, TheHeaderNamesTheSortOrder) {
    WorldMapRig r;
    r.place({1001});
    // The inner braces are one Person with all defaults, so the list has one helper; offer({})
    // would offer none.
    offer({{}});
    ZyFriendPicker* picker = ZyFriendPicker::create();
    r.show(picker);
    EXPECT_EQ(r.rig.textOf(picker->getListHeader()->getBarLabel()), "Ds89 Ds91") << "by property";
    // Sort types with their header texts. Types 0, 2 and -1 have no name of their own and share
    // "Ds96"; the opening header has the same text as type 3.
    const std::pair<int, const char*> names[] = {{1, "Ds90"}, {3, "Ds91"}, {4, "Ds92"},
                                                 {5, "Ds93"}, {6, "Ds94"}, {7, "Ds95"},
                                                 {0, "Ds96"}, {2, "Ds96"}, {-1, "Ds96"}};
    for (const auto& n : names) {
        picker->sortableListSorted(n.first);
        EXPECT_EQ(r.rig.textOf(picker->getListHeader()->getBarLabel()),
                  std::string("Ds89 ") + n.second)
            << n.first;
    }
}

TEST(ZyFriendPicker, ChoosingAHelperOpensTheTeamConfirmation) {
    struct Case {
        Person helper;
        bool recorded;  // in the resume snapshot
    };
    // A helper with a role id is written to the snapshot; one without is still chosen and passed
    // on, but leaves no record there.
    for (const Case& c : {Case{{"41", 1}, true}, Case{{"", 2}, false}}) {
        WorldMapRig r;
        r.place({1002, 1});
        offer({c.helper});
        // Held for the whole case, because the stage below is a plain pointer taken from this map.
        engine::RefPtr<ZyFirstLevel> map = ZyMapInfoHelper::sharedInstance()->getFirstLevel(1001);
        ZySecondLevel* stage = map->getSecondLevel(2);
        ZyFriendPicker* picker = ZyFriendPicker::create();
        picker->setDungeonBattleInfo(1001, stage, map);
        ZyNavigationController* controller = r.show(picker);
        EXPECT_EQ(r.rig.textOf(controller->getBottomBorder()->getTitleLabel()), "Ds88");
        EXPECT_EQ(picker->getChildByTag(ZyFriendPicker::kGoAloneTag), nullptr);
        Row* row = rowAt(picker, 0);
        ASSERT_NE(row, nullptr);
        r.tapButton(row->getMainButton());
        ZyFriendData* chosen = ZyDataManager::sharedInstance()->getChosenHelper();
        EXPECT_EQ(chosen, row->getFriendData());
        // A missing helper reads as a null value, so isObject() tells whether one was recorded.
        const Json::Value& saved =
            ZyDungeonFullDataHelper::sharedInstance()->getSnapshot()["helper"];
        EXPECT_EQ(saved.isObject(), c.recorded);
        if (c.recorded) {
            EXPECT_EQ(saved["role_id"], "41");
        }
        r.settle();
        auto* confirmation = dynamic_cast<ZyFightInfo*>(r.topScreen());
        ASSERT_NE(confirmation, nullptr);
        EXPECT_EQ(confirmation->getHelper(), chosen);
        EXPECT_EQ(confirmation->getStage(), stage);
        EXPECT_EQ(r.rig.textOf(confirmation->getMapNameLabel()), "Meadow");
        EXPECT_EQ(r.rig.textOf(confirmation->getStageNameLabel()), "Well");
    }
}

TEST(ZyFriendPicker, WithoutHelpersThePlayerGoesAlone) {
    WorldMapRig r;
    r.place({1002, 1});
    offer({});
    // A helper is chosen beforehand, so the null expected after the tap shows that going alone
    // clears an earlier choice.
    ZyDataManager::sharedInstance()->setChosenHelper(person({}));
    ZyFriendPicker* picker = ZyFriendPicker::create();
    r.show(picker);
    auto* alone = dynamic_cast<ZyButton*>(picker->getChildByTag(ZyFriendPicker::kGoAloneTag));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(r.rig.textOf(alone), "Ds394");
    r.tapButton(alone);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getChosenHelper(), nullptr);
    r.settle();
    auto* confirmation = dynamic_cast<ZyFightInfo*>(r.topScreen());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getHelper(), nullptr);
    // Left behind, the picker has taken its button away.
    EXPECT_EQ(picker->getChildByTag(ZyFriendPicker::kGoAloneTag), nullptr);
}

TEST(ZyFriendPicker, RowsKeepTheirHelpersWhenTheListIsRefilled) {
    WorldMapRig r;
    r.place({1002, 1});
    offer({{"51"}, {"52"}});
    ZyFriendPicker* picker = ZyFriendPicker::create();
    r.show(picker);
    Row* row = rowAt(picker, 1);
    ASSERT_NE(row, nullptr);
    // A late helper answer refills the list in place: the records shown are dropped by it.
    offer({{"61"}});
    // The array no longer holds this record, so it lives on through the row's own reference.
    EXPECT_EQ(row->getFriendData()->getRoleId()->getString(), "52");
    // The choice has to come from the row's record: the refilled list has one entry, and the row's
    // index 1 would lie past its end.
    r.tapButton(row->getMainButton());
    ASSERT_NE(ZyDataManager::sharedInstance()->getChosenHelper(), nullptr);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getChosenHelper()->getRoleId()->getString(), "52");
    r.settle();
    auto* confirmation = dynamic_cast<ZyFightInfo*>(r.topScreen());
    ASSERT_NE(confirmation, nullptr);
    // Emptied once more, now to show that the team confirmation keeps its helper independently of
    // the list.
    offer({});
    EXPECT_EQ(confirmation->getTeamNodeAtIndex(0)->getHelper()->getRoleId()->getString(), "52");
}

TEST(ZyFriendPicker, TheSortPopUpOrdersTheHelpersAndAHelperWithoutAPetSortsAsEmpty) {
    WorldMapRig r;
    r.place({1002, 1});
    // Fire (rank 1), water (rank 2) and nobody's pet.
    offer({{"71", 1, false, 0, 157, 2}, {"72", 2, false, 0, 0}, {"73", 1, false, 0, 158, 1}});
    ZyFriendPicker* picker = ZyFriendPicker::create();
    ZyNavigationController* controller = r.show(picker);
    EXPECT_EQ(r.rig.textOf(controller->getBottomBorder()->getCaptionLabel()), "Ds2");
    r.tapButton(controller->getBottomBorder()->getFunctionButton());
    auto* pop = dynamic_cast<zypetSortPop*>(picker->getChildByTag(zypetSortPop::kPopupTag));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getMode(), kZySortListHelpers);
    // The second order button is the element order (type 3).
    r.tapButton(dynamic_cast<ZyButton*>(pop->getChildByTag(zypetSortPop::kFirstButtonTag + 1)));
    EXPECT_EQ(picker->getChildByTag(zypetSortPop::kPopupTag), nullptr);
    EXPECT_EQ(picker->getSortType(), 3);
    std::vector<std::string> order;
    for (engine::Object* o : *picker->getHelpers())
        order.push_back(static_cast<ZyFriendData*>(o)->getRoleId()->getString());
    // Offered as 71, 72, 73. The helper without a pet moves to the front, and pet_profer 2 (71)
    // goes before pet_profer 1 (73).
    EXPECT_EQ(order, (std::vector<std::string>{"72", "71", "73"}));
    // The helper without a pet shows no head, and its head opens nothing.
    Row* first = rowAt(picker, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getLeaderHead()->isVisible());
    EXPECT_EQ(first->getLeaderHead()->getHeadButton()->getTarget(), nullptr);
    // The others' heads tell the order's value; held, a head opens its pet's detail.
    Row* second = rowAt(picker, 1);
    EXPECT_EQ(r.rig.textOf(second->getLeaderHead()->getSortedInfoLabel()), "Lv.7");
    // Held for a quarter of a second rather than tapped, since it is the hold that opens the
    // detail.
    r.rig.hold(testpets::PetScreenRig::middleOf(second->getLeaderHead()->getHeadButton()), 0.25);
    ZyPetInfoDetail* detail = nullptr;
    // The detail is looked for among the controller's children, not the picker's, as it is laid
    // over the whole screen stack.
    for (engine::Object* child : *controller->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(child)) detail = d;
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCard(), second->getFriendData()->getLeaderPet());
    EXPECT_EQ(detail->getZOrder(), ZyFriendPicker::kDetailZOrder);
}

TEST(ZyFriendPicker, TheTutorialGuidesToTheHelper) {
    WorldMapRig r;
    r.place({1002, 1});
    offer({{"", 2, false, 4}});
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // Set before the picker is created and shown, because the first mask is expected as soon as
    // the picker is on screen.
    tutorial->setCurrentStep(803);
    ZyFriendPicker* picker = ZyFriendPicker::create();
    ZyNavigationController* controller = r.show(picker);
    auto* mask =
        dynamic_cast<ZyGuideMaskLayer*>(controller->getChildByTag(ZyFriendPicker::kGuideMaskTag));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getZOrder(), ZyFriendPicker::kGuideMaskZOrder);
    EXPECT_EQ(mask->getTextLabel(), nullptr);
    // The next step puts a captioned mask over the row in place of the first.
    tutorial->completeCurrentStep();
    auto* next =
        dynamic_cast<ZyGuideMaskLayer*>(controller->getChildByTag(ZyFriendPicker::kGuideMaskTag));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, mask);
    EXPECT_NE(next->getTextLabel(), nullptr);
    // The lookup by tag returns a single child and could not reveal a leftover mask. So two frames
    // are run and the masks are counted, which shows that the first one is really gone.
    r.rig.stepFrames(2);
    unsigned masks = 0;
    for (engine::Object* child : *controller->getChildren())
        if (dynamic_cast<ZyGuideMaskLayer*>(child)) ++masks;
    EXPECT_EQ(masks, 1u);
}
