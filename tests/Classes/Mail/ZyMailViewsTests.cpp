// The mail views: the registry of their factories, the rows of each kind (the shortened text,
// the system's picture, the blinking "new" mark) and the pop-up.
#include <gtest/gtest.h>

#include <string>

#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Mail/ZyMailContent.h"
#include "Mail/ZyMailDataIndex.h"
#include "Mail/ZyMailItem.h"
#include "Mail/ZyMailUIFactory.h"
#include "MailScreenRig.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"

using testmail::MailScreenRig;

namespace {
// A loaded mail with the fixed id 7 and the title "Title". Only the read mark, the sender and the
// text vary, as these are what the views show differently.
ZyMailDataIndex* record(bool read, int sender = ZyMailDataIndex::kSystemSender,
                        const std::string& content = "Hello") {
    ZyMailDataIndex* mail = ZyMailDataIndex::create();
    mail->loadData(testmail::mail(7, read, "Title", content, sender));
    return mail;
}

// Asks the registry on each call, so the row comes from whatever factory is registered for normal
// mails at that moment. Not to be called once that kind is removed, as the null factory would be
// dereferenced.
ZyMailItem* normalRow(ZyMailDataIndex* mail) {
    return ZyMailUIFactoryUnion::sharedInstance()
        ->getFactory(ZyMailUIFactoryUnion::kNormal)
        ->createMailItem(mail);
}

// Counts the actions of this node alone, so the test can tell a running blink from a stopped one.
unsigned actionsOn(engine::Node* node) {
    return engine::Director::getInstance()->getActionManager()->numberOfRunningActions(node);
}

// A factory that makes the plain event views, to tell its rows from the normal ones.
struct CountingFactory : ZyMailUIEventFactory {
    static CountingFactory* create() { return engine::finishCreate(new CountingFactory(), true); }
    ZyMailItem* createMailItem(ZyMailDataIndex* mail) override {
        // Counts the call and then hands on to the event factory, so callers still get a real row.
        ++made;
        return ZyMailUIEventFactory::createMailItem(mail);
    }
    int made = 0;
};
}  // namespace

// The built-in kinds are checked first, because the second half replaces and then removes the
// factory for "normal".
TEST(ZyMailUIFactoryUnion, RegistersReplacesAndRemovesFactoriesByKind) {
    MailScreenRig r;
    ZyMailUIFactoryUnion* registry = ZyMailUIFactoryUnion::sharedInstance();
    ZyMailDataIndex* mail = record(false);
    struct Case {
        const char* kind;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        bool (*isKind)(ZyMailItem*);
    };
    const Case kinds[] = {
        {"normal", [](ZyMailItem* i) { return dynamic_cast<ZyMailNormalItem*>(i) != nullptr; }},
        {"friendApply",
         [](ZyMailItem* i) { return dynamic_cast<ZyMailFriendRequestItem*>(i) != nullptr; }},
        {"gift", [](ZyMailItem* i) { return dynamic_cast<ZyMailGiftItem*>(i) != nullptr; }},
        {"event", [](ZyMailItem* i) { return dynamic_cast<ZyMailEventItem*>(i) != nullptr; }},
    };
    for (const Case& c : kinds) {
        ZyMailUIFactory* factory = registry->getFactory(c.kind);
        ASSERT_NE(factory, nullptr) << c.kind;
        EXPECT_TRUE(c.isKind(factory->createMailItem(mail))) << c.kind;
        EXPECT_NE(factory->createMailContent(mail), nullptr) << c.kind;
    }
    // An unknown kind gives null rather than a default factory.
    EXPECT_EQ(registry->getFactory("letter"), nullptr);

    CountingFactory* replacement = CountingFactory::create();
    registry->registerFactory(replacement, "normal");
    EXPECT_EQ(registry->getFactory("normal"), replacement);
    normalRow(mail);
    // Shows that the row was really made by the replacement, not by the factory it took the place
    // of.
    EXPECT_EQ(replacement->made, 1);
    registry->removeFactory("normal");
    EXPECT_EQ(registry->getFactory("normal"), nullptr);
    // Removing one kind must leave the others registered.
    EXPECT_NE(registry->getFactory("gift"), nullptr);
    EXPECT_EQ(r.assertBoxes(), 0u);
}

// The limit counts characters and not bytes, so a cut must never fall inside a UTF-8 sequence.
TEST(ZyMailItem, ShowsTheFirstFifteenCharactersOfTheText) {
    MailScreenRig r;
    std::string cjk;
    for (int i = 0; i < 20; ++i) cjk += "\xe6\xbc\xa2";  // 漢
    struct Case {
        std::string content;
        std::string shown;
    };
    // The 20 Chinese characters take 3 bytes each, so 15 of them are 45 bytes. In the last case
    // "a", "b" and "é" are 3 characters in 4 bytes, which leaves room for 12 of the 20 x. Texts
    // shorter than the limit, the empty one included, stay whole.
    const Case cases[] = {
        {std::string(40, 'a'), std::string(15, 'a')},
        {"abc", "abc"},
        {"", ""},
        {cjk, cjk.substr(0, 45)},
        {"ab\xc3\xa9" + std::string(20, 'x'), "ab\xc3\xa9" + std::string(12, 'x')},
    };
    for (const Case& c : cases) {
        ZyMailItem* row = normalRow(record(false, 1000, c.content));
        EXPECT_EQ(row->getShortContent(), c.shown) << c.content;
        EXPECT_EQ(row->getContentLabel()->getString(), c.shown);
    }
}

