// The local mail store: merging answers into the role's file, the unread recount, read marks,
// the listing, attachments, and the role ids that must not name a file.
#include "Mail/ZyMailHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../JsonFixture.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Mail/ZyMailDataIndex.h"
#include "engine/test/Rig.h"

namespace {

// A player of that role, whose mail file the test writes and reads.
struct MailStore {
    engine::test::Rig rig;
    std::string roleId;

    explicit MailStore(const std::string& role = "1001") : roleId(role) {
        ZyPlayerData* player = ZyPlayerData::create();
        player->setRoleId(engine::String::create(role));
        ZyDataManager::sharedInstance()->setPlayerData(player);
    }
    std::string file() const { return rig.writablePath() + roleId + "_normalMail"; }
    // Writes the file (nothing for null), then makes the store afresh so it recounts it.
    void store(const char* json) {
        std::filesystem::remove(file());
        if (json) std::ofstream(file()) << json;
        ZyMailHelper::purgeInstance();
    }
    bool exists() const { return std::filesystem::exists(file()); }
    Json::Value stored() const {
        if (!exists()) return Json::Value();
        std::ifstream in(file());
        return testjson::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    static ZyMailHelper* mail() { return ZyMailHelper::sharedInstance(); }
    // Merges an answer; gives the unread count it reports.
    int merge(const char* answer, engine::Array* ids = nullptr) {
        int first = -1, second = -1, unread = -1;
        mail()->addMailData(testjson::parse(answer), first, second, unread, ids);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
        return unread;
    }
};

}  // namespace

TEST(ZyMailHelper, MergeRewritesTheFileOnlyWhenTheListChanged) {
    struct Case {
        const char* name;
        const char* stored;  // null: no file
        const char* answer;
        bool rewritten;
        int unreadAfterMerge;  // the counter: the recount of the old file plus the new ids
        int recount;
    };
    const Case cases[] = {
        {"first list, no file", nullptr,
         R"({"email_list": {"1": {"mail_id": 1, "is_read": 0}, "2": {"mail_id": 2, "is_read": 1}}})",
         true, 2, 1},
        // The mail read here stays read although the server still says unread.
        {"same list", R"({"1": {"mail_id": 1, "is_read": 1}, "2": {"mail_id": 2, "is_read": 0}})",
         R"({"email_list": {"1": {"mail_id": 1, "is_read": 0}, "2": {"mail_id": 2, "is_read": 0}}})",
         false, 1, 1},
        // One fewer: the server's marks replace those made here.
        {"one fewer", R"({"1": {"mail_id": 1, "is_read": 1}, "2": {"mail_id": 2, "is_read": 1}})",
         R"({"email_list": {"1": {"mail_id": 1, "is_read": 0}}})", true, 0, 1},
        {"a new id", R"({"1": {"mail_id": 1, "is_read": 1}})",
         R"({"email_list": {"1": {"mail_id": 1, "is_read": 1}, "3": {"mail_id": 3}}})", true, 1, 1},
        // Text ids are stored but never count as new.
        {"numeric-text ids", nullptr,
         R"({"email_list": {"1": {"mail_id": "1", "is_read": 0}, "2": {"mail_id": 2.0}}})", true, 0,
         2},
        {"text ids, same count", R"({"1": {"mail_id": 1, "is_read": 1}})",
         R"({"email_list": {"7": {"mail_id": "7", "is_read": 0}}})", false, 0, 0},
        // No list: the file holds null, which reads as no mail.
        {"no email_list", R"({"1": {"mail_id": 1, "is_read": 0}})", R"({"result": true})", true, 1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailStore s;
        s.store(c.stored);
        const Json::Value before = s.stored();
        EXPECT_EQ(s.merge(c.answer), c.unreadAfterMerge);
        EXPECT_EQ(s.mail()->getUnreadCount(), c.unreadAfterMerge);
        const Json::Value list = testjson::parse(c.answer)["email_list"];
        if (c.rewritten) {
            ASSERT_TRUE(s.exists());
            EXPECT_EQ(s.stored(), list);
        } else {
            EXPECT_EQ(s.stored(), before);
        }
        EXPECT_EQ(s.mail()->initNewMailCounts(), c.recount);
    }
}

TEST(ZyMailHelper, MergeCollectsTheIntegerIdsOfTheAnswer) {
    MailStore s;
    s.store(nullptr);
    engine::Array* ids = engine::Array::create();
    s.merge(R"({"email_list": {"4": {"mail_id": 4}, "5": {"mail_id": "5"}, "6": {"mail_id": 6}}})",
            ids);
    std::vector<int> got;
    for (engine::Object* o : *ids) got.push_back(static_cast<engine::Integer*>(o)->getValue());
    EXPECT_EQ(got, (std::vector<int>{4, 6}));
}

TEST(ZyMailHelper, MarkingReadChangesAnUnreadMailOnce) {
    MailStore s;
    s.store(R"({"1": {"mail_id": 1, "is_read": 0}, "2": {"mail_id": 2}, "3": {"mail_id": 3,
               "is_read": 1}})");
    EXPECT_EQ(s.mail()->getUnreadCount(), 2);  // a missing mark counts as unread
    EXPECT_TRUE(s.mail()->updataMailReaded(2));
    EXPECT_EQ(s.stored()["2"]["is_read"], 1);
    EXPECT_EQ(s.mail()->getUnreadCount(), 1);

