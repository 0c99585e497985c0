// The settings screen as a root of its own: its rows by the account's password, the nickname
// rule, the system pop-up's switches with their music and effects, and where the other rows go.
#include <gtest/gtest.h>

#include "../Global/Manager/ActionRoad.h"
#include "Entry/ZyCartoonScene.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyRegister.h"
#include "Entry/ZyUserSetting.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "LoginFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/test/ScriptedTransport.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/EditBox.h"

namespace {

// Expected texts come from the same display-string table as the screen's, so the tests compare ids
// and survive a rewording. The table must be parsed first, which Settings::prepare does.
std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// The bundled texts and sheets, a logged-in player and the screen as the root.
struct Settings : actionroad::Road {
    ZyUserSetting* screen = nullptr;

    explicit Settings(bool withPassword = false) {
        prepare();
        login();
        // Has to come before create(), since the rows are decided there. Set later, the password
        // would not remove the registration row.
        if (withPassword) data->getUserInfoData()->setUserPwd(engine::String::create("d1g3st"));
        screen = ZyUserSetting::create();
        SceneManager::sharedInstance()->pushLayer(screen);
        rig.stepFrames(2);
    }
    // Static and without a login, so that the relaunch test can set the environment up again
    // without building a second Settings.
    static void prepare() {
        ZyShell::install();
        logintest::useBundledData();
        CGameData::sharedInstance()->ParseDisStrFile();
        ResourceManager::sharedInstance()->loadGloableResource();
        ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    }
    // Asked anew on each call: after a row has opened another screen this is no longer the
    // settings screen.
    ZyLayer* running() const { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
    // Finds the first pop-up among the direct children of the running layer, or null if there is
    // none. With two open it would return the earlier child, so the tests remove one before they
    // look for the next.
    ZyBattleMenuLayer* dialog() const {
        for (engine::Object* o : *running()->getChildren())
            if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) return d;
        return nullptr;
    }
    // Runs the row's action as its button does.
    void runRow(size_t row) {
        (screen->*screen->getItems().at(row).action)(nullptr);
        // Gives a screen change or a pop-up started by the action time to finish before the test
        // looks at the result.
        rig.stepFrames(15);
    }
    // Rows are found by title because their positions shift with the password. An unknown title
    // gives the row count, and at() in runRow then throws instead of running a wrong row.
    size_t rowOf(int title) const {
        const auto& items = screen->getItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].title == text(title)) return i;
        return items.size();
    }
};

}  // namespace

TEST(ZyUserSetting, TheRegisterRowIsThereOnlyForAnAccountWithoutAPassword) {
    for (bool withPassword : {false, true}) {
        Settings s(withPassword);
        // Display-string ids in row order. Index 7 is 495, the registration row, so an account
        // with a password has eight rows instead of nine.
        std::vector<int> titles = {105, 591, 592, 594, 595, 420, 465, 495, 503};
        if (withPassword) titles.erase(titles.begin() + 7);
        ASSERT_EQ(s.screen->getItems().size(), titles.size()) << withPassword;
        for (size_t i = 0; i < titles.size(); ++i)
            EXPECT_EQ(s.screen->getItems()[i].title, text(titles[i])) << withPassword << i;
        // The table must report as many cells as there are items, or rows would be missing or read
        // past the end.
        EXPECT_EQ(s.screen->numberOfCellsInTableView(s.screen->getTableView()), titles.size());
        // Decided when the screen is made: a password set later changes nothing.
        s.data->getUserInfoData()->setUserPwd(withPassword ? nullptr : engine::String::create("x"));
        EXPECT_EQ(s.screen->getItems().size(), titles.size()) << withPassword;
    }
}

