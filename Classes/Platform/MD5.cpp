// MD5 after RFC 1321.
#include "Platform/MD5.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr unsigned kShift[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline uint32_t rotl(uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

void transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
               uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        uint32_t next = b + rotl(a + f + kSine[i] + x[k], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    std::memset(x, 0, sizeof x);
}

std::string toHex(const unsigned char digest[16]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0xF];
    }
    return hex;
}

}  // namespace

void MD5Init(MD5_CTX* ctx) {
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xefcdab89;
    ctx->state[2] = 0x98badcfe;
    ctx->state[3] = 0x10325476;
    ctx->count[0] = ctx->count[1] = 0;
    std::memset(ctx->buffer, 0, sizeof ctx->buffer);
}

void MD5Update(MD5_CTX* ctx, const unsigned char* input, std::size_t length) {
    if (length == 0) return;
    std::size_t used = (ctx->count[0] >> 3) & 0x3F;
    // The bit count is kept modulo 2^64, as two words, low first.
    uint64_t bits = (uint64_t(ctx->count[1]) << 32 | ctx->count[0]) + (uint64_t(length) << 3);
    ctx->count[0] = uint32_t(bits);
    ctx->count[1] = uint32_t(bits >> 32);
    std::size_t i = 0;
    if (used + length >= 64) {
        std::size_t fill = 64 - used;
        std::memcpy(ctx->buffer + used, input, fill);
        transform(ctx->state, ctx->buffer);
        for (i = fill; i + 64 <= length; i += 64) transform(ctx->state, input + i);
        used = 0;
    }
    std::memcpy(ctx->buffer + used, input + i, length - i);
}

void MD5Final(unsigned char digest[16], MD5_CTX* ctx) {
    unsigned char bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<unsigned char>(ctx->count[0] >> (8 * i));
        bits[4 + i] = static_cast<unsigned char>(ctx->count[1] >> (8 * i));
    }
    static const unsigned char kPadding[64] = {0x80};
    std::size_t used = (ctx->count[0] >> 3) & 0x3F;
    std::size_t pad = used < 56 ? 56 - used : 120 - used;
    MD5Update(ctx, kPadding, pad);
    MD5Update(ctx, bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<unsigned char>(ctx->state[i] >> (8 * j));
    }
    // A volatile walk, so the clearing is not dropped as a dead store.
    volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(ctx);
    for (std::size_t k = 0; k < sizeof(MD5_CTX); ++k) p[k] = 0;
}

std::string MD5Data(const void* data, std::size_t size) {
    MD5_CTX ctx;
    MD5Init(&ctx);
    if (data) MD5Update(&ctx, static_cast<const unsigned char*>(data), size);
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    return toHex(digest);
}

std::string MD5String(const char* text) { return MD5Data(text, text ? std::strlen(text) : 0); }

std::string MD5File(const char* path) {
    if (!path) return std::string();
    FILE* f = std::fopen(path, "rb");
    if (!f) return std::string();
    MD5_CTX ctx;
    MD5Init(&ctx);
    unsigned char block[1024];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) MD5Update(&ctx, block, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    return failed ? std::string() : toHex(digest);
}