// The picture exclude the head and level: sender 1000 gets the first, a player such as 42 the
// other two.
TEST(ZyMailItem, SystemMailShowsItsPictureAndOthersTheHeadAndLevel) {
    MailScreenRig r;
    struct Case {
        int sender;
        bool system;
    };
    for (const Case& c : {Case{1000, true}, Case{42, false}}) {
        ZyMailItem* row = normalRow(record(false, c.sender));
        EXPECT_EQ(row->getSystemPicture()->isVisible(), c.system) << c.sender;
        EXPECT_EQ(row->getHeadCell()->isVisible(), !c.system) << c.sender;
        EXPECT_EQ(row->getLevelLabel()->isVisible(), !c.system) << c.sender;
        // No placeholder shows for a sender the mail names no level of.
        if (!c.system) {
            // The label must be set to empty for such a mail, or the text it was created with
            // would remain.
            EXPECT_EQ(row->getLevelLabel()->getString(), "");
        }
        EXPECT_EQ(row->getTitleLabel()->getString(), "Title");
        // How long ago it came, in one of the relative-time texts.
        EXPECT_EQ(row->getTimeLabel()->getString().rfind("Ds", 0), 0u);
    }
}

// Takes one row from unread to read, the way a table reuses its rows, so the second half also
// checks that nothing of the first state is left behind.
TEST(ZyMailNormalItem, TheNewMarkBlinksOnlyWhileTheMailIsUnread) {
    MailScreenRig r;
    engine::Scene* scene = r.rig.runScene();
    engine::Node* holder = engine::Node::create();
    // The row has to hang in the running scene for the stepped frames to reach it.
    scene->addChild(holder);
    auto* unread = static_cast<ZyMailNormalItem*>(normalRow(record(false)));
    holder->addChild(unread);
    r.rig.stepFrames(60);
    EXPECT_TRUE(unread->getNewMark()->isVisible());
    // After 60 frames the blink is still running, and there is just one, so it neither ended nor
    // was started twice.
    EXPECT_EQ(actionsOn(unread->getNewMark()), 1u);
    EXPECT_FALSE(unread->isReaded());

    // Read and shown again, as a reload does to a recycled row.
    unread->parseMailData(record(true));
    EXPECT_FALSE(unread->getNewMark()->isVisible());
    EXPECT_EQ(actionsOn(unread->getNewMark()), 0u);
    // A blink stopped halfway could leave the mark partly faded, so its opacity must be back at
    // 255 for the next unread mail.
    EXPECT_EQ(unread->getNewMark()->getOpacity(), 255);
    EXPECT_TRUE(unread->isReaded());
}

// The event factory takes a mail but does not load it into its views, so they keep what they were
// created with.
TEST(ZyMailUIEventFactory, MakesItsViewsEmpty) {
    MailScreenRig r;
    ZyMailUIFactory* events = ZyMailUIFactoryUnion::sharedInstance()->getFactory("event");
    ZyMailItem* row = events->createMailItem(record(false));
    EXPECT_EQ(row->getMail(), nullptr);
    // The row's title still has its initial text, while the pop-up's labels below start out empty.
    EXPECT_EQ(row->getTitleLabel()->getString(), "m_sendername");
    EXPECT_TRUE(r.rig.logContains(" I am event mail item"));
    ZyMailContent* popup = events->createMailContent(record(false));
    EXPECT_EQ(popup->getTitleLabel()->getString(), "");
    EXPECT_EQ(popup->getTextLabel()->getString(), "");

    // The gift row shows no gift text (the store keeps none) and its claim state by the read mark.
    auto* gift = dynamic_cast<ZyMailGiftItem*>(
        ZyMailUIFactoryUnion::sharedInstance()->getFactory("gift")->createMailItem(record(true)));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getGiftLabel()->getString(), "");
    // The record is a read one, so the button must carry the caption for that state.
    EXPECT_NE(r.rig.textOf(gift->getClaimButton()).find("Ds246"), std::string::npos);
}

// Unlike a row, the pop-up shows all 300 characters. The mail is parsed first and the parts are
// laid out after that.
TEST(ZyMailContent, ShowsTheWholeMailOnItsBoard) {
    MailScreenRig r;
    const std::string text(300, 'w');
    ZyMailContent* popup = ZyMailContent::create();
    popup->parseMailData(record(false, 1000, text));
    popup->layout();
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Title");
    EXPECT_EQ(popup->getTextLabel()->getString(), text);
    EXPECT_EQ(popup->getBoard()->getContentSize().width, ZyMailContent::kBoardWidth);
    EXPECT_EQ(popup->getBoard()->getContentSize().height, ZyMailContent::kBoardHeight);
    // The button is a child of the board, so the positions below are measured from the board and
    // not from the screen.
    EXPECT_EQ(popup->getConfirmButton()->getParent(), popup->getBoard());
    EXPECT_TRUE(popup->getConfirmButton()->getPosition().equals(engine::Point(400, 50)));
    EXPECT_TRUE(popup->getDeleteButton()->getPosition().equals(engine::Point(160, 50)));
    // The third button exists for this mail too, but stays hidden.
    EXPECT_FALSE(popup->getThirdButton()->isVisible());
}
