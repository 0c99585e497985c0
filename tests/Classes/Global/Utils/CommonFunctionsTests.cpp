// Shared free functions: document path, time texts, version check, URL encoding, password digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Global/Data/CGameData.h"
#include "Global/Utils/CommonFunctions.h"
#include "engine/base/Values.h"
#include "engine/platform/Clock.h"
#include "engine/test/Rig.h"

// Runs the shared free functions over tables of inputs and expected texts. The time functions fill
// in templates held by the shared CGameData, so these must be loaded first, and compTime measures
// against the engine's clock, which the rig moves. Version check and URL encoding need no engine
// at all. The C-style encoder hands its caller a buffer to free, while urlEncode gives the same
// text as a value.
TEST(CommonFunctions, DocumentPathIsTheWritableDirectoryWithItsSlash) {
    engine::test::Rig rig;
    EXPECT_EQ(getDocumentPath(), rig.writablePath());
    EXPECT_EQ(getDocumentPath().back(), '/');
}

namespace {
// Strings 256 to 260 serve compTime and 261 to 264 serve transformTime, in the order seconds,
// minutes, hours, days after the one for future times.
void loadTimeStrings(engine::test::Rig& rig) {
    rig.addFile("disstr.xml",
                "<r><Str ID='256' Desp='future %d'/><Str ID='257' Desp='%ds ago'/>"
                "<Str ID='258' Desp='%dm ago'/><Str ID='259' Desp='%dh ago'/>"
                "<Str ID='260' Desp='%dd ago'/><Str ID='261' Desp='%ds'/><Str ID='262' Desp='%dm'/>"
                "<Str ID='263' Desp='%dh'/><Str ID='264' Desp='%dd'/></r>");
    CGameData::sharedInstance()->ParseDisStrFile();
}
}  // namespace

TEST(CommonFunctions, TimeTextsAtTheirBoundaries) {
    engine::test::Rig rig;
    loadTimeStrings(rig);
    struct Case {
        int64_t seconds;
        const char* ago;       // compTime of now - seconds
        const char* duration;  // transformTime of seconds
    };
    // Each unit takes over at its first full value and the division drops the rest: 3599 / 60
    // gives 59 minutes, 86399 / 3600 gives 23 hours. Negative durations are given in days, so -1 /
    // 86400 becomes 0 while three days back stays -3. compTime instead reads all times ahead of
    // now as future with 0.
    const Case cases[] = {
        {-1, "future 0", "0d"},
        {-5, "future 0", "0d"},
        {-86400 * 3, "future 0", "-3d"},
        {0, "0s ago", "0s"},
        {59, "59s ago", "59s"},
        {60, "1m ago", "1m"},
        {3599, "59m ago", "59m"},
        {3600, "1h ago", "1h"},
        {86399, "23h ago", "23h"},
        {86400, "1d ago", "1d"},
        {86400 * 400, "400d ago", "400d"},
    };
    const int64_t now = engine::Clock::getInstance()->wallSeconds();
    for (const Case& c : cases) {
        EXPECT_EQ(compTime(now - c.seconds)->getString(), c.ago) << c.seconds;
        EXPECT_EQ(transformTime(c.seconds)->getString(), c.duration) << c.seconds;
    }
    // The ends of the range clamp rather than overflow.
    EXPECT_EQ(compTime(INT64_MIN)->getString(), "2147483647d ago");
    EXPECT_EQ(compTime(INT64_MAX)->getString(), "future 0");
    // 61 seconds is just over a minute, so the same time stamp now falls in the minutes range.
    rig.advance(61);
    EXPECT_EQ(compTime(now)->getString(), "1m ago");  // the engine's clock, not the host's
}

TEST(CommonFunctions, TimeTextWithoutItsStringsIsEmpty) {
    engine::test::Rig rig;
    // No templates are loaded in this test, so it also depends on those of an earlier test not
    // carrying over.
    EXPECT_EQ(transformTime(10)->getString(), "");
}

TEST(CommonFunctions, VersionCheckComparesTheFirstThreeNumbers) {
    struct Case {
        const char* client;
        const char* server;
        int update;
    };
    // Fields compare as numbers, so 1.10 is above 1.9, and a fourth field is ignored. A null or a
    // version with fewer than two dots gives 0. Letters after the digits are dropped, 3b reading
    // as 3, and an empty third field counts as 0, which puts "1.2." below "1.2.1".
    const Case cases[] = {
        {"1.2.3.0", "1.3.0.0", 1},       {"1.10.0.0", "1.9.9.9", 0}, {"1.2.3.0", "1.2.3.0", 0},
        {"1.2.3.0", "1.2.4.0", 1},       {"1.2.3.0", "1.2.3.9", 0},  {"2.0.0.0", "1.9.9.9", 0},
        {"1.2.3", "1.2.4", 1},           {"1.2.4", "1.2.3", 0},      {"1.2.3", "1.2.3.0", 0},
        {"1.2.3", "1.2.4.0", 1},         {"1.2.3.0", "1.3", 0},      {"1.2", "1.3", 0},
        {"12", "13.0.0.0", 0},           {"1.2.3.0", "2", 0},        {nullptr, "1.0.0.0", 0},
        {"1.0.0.0", nullptr, 0},         {"1.2.3b", "1.2.4", 1},     {"1.2.", "1.2.1", 1},
        {"1.99999999999.0", "2.0.0", 1},
    };
    // Null is replaced by a word in the message, since a null char pointer must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(checkVersionUpdate(c.client, c.server), c.update)
            << (c.client ? c.client : "null") << " vs " << (c.server ? c.server : "null");
}