    const Json::Value before = s.stored();
    EXPECT_FALSE(s.mail()->updataMailReaded(2));  // again
    EXPECT_FALSE(s.mail()->updataMailReaded(3));  // read from the server
    EXPECT_FALSE(s.mail()->updataMailReaded(9));  // not stored: no member is made
    EXPECT_EQ(s.stored(), before);
    EXPECT_EQ(s.mail()->getUnreadCount(), 1);
}

TEST(ZyMailHelper, ListsTheStoredMailsByTheirIdTexts) {
    MailStore s;
    s.store(R"({"99": {"mail_id": 99, "mail_title": "old", "mail_content": 12,
                       "mail_type": "normal", "mail_sender": "1000", "mail_time": 1767600000,
                       "is_read": 1},
               "100": {"mail_id": 100, "mail_title": null, "is_read": "0"},
               "junk": 5})");
    engine::Array* mails = s.mail()->getMailData();
    ASSERT_EQ(mails->count(), 2u);  // the member that is no mail is left out
    auto* first = mails->objectAtIndexAs<ZyMailDataIndex>(0);
    auto* second = mails->objectAtIndexAs<ZyMailDataIndex>(1);
    EXPECT_EQ(first->getMailId(), 100);
    EXPECT_EQ(first->getTitle(), "");
    EXPECT_FALSE(first->isRead());
    EXPECT_EQ(second->getMailId(), 99);
    EXPECT_EQ(second->getContent(), "12");
    EXPECT_TRUE(second->isSystemMail());
    EXPECT_EQ(second->getTime(), 1767600000);
    EXPECT_TRUE(second->isRead());
    EXPECT_EQ(second->getReadBefore(), ZyMailDataIndex::kReadBeforeUnknown);

    s.store("{ broken");
    EXPECT_EQ(s.mail()->getMailData()->count(), 0u);
    EXPECT_EQ(s.mail()->initNewMailCounts(), 0);
}