TEST(ZyUserSetting, ANicknameIsSentOnlyWhenItIsAtMostSixteenUnitsWide) {
    const std::string wide = "\xE5\xB0\x8F";  // one multi-byte character, two units wide
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        std::string name;
        bool sent;
    };
    // Width counts, not bytes or characters: eight wide characters are 16 units and pass although
    // they take 24 bytes, nine are 18 units and fail. For plain letters the limit falls between 16
    // and 17. The mixed name is 4 units wide, and the empty one is refused like a name that is too
    // long.
    const Case cases[] = {{times(wide, 8), true},  {times(wide, 9), false}, {times("a", 16), true},
                          {times("a", 17), false}, {"ab" + wide, true},     {"", false}};
    Settings s;
    // Checks that the row opens its pop-up, then removes it, so that dialog() in the loop can find
    // nothing but an alert.
    s.runRow(s.rowOf(420));
    ZyBattleMenuLayer* box = s.dialog();
    ASSERT_NE(box, nullptr);
    box->removeFromParent(true);
    for (const Case& c : cases) {
        // The callback takes the name from the field passed as its sender, so a field that belongs
        // to no pop-up is enough.
        engine::EditBox* field = engine::EditBox::create(
            engine::Size(100, 40), engine::Scale9Sprite::create("editbox_bg.png"));
        field->setText(c.name);
        // Requests are counted as a difference, since the login and earlier cases have already
        // sent some.
        const size_t jobs = s.jobs();
        s.screen->modifyNicknameConfirmCallback(field);
        s.rig.stepFrames(1);
        EXPECT_EQ(s.jobs(), jobs + (c.sent ? 1 : 0)) << c.name;
        if (c.sent) {
            EXPECT_EQ(s.last().action, "user.chgNickname");
            EXPECT_EQ(s.last().request["nickname"].asString(), c.name);
            EXPECT_EQ(s.dialog(), nullptr) << c.name;
        } else {
            ZyBattleMenuLayer* alert = s.dialog();
            ASSERT_NE(alert, nullptr) << c.name;
            EXPECT_EQ(s.rig.textOf(alert), text(421)) << c.name;
            // Left in place, this alert would be found by the next case, and one that expects no
            // dialog would fail.
            alert->removeFromParent(true);
        }
    }
}

TEST(ZyUserSetting, TheSwitchesAreStoredAtOnceAndDriveTheMusicAndEffects) {
    Settings s;
    engine::test::Rig& rig = s.rig;
    ZySoundManager* sound = ZySoundManager::sharedInstance();
    sound->playBackgroundMusic("battle.mp3", true);
    // The id is kept so that the test can ask about this one effect after the switch is tapped.
    const unsigned effect = sound->playEffect("BtnClick.wav", true);
    // Row 0 is the one titled 105, which opens the system pop-up.
    s.runRow(0);
    ZyBattleMenuLayer* dialog = s.dialog();
    ASSERT_NE(dialog, nullptr);
    // The menu sits in the pop-up's inner layer, not directly under the pop-up, so the search
    // starts there.
    ZyUserSettingMenu* menu = nullptr;
    for (engine::Object* o : *dialog->getInnerLayer()->getChildren())
        if (auto* m = dynamic_cast<ZyUserSettingMenu*>(o)) menu = m;
    ASSERT_NE(menu, nullptr);
    // The starting values: music and effects on, story off. The taps below toggle from these, so
    // the later expectations depend on them.
    EXPECT_TRUE(menu->getMusicSwitch()->isOn());
    EXPECT_TRUE(menu->getEffectSwitch()->isOn());
    EXPECT_FALSE(menu->getStorySwitch()->isOn());
    EXPECT_EQ(menu->getMusicSwitch()->getTouchPriority(), ZyUserSettingMenu::kSwitchPriority);

    // Music off, then on: normal.mp3 from its start, whatever played before.
    rig.tapCenterOf(menu->getMusicSwitch());
    EXPECT_FALSE(s.data->getUserSettingData()->isBGMEnable());
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    rig.tapCenterOf(menu->getMusicSwitch());
    EXPECT_TRUE(s.data->getUserSettingData()->isBGMEnable());
    // The event list also holds the start of battle.mp3, so the newest entry is the one that tells
    // what the switch started.
    const auto played = rig.audio()->eventsOf(engine::AudioEventKind::PlayMusic);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().file, "normal.mp3");
    EXPECT_TRUE(played.back().loop);
    // Effects off silences the one playing; on plays nothing by itself.
    ASSERT_TRUE(rig.audio()->isEffectPlaying(effect));
    rig.tapCenterOf(menu->getEffectSwitch());
    EXPECT_FALSE(s.data->getUserSettingData()->isEffectEnable());
    EXPECT_FALSE(rig.audio()->isEffectPlaying(effect));
    // Counted while effects are off, so that a sound started by switching them on would show as a
    // difference.
    const size_t effects = rig.audio()->eventsOf(engine::AudioEventKind::PlayEffect).size();
    rig.tapCenterOf(menu->getEffectSwitch());
    EXPECT_TRUE(s.data->getUserSettingData()->isEffectEnable());
    EXPECT_EQ(rig.audio()->eventsOf(engine::AudioEventKind::PlayEffect).size(), effects);
    // Leaves music off, effects on and story on. Two of the three differ from the starting values,
    // so the check after the relaunch cannot pass on defaults alone.
    rig.tapCenterOf(menu->getStorySwitch());
    rig.tapCenterOf(menu->getMusicSwitch());  // off for the next launch
    // The confirm closes the pop-up.
    rig.tapCenterOf(menu->getConfirmButton());
    rig.stepFrames(2);
    EXPECT_EQ(s.dialog(), nullptr);

    // A new launch reads them back from the file.
    rig.relaunch();
    // Fetched again after the relaunch, so that the fixture does not go on with the pointer from
    // the earlier run.
    s.data = ZyDataManager::sharedInstance();
    Settings::prepare();
    // Made without a login or a parent screen: the switches take their state from the stored
    // settings alone.
    ZyUserSettingMenu* again = ZyUserSettingMenu::create();
    EXPECT_FALSE(again->getMusicSwitch()->isOn());
    EXPECT_TRUE(again->getEffectSwitch()->isOn());
    EXPECT_TRUE(again->getStorySwitch()->isOn());
}

