// The registration pop-up: the byte-length checks, the request with its digest, the answers and
// what each stores (the name as a user default, the digest only in protected storage), and the
// tutorial step each way out completes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../Global/Manager/ActionRoad.h"
#include "../RecordingPort.h"
#include "Entry/ZyRegister.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/Utils/CommonFunctions.h"
#include "LoginFixture.h"
#include "engine/platform/UserDefaults.h"
#include "engine/test/ScriptedTransport.h"
#include "engine/ui/EditBox.h"

namespace {

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// A logged-in player with the pop-up open on a root layer. Login, requests and replies come from
// the Road base; the tests drive the pop-up through its boxes and buttons and then look at the
// root's children, the player data and the stored defaults.
struct Registration : actionroad::Road {
    // Records the alerts that go out through the platform port, which are separate from the
    // ZyBattleMenuLayer alerts found by alert().
    testport::RecordingPort port;
    ZyLayer* root = nullptr;
    // The reference keeps the pop-up alive after it has left the root, so shown() can still ask it
    // for its parent.
    engine::RefPtr<ZyRegister> popup;

    explicit Registration(int step = 1100) {
        ZyShell::install();
        logintest::useBundledData();
        // Loads the display strings that text() looks up, so that the expected alert texts come
        // from the same table by id.
        CGameData::sharedInstance()->ParseDisStrFile();
        ResourceManager::sharedInstance()->loadGloableResource();
        ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
        Json::Value role;
        role["role_mstone"] = 10;
        login(role);
        // The step is set before the pop-up exists, so the pop-up is created, shown and closed
        // under the step the test asked for.
        ZyTutorialManager::sharedInstance()->setCurrentStep(step);
        root = ZyLayer::create();
        SceneManager::sharedInstance()->pushLayer(root);
        popup = ZyRegister::create();
        root->addChild(popup, 20);
        rig.stepFrames(2);
    }
    void fill(const std::string& name, const std::string& password, const std::string& again) {
        popup->getNameBox()->setText(name);
        popup->getPasswordBox()->setText(password);
        popup->getConfirmBox()->setText(again);
    }
    // Finds the first alert among the root's direct children, or null when there is none. With
    // several alerts open the later ones go unseen, so a test that expects a particular one must
    // walk the children itself.
    ZyBattleMenuLayer* alert() const {
        for (engine::Object* o : *root->getChildren())
            if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) return d;
        return nullptr;
    }
    bool shown() const { return popup->getParent() != nullptr; }
    int stones() const { return data->getPlayerData()->getRoleMStone(); }
};

}  // namespace

// The cases sit on both sides of each limit: a name of 3 bytes is refused and one of 4 passes, a
// password of 5 is refused and one of 6 passes. The repeated password differs by being longer,
// shorter or empty.
TEST(ZyRegister, LengthsAreCountedInBytesAndAPasswordMustBeRepeatedExactly) {
    // Counted in characters this name would be 2 long and fall under the limit of 4; its six bytes
    // let it pass.
    const std::string twoWide = "\xE5\x90\x8D\xE5\xAD\x97";  // two characters, six bytes
    struct Case {
        std::string name, password, again;
        int refusal;  // the alert's display string; 0 when the request goes out
    };
    const Case cases[] = {
        {"abc", "secret", "secret", 492},   {"abcd", "secret", "secret", 0},
        {"", "secret", "secret", 492},      {twoWide, "secret", "secret", 0},
        {"abcd", "12345", "12345", 493},    {"abcd", "123456", "123456", 0},
        {"abcd", "123456", "1234567", 490}, {"abcd", "1234567", "123456", 490},
        {"abcd", "123456", "", 490},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since an alert left open or buttons left disabled would
        // spoil the next one.
        Registration r;
        r.fill(c.name, c.password, c.again);
        r.rig.tapCenterOf(r.popup->getRegisterButton());
        r.rig.stepFrames(1);
        // A refusal must stop before the network: no request is pending, and the register button
        // stays usable so that the player can correct the text.
        if (c.refusal) {
            ASSERT_NE(r.alert(), nullptr) << c.name << "/" << c.password;
            EXPECT_EQ(r.rig.textOf(r.alert()), text(c.refusal)) << c.name << "/" << c.password;
            EXPECT_EQ(r.pending("user.register"), -1) << c.name << "/" << c.password;
            EXPECT_EQ(r.popup->getRegisterButton()->getButtonState(), kZyButtonStateNormal);
            continue;
        }
        const actionroad::Sent sent = r.last();
        ASSERT_EQ(sent.action, "user.register") << c.name << "/" << c.password;
        EXPECT_EQ(sent.request["user_pid"].asString(), c.name);
        // The digest is worked out again from the password and the name, in that order, so the
        // same password gives the expected value only together with the name typed here.
        engine::RefPtr<engine::String> digest = encodePwd(c.password.c_str(), c.name.c_str());
        EXPECT_EQ(sent.request["pwd"].asString(), digest->getString());
        EXPECT_EQ(digest->getString().size(), 128u);
        // Both buttons are off while the request is under way, so neither a second registration
        // nor the way out by Later can cross the answer.
        EXPECT_EQ(r.popup->getRegisterButton()->getButtonState(), kZyButtonStateDisabled);
        EXPECT_EQ(r.popup->getLaterButton()->getButtonState(), kZyButtonStateDisabled);
        EXPECT_TRUE(r.root->haveLoadingLayer());
        // The request's log line masks the digest.
        for (const std::string& line : r.rig.logLines())
            EXPECT_EQ(line.find(digest->getString()), std::string::npos) << line;
        // Shows that the request was logged at all; without that line the search for the digest
        // above would pass on an empty log.
        EXPECT_TRUE(r.rig.logContains("user.register"));
    }
}