TEST(ZyMailHelper, AttachmentsMakeTheirCards) {
    const char* const kPet = R"({"pet_id": "71", "pet_conf_id": 10000, "pet_level": 30})";
    const char* const kEquip = R"({"pet_id": "72", "pet_conf_id": 10001})";
    struct Case {
        std::string attach;
        std::vector<std::string> cards;  // "pet:<level>" or "equip:<level>", in order
    };
    const std::string byPosition = std::string(R"("petinfo": [)") + kPet + "," + kEquip + "]";
    const std::string byId =
        std::string(R"("petinfo": {"10001": )") + kEquip + R"(, "10000": )" + kPet + "}";
    const Case cases[] = {
        {R"({"pets": [10000, 10001], "petlevel": [0, 4], )" + byPosition + "}",
         {"pet:1", "equip:4"}},
        {R"({"pets": [10000, 10001], "petlevel": [7], )" + byId + "}", {"pet:7", "equip:1"}},
        {R"({"pets": [10000, 10001], "petlevel": [-3, "2"], )" + byId + "}", {"pet:1", "equip:2"}},
        // A card without its record, or with a record that is no card object, is skipped.
        {R"({"pets": [10000, 5, 6], "petinfo": {"10000": )" + std::string(kPet) + R"(, "6": [1]}})",
         {"pet:1"}},
        {R"({"pets": 3, )" + byPosition + "}", {}},
        {R"({"petinfo": "none", "pets": [1]})", {}},
        {R"({"coins": 100})", {}},
    };
    engine::test::Rig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attach);
        ZyMailAttach* attach = ZyMailAttach::create();
        attach->loadData(testjson::parse(c.attach));
        std::vector<std::string> got;
        for (engine::Object* o : *attach->getCards()) {
            auto* card = static_cast<ZyCardData*>(o);
            got.push_back(std::string(dynamic_cast<ZyEquipData*>(card) ? "equip:" : "pet:") +
                          std::to_string(card->getPetLevel()));
        }
        EXPECT_EQ(got, c.cards);
    }
    ZyMailAttach* amounts = ZyMailAttach::create();
    amounts->loadData(testjson::parse(R"({"coins": "100", "helppoint": 3, "mstones": 5.9})"));
    EXPECT_EQ(amounts->getCoins(), 100);
    EXPECT_EQ(amounts->getHelpPoint(), 3);
    EXPECT_EQ(amounts->getMStones(), 5);
}

TEST(ZyMailHelper, RoleIdsThatAreNoPlainNumberNameNoFile) {
    const std::string hostile[] = {
        "../mailescape", "/tmp/mailescape",      std::string("10\0/../x", 8), "",
        "12a",           "123456789012345678901"};
    // Where the hostile ids would put the file, besides anywhere in the document directory.
    const std::string escapes[] = {"/tmp/mailescape_normalMail", "/tmp/x_normalMail"};
    for (const std::string& escape : escapes) std::filesystem::remove(escape);
    for (const std::string& id : hostile) {
        SCOPED_TRACE(id);
        MailStore s(id);
        ZyMailHelper::purgeInstance();
        EXPECT_EQ(s.mail()->getMailFilePath(), "");
        s.merge(R"({"email_list": {"1": {"mail_id": 1, "is_read": 0}}})");
        EXPECT_FALSE(s.mail()->updataMailReaded(1));
        EXPECT_EQ(s.mail()->getMailData()->count(), 0u);
        EXPECT_EQ(s.mail()->initNewMailCounts(), 0);
        EXPECT_TRUE(std::filesystem::is_empty(s.rig.writablePath()));
        for (const std::string& escape : escapes) EXPECT_FALSE(std::filesystem::exists(escape));
        EXPECT_TRUE(s.rig.messageBoxes().empty());
        // One line says why, however often the store is asked.
        int lines = 0;
        for (const std::string& line : s.rig.logLines())
            if (line.find("not a plain number") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1);
    }
}

TEST(ZyMailHelper, CountsNothingBeforeThePlayerIsKnown) {
    engine::test::Rig rig;
    EXPECT_EQ(ZyMailHelper::sharedInstance()->initNewMailCounts(), 0);
    EXPECT_EQ(ZyMailHelper::sharedInstance()->getMailData()->count(), 0u);
    EXPECT_FALSE(rig.logContains("not a plain number"));
}