// Each block builds its own Settings, because a row may replace the running layer and leave the
// screen unusable for the next one.
TEST(ZyUserSetting, TheRowsOpenTheCartoonTheRegistrationAtHomeAndTheServiceBoard) {
    {
        Settings s;
        s.runRow(s.rowOf(465));
        EXPECT_NE(dynamic_cast<ZyCartoonScene*>(s.running()), nullptr);
    }
    {
        Settings s;
        s.runRow(s.rowOf(495));
        // The registration pop-up belongs to the home map, not to the settings screen, so the
        // screen change is checked first and its children are searched afterwards.
        ASSERT_NE(dynamic_cast<ZyHomeMap*>(s.running()), nullptr);
        ZyRegister* popup = nullptr;
        for (engine::Object* o : *s.running()->getChildren())
            if (auto* r = dynamic_cast<ZyRegister*>(o)) popup = r;
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), ZyUserSetting::kDialogZOrder);
    }
    {
        Settings s;
        s.runRow(s.rowOf(503));
        ZyBattleMenuLayer* board = s.dialog();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getZOrder(), ZyUserSetting::kDialogZOrder);
        // The board's whole text is the row's own title string.
        EXPECT_EQ(s.rig.textOf(board), text(503));
        std::vector<ZyButton*> buttons;
        // A std::function, since the lambda has to call itself. It walks the whole subtree and so
        // also finds buttons nested in inner layers.
        std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
            if (auto* b = dynamic_cast<ZyButton*>(n)) buttons.push_back(b);
            for (engine::Object* o : *n->getChildren()) collect(static_cast<engine::Node*>(o));
        };
        collect(board);
        // Exactly one button must exist, which makes index 0 below certain to be the one that
        // closes the board.
        ASSERT_EQ(buttons.size(), 1u);  // the close button
        s.rig.tapCenterOf(buttons[0]);
        s.rig.stepFrames(2);
        EXPECT_EQ(s.dialog(), nullptr);
    }
    {
        Settings s;
        // The switch row asks first; confirming asks the channel (nothing here without Java).
        s.runRow(s.rowOf(591));
        EXPECT_EQ(s.rig.textOf(s.dialog()), text(593));
        // Back on this root screen goes home.
        s.screen->popOperationInRootLayerNotify();
        // The question from the row above is still open at this point and does not keep the back
        // operation from leaving.
        EXPECT_NE(dynamic_cast<ZyHomeMap*>(s.running()), nullptr);
    }
}

// The notice is set by entering the screen, so building the fixture is all the action this test
// needs.
TEST(ZyUserSetting, EnteringShowsItsNoticeText) {
    Settings s;
    EXPECT_EQ(s.data->getNoticeData()->getClientMessage(), text(816));
    EXPECT_FALSE(SceneManager::sharedInstance()->getIsCurrentLayerWorldMap(kAllSenceSetting));
}
