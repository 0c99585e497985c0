// The role-name layer: a name only from the random names, the confirm's request and the three
// kinds of answer, and the whole road from the login screen into the guide dungeon.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "../Global/Manager/ActionRoad.h"
#include "Battle/ZyBattleScene.h"
#include "Entry/ZyRandNameHelper.h"
#include "Entry/ZyRoleNameInputLayer.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "LoginFixture.h"
#include "engine/base/NotificationCenter.h"
#include "engine/test/ScriptedTransport.h"
#include "engine/ui/EditBox.h"

namespace {

// Three surnames and two subnames give six possible names. A drawn name is one of each joined
// without a space, so the tests can expect "Ashvale" or "Brookvale".
const char* const kNames = R"(<R><Surnames><N Desp="Ash"/><N Desp="Brook"/><N Desp="Cold"/>
    </Surnames><Subnames><N Desp="vale"/><N Desp="wick"/></Subnames></R>)";

// Derives from engine::Object so that it can be registered with the notification center. It counts
// deliveries, which lets a test tell one notification from none or two.
class Counter : public engine::Object {
public:
    void onStep(engine::Object*) { ++steps; }
    int steps = 0;
};

// The layer over a plain root screen, on the scripted transport, with a player at step 2.
struct NameRoad : actionroad::Road {
    ZyRoleNameInputLayer* layer = nullptr;
    ZyLayer* root = nullptr;

    // With withNames false the random-name table is left unfilled, which is how a test gets an
    // empty box. The tutorial step is set after the login and before the layer exists, so the
    // layer starts from step 2.
    explicit NameRoad(bool withNames = true) {
        ZyShell::install();
        logintest::useBundledData();
        CGameData::sharedInstance()->ParseDisStrFile();
        ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
        if (withNames) ZyRandNameHelper::sharedInstance()->ParseDisStrData(kNames);
        login();
        ZyTutorialManager::sharedInstance()->setCurrentStep(2);
        root = ZyLayer::create();
        SceneManager::sharedInstance()->pushLayer(root);
        rig.stepFrames(1);
        // Seeded right before the layer is created, because the layer draws its first name while
        // it is being set up. With this seed that name is "Ashvale" and the next is "Brookvale";
        // another draw in between would change both.
        srand48(7);
        layer = ZyRoleNameInputLayer::create();
        root->addChild(layer, 5, 300);
        rig.stepFrames(2);
    }
    // The label is looked up on each call, since it may appear after the layer does. "(none)"
    // means no label exists, which differs from a label with an empty text.
    std::string hint() const {
        auto* label = dynamic_cast<ZyLabel*>(layer->getChildByTag(ZyRoleNameInputLayer::kHintTag));
        return label ? label->getString() : "(none)";
    }
};

}  // namespace

TEST(ZyRoleNameInputLayer, TheNameIsDrawnFromTheRandomNamesAndCannotBeTyped) {
    NameRoad road;
    engine::EditBox* box = road.layer->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "Ashvale");
    EXPECT_EQ(box->getMaxLength(), 16);
    EXPECT_EQ(box->getTouchPriority(), ZyRoleNameInputLayer::kTouchPriority - 9);
    // A tap that focused the box would make it the keyboard box. As none is set, typeText has no
    // target and returns false.
    road.rig.tapCenterOf(box);
    EXPECT_EQ(engine::EditBox::getKeyboardBox(), nullptr);
    EXPECT_FALSE(road.rig.typeText("Typed"));
    EXPECT_EQ(road.layer->getConfirmButton()->getButtonState(), kZyButtonStateNormal);
    // The second draw from the same seeded sequence: the surname changes and the subname happens
    // to stay.
    road.rig.tapCenterOf(road.layer->getRandomButton());
    road.rig.stepFrames(1);
    EXPECT_EQ(box->getText(), "Brookvale");
}

TEST(ZyRoleNameInputLayer, WithoutTheNamesTheBoxStaysEmptyAndConfirmDisabled) {
    NameRoad road(false);
    engine::EditBox* box = road.layer->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(road.layer->getConfirmButton()->getButtonState(), kZyButtonStateDisabled);
    road.rig.tapCenterOf(road.layer->getRandomButton());
    road.rig.stepFrames(1);
    EXPECT_EQ(box->getText(), "");
    // The tap comes before the direct call below. That call does set a hint, so "(none)" here
    // shows that the tap never reached the callback.
    road.rig.tapCenterOf(road.layer->getConfirmButton());
    road.rig.stepFrames(1);
    EXPECT_EQ(road.hint(), "(none)");  // a disabled button takes no touch
    // Called anyway, an empty name asks for one and sends nothing.
    const size_t jobs = road.jobs();
    // Calling the callback directly goes around the disabled button and exercises its own check
    // for an empty name.
    road.layer->confirmNameCallback(nullptr);
    EXPECT_EQ(road.hint(), CGameData::sharedInstance()->GetDisStr(101));
    EXPECT_EQ(road.jobs(), jobs);
}

