// The compact friend card: its layout's tagged children and the record it shows.
#include "PvE/ZyFriendCellinPopMenu.h"

#include <gtest/gtest.h>

#include "../JsonFixture.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {
ZyFriendData* friendOf(const char* json) {
    ZyFriendData* person = ZyFriendData::create();
    person->loadData(testjson::parse(json));
    return person;
}

const char kHelper[] = R"({"role_id": "555", "role_nickname": "Bob", "role_level": "32",
    "pet_leader_info": [{"pet_basic_info": {"pet_conf_id": 157, "pet_profer": 45,
        "pet_hp": 3000100, "pet_attack": 2000050, "pet_return": 20}}]})";
}  // namespace

TEST(ZyFriendCellinPopMenu, ShowsTheLeaderHeadNicknameAndLevel) {
    engine::test::Rig rig;
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
    ZyFriendCellinPopMenu* card = ZyFriendCellinPopMenu::create();
    ASSERT_NE(card, nullptr);
    // The sample reads without a complaint.
    EXPECT_FALSE(rig.logContains("LayoutReader"));
    EXPECT_FALSE(rig.logContains("Unexpected property"));
    ZyButton* head = card->getHeadButton();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(card->getNickNameLabel(), nullptr);
    ASSERT_NE(card->getLevelLabel(), nullptr);
    EXPECT_NE(card->getThirdLabel(), nullptr);
    // The card is as big as its sized child; the head sits 7 above its layout place (24, 11).
    EXPECT_FLOAT_EQ(card->getContentSize().width, 520);
    EXPECT_FLOAT_EQ(card->getContentSize().height, 120);
    EXPECT_FLOAT_EQ(head->getPositionY(), 18);

    ZyFriendData* helper = friendOf(kHelper);
    ZyPetData* pet = helper->getLeaderPet();
    ASSERT_NE(pet, nullptr);
    card->setFriendData(helper);
    EXPECT_EQ(rig.textOf(card->getNickNameLabel()), "Bob");
    EXPECT_EQ(rig.textOf(card->getLevelLabel()), "Lv. 32");
    ASSERT_NE(head->getNormalImage(), nullptr);
    const int shown = head->getNormalImage()->getTag();
    EXPECT_EQ(shown,
              ZyHeadCellFactory::packTag(157, pet->getPetProperty(), pet->getPetSubProperty(), 5));
    EXPECT_EQ(head->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_FLOAT_EQ(head->getPositionY(), 10);
    // Another record moves the head no further.
    card->setFriendData(friendOf(R"({"role_nickname": "Ann", "role_level": 3,
        "pet_leader_info": [{"pet_basic_info": {"pet_conf_id": 158}}]})"));
    EXPECT_FLOAT_EQ(head->getPositionY(), 10);
    EXPECT_EQ(ZyHeadCellFactory::tagLooks(head->getNormalImage()->getTag()), 158);
    EXPECT_EQ(rig.textOf(card->getLevelLabel()), "Lv. 3");

    // Without a leader pet the head stays as it is; without a name the label is empty.
    card->setFriendData(friendOf(R"({"role_level": 7})"));
    EXPECT_EQ(ZyHeadCellFactory::tagLooks(head->getNormalImage()->getTag()), 158);
    EXPECT_EQ(rig.textOf(card->getNickNameLabel()), "");
    EXPECT_EQ(rig.textOf(card->getLevelLabel()), "Lv. 7");
    card->setFriendData(nullptr);
    EXPECT_EQ(rig.textOf(card->getLevelLabel()), "Lv. 7");
}

TEST(ZyFriendCellinPopMenu, NoCardWithoutItsLayout) {
    engine::test::Rig rig;
    EXPECT_EQ(ZyFriendCellinPopMenu::create(), nullptr);
    EXPECT_TRUE(rig.logContains("friendinfoinPopMenu.ccbi"));
}