TEST(ZyRegister, AnAcceptedRegistrationStoresTheNameAndOnlyProtectsTheDigest) {
    struct Case {
        int reward;
        int alertText;
    };
    // The reward picks the alert: 50 gives string 491 with the amount filled in, 0 gives string
    // 556. The stones are compared with the count before the request, so they must rise by 50 or
    // stay as they were.
    for (const Case& c : {Case{50, 491}, Case{0, 556}}) {
        Registration r;
        const int stones = r.stones();
        r.fill("walker", "secret", "secret");
        r.rig.tapCenterOf(r.popup->getRegisterButton());
        r.rig.stepFrames(1);
        r.reply("user.register",
                R"({"result": true, "register_mstone_reward": )" + std::to_string(c.reward) + "}");
        EXPECT_FALSE(r.root->haveLoadingLayer());
        ASSERT_NE(r.alert(), nullptr);
        // The tutorial runs: laid out line by line, the first line leads.
        const std::string first = r.rig.textOf(r.alert());
        // An empty line would count as the start of any text, so it has to be ruled out before the
        // prefix check below.
        ASSERT_FALSE(first.empty());
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the full message begins with the line shown.
        EXPECT_EQ((c.reward ? ZyFormatDisStr(491, c.reward) : text(556)).rfind(first, 0), 0u);
        EXPECT_EQ(r.stones(), stones + c.reward);
        const std::string digest = encodePwd("secret", "walker")->getString();
        EXPECT_EQ(r.data->getUserInfoData()->getUserPwd()->getString(), digest);
        engine::UserDefaults* defaults = engine::UserDefaults::getInstance();
        EXPECT_EQ(defaults->getStringForKey(ZyRegister::kUserNameKey), "walker");
        // The same key is read from both stores: the protected one returns the digest, the plain
        // one has nothing under it.
        EXPECT_EQ(defaults->getProtectedString(ZyRegister::kPasswordKey, ""), digest);
        EXPECT_EQ(defaults->getStringForKey(ZyRegister::kPasswordKey), "");
        // Written out: the plain preferences hold the name and never the digest.
        std::ifstream prefs(r.rig.writablePath() + "prefs.json");
        // The extra parentheses around the first iterator keep this a variable; without them it
        // would be parsed as a function declaration.
        const std::string plain((std::istreambuf_iterator<char>(prefs)),
                                std::istreambuf_iterator<char>());
        // Finding the name proves that the file was written and read, which gives the missing
        // digest in the next check its meaning.
        EXPECT_NE(plain.find("walker"), std::string::npos);
        EXPECT_EQ(plain.find(digest), std::string::npos);
        // Step 1100 is complete and the pop-up gone.
        EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), kZyTutorialStepLast);
        EXPECT_FALSE(r.shown());
    }
}

