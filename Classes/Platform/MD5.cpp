// MD5 after RFC 1321.
#include "Platform/MD5.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Computes MD5 digests and writes them as hexadecimal text. A context passes through MD5Init, any
// number of MD5Update calls and one MD5Final; the text, buffer and file functions wrap that order.
// MD5Update collects bytes in the context's buffer and hands each full 64-byte block to transform,
// which mixes it into the four state words. MD5Final pads through MD5Update itself and then wipes
// the context, so another message needs MD5Init again.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n has to stay within 1 to 31, since a shift by 32 is undefined; the steps below pass 4 to 23.
inline uint32_t rotl(uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// The four round functions and one step of each, unrolled below.
inline uint32_t fF(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t fH(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t fI(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// The round function is a template argument, so each use is resolved at compile time. The sums
// rely on unsigned arithmetic wrapping modulo 2^32.
template <uint32_t (*F)(uint32_t, uint32_t, uint32_t)>
inline void step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t t,
                 unsigned s) {
    a = b + rotl(a + F(b, c, d) + x + t, s);
}

// G's two halves never share a bit, so they add: the half without b starts before b is known.
inline void stepG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t t,
                  unsigned s) {
    a += x + t + (c & ~d);
    a = b + rotl(a + (b & d), s);
}

void transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The block's words are little-endian, so here a plain copy is enough, and it also works for
    // input that is not aligned.
    std::memcpy(x, block, sizeof x);
#else
    for (int i = 0; i < 16; ++i) {
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
               uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    }
#endif
    const uint32_t* t = kSine;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    // Each step overwrites one word, and the next call names the words in rotated order, which
    // saves moving them. t advances by 4 a pass through all four loops and so uses the 64
    // constants once each.
    for (int i = 0; i < 16; i += 4, t += 4) {
        step<fF>(a, b, c, d, x[i], t[0], 7);
        step<fF>(d, a, b, c, x[i + 1], t[1], 12);
        step<fF>(c, d, a, b, x[i + 2], t[2], 17);
        step<fF>(b, c, d, a, x[i + 3], t[3], 22);
    }
    for (int i = 0; i < 16; i += 4, t += 4) {
        // The mask wraps the word index modulo 16. The first pass reads words 1, 6, 11 and 0, the
        // second 5, 10, 15 and 4; the fourth index is 5i + 16, which the mask makes equal to 5i.
        stepG(a, b, c, d, x[(5 * i + 1) & 15], t[0], 5);
        stepG(d, a, b, c, x[(5 * i + 6) & 15], t[1], 9);
        stepG(c, d, a, b, x[(5 * i + 11) & 15], t[2], 14);
        stepG(b, c, d, a, x[(5 * i) & 15], t[3], 20);
    }
    for (int i = 0; i < 16; i += 4, t += 4) {
        step<fH>(a, b, c, d, x[(3 * i + 5) & 15], t[0], 4);
        step<fH>(d, a, b, c, x[(3 * i + 8) & 15], t[1], 11);
        step<fH>(c, d, a, b, x[(3 * i + 11) & 15], t[2], 16);
        step<fH>(b, c, d, a, x[(3 * i + 14) & 15], t[3], 23);
    }
    for (int i = 0; i < 16; i += 4, t += 4) {
        step<fI>(a, b, c, d, x[(7 * i) & 15], t[0], 6);
        step<fI>(d, a, b, c, x[(7 * i + 7) & 15], t[1], 10);
        step<fI>(c, d, a, b, x[(7 * i + 14) & 15], t[2], 15);
        step<fI>(b, c, d, a, x[(7 * i + 21) & 15], t[3], 21);
    }
    // Adding to the old state instead of replacing it chains this block to the ones before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

std::string toHex(const unsigned char digest[16]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        // The high half of the byte comes first: 0x4f becomes "4f".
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
    // The count is in bits: 800 bits are 100 bytes, which leaves 36 bytes waiting in the buffer.
    std::size_t used = (ctx->count[0] >> 3) & 0x3F;
    // The bit count is kept modulo 2^64, as two words, low first.
    uint64_t bits = (uint64_t(ctx->count[1]) << 32 | ctx->count[0]) + (uint64_t(length) << 3);
    ctx->count[0] = uint32_t(bits);
    ctx->count[1] = uint32_t(bits >> 32);
    std::size_t i = 0;
    // With 36 bytes waiting and 100 new ones, 28 fill the buffer, the next 64 are hashed straight
    // from the input, and the last 8 start a new buffer.
    if (used + length >= 64) {
        std::size_t fill = 64 - used;
        std::memcpy(ctx->buffer + used, input, fill);
        transform(ctx->state, ctx->buffer);
        for (i = fill; i + 64 <= length; i += 64) transform(ctx->state, input + i);
        used = 0;
    }
    // Fewer than 64 bytes are waiting after this copy, which the next call and MD5Final rely on.
    std::memcpy(ctx->buffer + used, input + i, length - i);
}

void MD5Final(unsigned char digest[16], MD5_CTX* ctx) {
    unsigned char bits[8];
    // The length is saved before padding, because the MD5Update calls below raise the count.
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<unsigned char>(ctx->count[0] >> (8 * i));
        bits[4 + i] = static_cast<unsigned char>(ctx->count[1] >> (8 * i));
    }
    static const unsigned char kPadding[64] = {0x80};
    std::size_t used = (ctx->count[0] >> 3) & 0x3F;
    // Padding stops 8 bytes short of a block end to leave room for the length. With 3 bytes used
    // it is 53; with 60 used it is 60 and runs into a second block. It lies between 1 and 64, so
    // kPadding is long enough.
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
    // Null data skips the update and hashes as empty, whatever size says.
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
    // Large blocks: the hash, not the reads, should set the pace.
    std::vector<unsigned char> block(std::size_t(1) << 20);
    std::size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) MD5Update(&ctx, block.data(), n);
    // fread returns 0 both at the end and on an error, so the error flag decides, and it has to be
    // read before the file is closed. An empty file is no failure and gives the digest of no
    // bytes.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    return failed ? std::string() : toHex(digest);
}
