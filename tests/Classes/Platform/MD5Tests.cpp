// MD5 against the RFC 1321 suite, in pieces, of files, and from several threads at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Platform/MD5.h"
#include "engine/test/Rig.h"

namespace {
// Both are C strings: the text ends at its first zero byte, and the digest is 32 lowercase hex
// digits.
struct Vector {
    const char* text;
    const char* digest;
};
// RFC 1321, appendix A.5.
const Vector kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The name is appended directly, so dir must end in a slash. An existing file is overwritten.
std::string writeFile(const std::string& dir, const std::string& name, const std::string& bytes) {
    std::string path = dir + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// Bytes whose length crosses block and 1 KiB read boundaries.
std::string patterned(std::size_t n) {
    // Byte 0 is 7, byte 8 is 255 and byte 9 wraps from 286 to 30. As 31 is odd, 256 bytes run
    // through all values, zero included, so the length has to be passed along.
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return s;
}
}  // namespace

TEST(MD5, StringMeetsTheRfcSuite) {
    for (const Vector& v : kSuite) EXPECT_EQ(MD5String(v.text), v.digest) << v.text;
    // A null text counts as the empty one.
    EXPECT_EQ(MD5String(nullptr), kSuite[0].digest);
}

TEST(MD5, UpdateInAnySplitGivesTheSameDigestAndFinalClearsTheContext) {
    const std::string text = kSuite[6].text;
    // The text has 80 bytes. The splits fall around 56, where the length field begins in a 64-byte
    // block, and around the block's end. A split of 0 makes the first update empty.
    for (std::size_t split : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 79u}) {
        MD5_CTX ctx;
        MD5Init(&ctx);
        auto bytes = reinterpret_cast<const unsigned char*>(text.data());
        MD5Update(&ctx, bytes, split);
        MD5Update(&ctx, bytes + split, text.size() - split);
        unsigned char digest[16];
        MD5Final(digest, &ctx);
        char hex[33];
        // Each write puts two digits and a terminator, which the next one overwrites; the last
        // terminator is hex[32].
        for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(hex, kSuite[6].digest) << split;
        const unsigned char* raw = reinterpret_cast<const unsigned char*>(&ctx);
        EXPECT_EQ(std::string(raw, raw + sizeof ctx), std::string(sizeof ctx, '\0'));
    }
}

TEST(MD5, FileEqualsTheDigestOfItsBytes) {
    engine::test::Rig rig;
    // Sizes on both sides of one 1024-byte read. The empty file must give the digest of no bytes,
    // unlike a failure, which gives an empty string.
    for (std::size_t n : {0u, 1u, 1023u, 1024u, 1025u, 5000u}) {
        std::string bytes = patterned(n);
        std::string path = writeFile(rig.writablePath(), "f" + std::to_string(n), bytes);
        EXPECT_EQ(MD5File(path.c_str()), MD5Data(bytes.data(), bytes.size())) << n;
    }
    EXPECT_EQ(MD5File(writeFile(rig.writablePath(), "abc", "abc").c_str()), kSuite[2].digest);
    EXPECT_EQ(MD5File((rig.writablePath() + "missing").c_str()), "");
    EXPECT_EQ(MD5File(rig.writablePath().c_str()), "");  // a directory opens but does not read
    EXPECT_EQ(MD5File(nullptr), "");
}

TEST(MD5, ThreadsHashingAtOnceEachGetTheirOwnResult) {
    // Sized beforehand, so every thread writes to its own element and nothing moves while they
    // run.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &results] {
            std::string r;
            // Seven texts for eight threads: thread 7 hashes the same one as thread 0.
            for (int i = 0; i < 200; ++i) r = MD5String(kSuite[t % 7].text);
            results[t] = r;
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(results[t], kSuite[t % 7].digest);
}