// A reward sent as the string "50" is not taken as a number, so that answer is handled as one
// without a reward even though its result is true. In both cases the pop-up stays, the step stays
// at 1100 and no digest is stored.
TEST(ZyRegister, ARefusalOrAnAnswerWithoutARewardOnlyEnablesTheButtonsAgain) {
    struct Case {
        const char* answer;
        int alertText;
    };
    for (const Case& c : {Case{R"({"result": false, "error_code": 19, "msg": "taken"})", 498},
                          Case{R"({"result": true, "register_mstone_reward": "50"})", 0}}) {
        Registration r;
        r.fill("walker", "secret", "secret");
        r.rig.tapCenterOf(r.popup->getRegisterButton());
        r.rig.stepFrames(1);
        r.reply("user.register", c.answer);
        EXPECT_TRUE(r.shown()) << c.answer;
        EXPECT_EQ(r.popup->getRegisterButton()->getButtonState(), kZyButtonStateNormal);
        EXPECT_EQ(r.popup->getLaterButton()->getButtonState(), kZyButtonStateNormal);
        EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 1100) << c.answer;
        EXPECT_EQ(r.data->getUserInfoData()->getUserPwd(), nullptr) << c.answer;
        EXPECT_EQ(
            engine::UserDefaults::getInstance()->getProtectedString(ZyRegister::kPasswordKey, ""),
            "");
        // The server's own message arrives through the platform port, while the game's text 498 is
        // a layer on the root, so the two are looked for in different places.
        bool saw = false;
        for (const std::string& shown : r.port.alerts) saw = saw || shown == "taken";
        // An alertText of 0 marks the case in which no alert layer may appear.
        if (c.alertText) {
            EXPECT_TRUE(saw) << c.answer;  // the server's message, then ours
            bool ours = false;
            for (engine::Object* o : *r.root->getChildren())
                if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o))
                    ours = ours || r.rig.textOf(d) == text(c.alertText);
            EXPECT_TRUE(ours) << c.answer;
        } else {
            EXPECT_EQ(r.alert(), nullptr) << c.answer;
        }
    }
    // An unreadable answer keeps both buttons off while the error dialog offers the retry.
    Registration r;
    r.fill("walker", "secret", "secret");
    r.rig.tapCenterOf(r.popup->getRegisterButton());
    r.rig.stepFrames(1);
    r.reply("user.register", "broken");
    EXPECT_TRUE(r.data->isNetWorkErrorDialogShown());
    EXPECT_EQ(r.popup->getRegisterButton()->getButtonState(), kZyButtonStateDisabled);
}

// Leaving by Later or by registering moves the tutorial on in the same way: from 1100 to
// kZyTutorialStepLast, and from kZyTutorialStepOver to 10000. Later shows its alert, string 496,
// during the tutorial but not after it.
TEST(ZyRegister, EachWayOutCompletesTheStepInAndAfterTheTutorial) {
    struct Case {
        int step;
        bool later;
        int stepAfter;
        bool laterAlert;
    };
    for (const Case& c : {Case{1100, true, kZyTutorialStepLast, true},
                          Case{kZyTutorialStepOver, true, 10000, false},
                          Case{kZyTutorialStepOver, false, 10000, false}}) {
        Registration r(c.step);
        if (c.later) {
            // Later is tapped with the boxes left unfilled, so this way out does not depend on the
            // length checks.
            r.rig.tapCenterOf(r.popup->getLaterButton());
        } else {
            r.fill("walker", "secret", "secret");
            r.rig.tapCenterOf(r.popup->getRegisterButton());
            r.rig.stepFrames(1);
            r.reply("user.register", R"({"result": true, "register_mstone_reward": 5})");
        }
        r.rig.stepFrames(1);
        EXPECT_FALSE(r.shown()) << c.step << c.later;
        EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), c.stepAfter)
            << c.step << c.later;
        if (c.later) {
            ZyBattleMenuLayer* alert = r.alert();
            EXPECT_EQ(alert != nullptr, c.laterAlert) << c.step;
            // Without an alert this compares text 496 with itself and passes; whether there should
            // be one is settled by the check before it.
            EXPECT_EQ(alert ? r.rig.textOf(alert) : text(496), text(496));
        }
    }
}