TEST(CommonFunctions, UrlEncodingKeepsTheSafeSetAndEscapesTheRestInUpperCase) {
    struct Case {
        std::string in;
        const char* out;
    };
    // A space becomes a plus sign, so a real plus must be escaped, and the tilde is escaped too.
    // The row with a zero byte is built with its length of 3, as the encoder goes by the length
    // and not by a terminator.
    const Case cases[] = {
        {"a b&c", "a+b%26c"},
        {"\xE4", "%E4"},
        {"AZaz09-._", "AZaz09-._"},
        {"{\"k\":1}", "%7B%22k%22%3A1%7D"},
        {std::string("a\0b", 3), "a%00b"},
        {"~*/+%", "%7E%2A%2F%2B%25"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Starts at a wrong value so that the empty input shows the length being written as 0.
        std::size_t length = 99;
        char* out = php_url_encode(c.in.data(), c.in.size(), &length);
        ASSERT_NE(out, nullptr);
        EXPECT_STREQ(out, c.out);
        EXPECT_EQ(length, std::strlen(c.out));
        std::free(out);
        EXPECT_EQ(urlEncode(c.in.data(), c.in.size()), c.out);
    }
    // The length pointer is optional.
    char* out = php_url_encode("x", 1, nullptr);
    EXPECT_STREQ(out, "x");
    std::free(out);
}

TEST(CommonFunctions, UrlEncodingRefusesSizesThatWouldOverflow) {
    std::size_t length = 99;
    // Each byte may grow to three. SIZE_MAX / 3 + 1 bytes would need SIZE_MAX + 3, which wraps
    // round to a tiny size. The refusal must come before the data is read, as only one character
    // is there.
    EXPECT_EQ(php_url_encode("x", SIZE_MAX / 3 + 1, &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(php_url_encode(nullptr, 5, &length), nullptr);
}

TEST(CommonFunctions, PasswordDigestMixesAccountAndPasswordThenChainsMd5) {
    engine::test::Rig rig;
    // Expected digests come from a separate MD5 implementation over the mixed texts written out.
    struct Case {
        const char* password;
        const char* account;
        const char* digest;
    };
    // Together 400 characters, but the mixed text stops at 255: 127 pairs make 254 and one more
    // account character fills it.
    const std::string longAccount(200, 'A'), longPassword(200, 'b');
    const char* kMixedLong =  // "Ab" x 127 + "A": 255 characters
        "71ade5b96ec78e93fd2597001671d39aa219d1fc2e79238710658d559716223ba5aa02d3e9bd2185c55eac52ed"
        "840b2c90b4e004e4c581d6ce914f42d5017362";
    // Mixing takes one character from the account, then one from the password, and appends what is
    // left of the longer: "ab" and "pw" give apbw. A null account counts as an empty one, hence
    // the equal digests for "secret".
    const Case cases[] = {
        {"pw", "ab",  // apbw
         "52434937097fac867e57df807ebc82c31d46e376fea0ac4139ca996185d11acfc400b004e5696f86e3e9411c4"
         "798d2b5bb0f221c829e20a0400b68af78af9921"},
        {"secret", "",
         "b75160e912bfa2ef3c25cd29319e9441ece3a4c532dc1f0cffee620167f9f20e0683a1e4d9a9fdb386748b603"
         "e92ba0cbcdbcd231ca859684fe47fe68d626e98"},
        {"secret", nullptr,
         "b75160e912bfa2ef3c25cd29319e9441ece3a4c532dc1f0cffee620167f9f20e0683a1e4d9a9fdb386748b603"
         "e92ba0cbcdbcd231ca859684fe47fe68d626e98"},
        {"pw", "abcd",  // apbwcd
         "2fcc2b7ccf8ead76906977168870da8e6a39b73e3269612a28297674ab027e5de7a27eab649167454efe433d6"
         "d37a6ed8abf88e9cf281bbd3e778ef5177f938d"},
        {"pwxyz", "ab",  // apbwxyz
         "27bfd3774f8023900bc9b9753fc777cd9380ef8ee4b60f529c99a2b295c34a2f46826f7a2b242b41c75954825"
         "416384283722ea9add4238372d62a35286ac315"},
        {longPassword.c_str(), longAccount.c_str(), kMixedLong},
    };
    for (const Case& c : cases) {
        engine::String* d = encodePwd(c.password, c.account);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getString(), c.digest)
            << c.password << " / " << (c.account ? c.account : "null");
    }
    ASSERT_NE(encodePwd("", "ab"), nullptr);
    // An empty password gives an empty string object, a null one gives null, so callers can tell
    // the two apart.
    EXPECT_EQ(encodePwd("", "ab")->getString(), "");
    EXPECT_EQ(encodePwd(nullptr, "ab"), nullptr);
    // The start of the first case's digest must not turn up in the log.
    for (const auto& line : rig.logLines()) EXPECT_EQ(line.find("52434937"), std::string::npos);
}
