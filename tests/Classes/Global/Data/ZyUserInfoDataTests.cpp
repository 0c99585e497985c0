// The login identity: the loader's stop before the channel fields, tokens and the core-gamer test.
#include <gtest/gtest.h>

#include "../../JsonFixture.h"
#include "Global/Data/ZyUserInfoData.h"
#include "engine/base/Log.h"
#include "engine/test/Rig.h"

namespace {
using testjson::answer;
using testjson::text;
}  // namespace

TEST(ZyUserInfoData, NullExtensionKeepsTheChannelFields) {
    engine::test::Rig rig;
    // The same object takes both logins below, which is what lets the test see which fields a
    // second answer replaces and which it leaves alone.
    ZyUserInfoData* info = ZyUserInfoData::create();
    ASSERT_TRUE(info->loadData(answer("login_full")));
    EXPECT_EQ(text(info->getServiceVersion()), "1.2.0");
    EXPECT_EQ(text(info->getUserId()), "10086");
    EXPECT_EQ(text(info->getUserEId()), "e-1");
    EXPECT_EQ(text(info->getUserPid()), "alice");
    EXPECT_EQ(text(info->getUserEmail()), "a@example.org");
    EXPECT_EQ(text(info->getExtensionId()), "ch-9");
    EXPECT_EQ(text(info->getExtensionName()), "Alice");
    EXPECT_EQ(text(info->getAccessToken()), "AT-1");
    EXPECT_EQ(text(info->getRefreshToken()), "RT-1");
    EXPECT_EQ(info->getUserPwd(), nullptr);  // never read from an answer

    // This answer replaces the version and the user id, while the extension id and both tokens
    // survive from the first load.
    ASSERT_TRUE(info->loadData(answer("login_no_extension")));
    EXPECT_EQ(text(info->getServiceVersion()), "2");
    EXPECT_EQ(text(info->getUserId()), "10087");
    EXPECT_EQ(text(info->getUserEId()), "");  // a new login does not keep the old account's id
    EXPECT_EQ(text(info->getCellphone()), "200000");
    EXPECT_EQ(text(info->getExtensionId()), "ch-9");
    EXPECT_EQ(text(info->getAccessToken()), "AT-1");
    EXPECT_EQ(text(info->getRefreshToken()), "RT-1");

    // Unlike the load above, this call replaces both tokens.
    info->reSetQiHuToken(engine::String::create("AT-3"), engine::String::create("RT-3"));
    EXPECT_EQ(text(info->getAccessToken()), "AT-3");
    EXPECT_EQ(text(info->getRefreshToken()), "RT-3");
    // Set before the log is searched, so that a line written by the setter would be found too.
    info->setUserPwd(engine::String::create("digest"));
    for (const std::string& line : rig.logLines()) {
        // The prefix "AT-" matches the access token of the first login as well as the one set
        // later.
        EXPECT_EQ(line.find("AT-"), std::string::npos) << line;
        EXPECT_EQ(line.find("digest"), std::string::npos) << line;
    }
}

TEST(ZyUserInfoData, CoreGamerTable) {
    struct Case {
        const char* cellphone;  // null: absent
        const char* weixin;
        const char* qq;
        bool core;
    };
    // The first row passes, and each later row changes one field of it. A phone of "200000", a "0"
    // for weixin or qq, an absent field and an empty text each count against the player.
    const Case cases[] = {
        {"13800000000", "wx", "123", true}, {"200000", "wx", "123", false},
        {"13800000000", "0", "123", false}, {"13800000000", "wx", "0", false},
        {nullptr, "wx", "123", false},      {"13800000000", nullptr, "123", false},
        {"", "wx", "123", false},           {"13800000000", "wx", "", false},
    };
    for (const Case& c : cases) {
        engine::test::Rig rig;
        Json::Value json;
        // The reference points into json, so the assignments below fill its user_info member
        // directly.
        Json::Value& user = json["user_info"];
        // A null leaves the key out entirely, which keeps the absent case apart from the empty
        // text.
        if (c.cellphone) user["cellphone"] = c.cellphone;
        if (c.weixin) user["weixin"] = c.weixin;
        if (c.qq) user["qq"] = c.qq;
        ZyUserInfoData* info = ZyUserInfoData::create();
        info->loadData(json);
        EXPECT_EQ(info->isCoreGamer(), c.core)
            << (c.cellphone ? c.cellphone : "-") << " " << (c.weixin ? c.weixin : "-") << " "
            << (c.qq ? c.qq : "-");
    }
    engine::test::Rig rig;
    // A record that was never loaded has no contact fields and is not a core gamer.
    EXPECT_FALSE(ZyUserInfoData::create()->isCoreGamer());
    ZyUserInfoData* info = ZyUserInfoData::create();
    // An array for user_info and an object for version are wrong types, yet the load returns true
    // and the version stays null.
    EXPECT_TRUE(info->loadData(testjson::parse(R"({"user_info": [1, 2], "version": {}})")));
    EXPECT_EQ(info->getServiceVersion(), nullptr);
}