TEST(ZyRoleNameInputLayer, TheAnswerCompletesStepTwoOrHintsWhyNot) {
    struct Case {
        const char* answer;
        // Also serves as the success flag: 100 means that one notification and a step report are
        // expected, 2 that neither is.
        int stepAfter;
        int hint;  // display string, -1 for an empty hint, 0 for none
    };
    // The refusal shows display string 497 for code 17, not the "taken" sent with it. The
    // unparsable answer still creates the label, but with an empty text.
    const Case cases[] = {
        {R"({"result": true, "nickname": "Ashvale"})", 100, 0},
        {R"({"result": false, "error_code": 17, "msg": "taken"})", 2, 497},
        {"not json", 2, -1},
    };
    for (const Case& c : cases) {
        NameRoad road;
        engine::RefPtr<Counter> counter = new Counter();
        // The RefPtr holds its own reference, so the one from new is given up and the counter dies
        // with the RefPtr.
        counter->release();
        // Registered after NameRoad has set step 2, so that change is not counted.
        engine::NotificationCenter::getInstance()->addObserver(
            counter, engine::selector<engine::ObjectSelector>(&Counter::onStep),
            kTutorialNextStepNotification);
        road.rig.tapCenterOf(road.layer->getConfirmButton());
        road.rig.stepFrames(1);
        // Kept as a copy, because on success a newer request replaces it as the last one.
        const actionroad::Sent sent = road.last();
        ASSERT_EQ(sent.action, "user.chgNickname") << c.answer;
        EXPECT_EQ(sent.request["nickname"].asString(), "Ashvale");
        EXPECT_TRUE(sent.request.isMember("step"));
        // The loading layer covers the root while the request is open and must go after all three
        // answers, the unparsable one included.
        EXPECT_TRUE(road.root->haveLoadingLayer()) << c.answer;
        road.reply("user.chgNickname", c.answer);
        EXPECT_FALSE(road.root->haveLoadingLayer()) << c.answer;
        EXPECT_FALSE(road.data->isNetWorkErrorDialogShown()) << c.answer;
        EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), c.stepAfter) << c.answer;
        EXPECT_EQ(counter->steps, c.stepAfter == 100 ? 1 : 0) << c.answer;
        EXPECT_EQ(road.hint(), c.hint > 0   ? CGameData::sharedInstance()->GetDisStr(c.hint)
                               : c.hint < 0 ? ""
                                            : "(none)")
            << c.answer;
        if (c.stepAfter == 100) {
            EXPECT_EQ(road.last().action, "user.reportTutorialStep");
            EXPECT_EQ(road.last().request["step"].asInt(), 100);
        }
        // The center outlives this iteration, so the counter is taken off before it goes out of
        // scope. The next case registers a new one that starts at zero.
        engine::NotificationCenter::getInstance()->removeAllObservers(counter);
    }
}

// From the login screen: the name the server keeps (trimmed) is the player's, step 2 becomes 100,
// and the layer gives way to the guide dungeon.
TEST(ZyRoleNameInputLayer, ANamedRoleGoesFromTheLoginScreenIntoTheGuideDungeon) {
    logintest::LoginRun run;
    ZyLoginScene* login = run.pushLogin();
    ASSERT_TRUE(run.loginWith(login, "code-step-2"));
    ZyRoleNameInputLayer* layer = nullptr;
    // The predicate looks the layer up afresh and also requires its edit box, so both can be used
    // below without null checks.
    ASSERT_TRUE(run.run([&] {
        layer =
            dynamic_cast<ZyRoleNameInputLayer*>(login->getChildByTag(ZyLoginScene::kRoleNameTag));
        return layer && layer->getEditBox();
    }));
    layer->getEditBox()->setText("  Padded Name ");
    run.rig.stepFrames(3);  // the watcher enables confirm
    run.rig.tapCenterOf(layer->getConfirmButton());
    // The login screen and its layer give way here, so neither pointer is used from this line on.
    ASSERT_TRUE(run.run([&] { return dynamic_cast<ZyBattleScene*>(run.root()) != nullptr; }));
    EXPECT_EQ(run.data()->getPlayerData()->getNickName()->getString(), "Padded Name");
    EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 100);
    // The step reaches the server in a request of its own, after the local step has changed, so it
    // is waited for instead of compared at once.
    ASSERT_TRUE(run.run([&] {
        return run.server.player("10012")["user_role_info"]["role_freshman_step"].asInt() == 100;
    }));
    EXPECT_EQ(run.server.player("10012")["user_role_info"]["role_nickname"].asString(),
              "Padded Name");
}
