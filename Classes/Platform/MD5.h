// MD5 (RFC 1321) of a text, a buffer or a file, as 32 lower-case hexadecimal characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The state words, the bit count as two 32-bit words (low word first) and the pending block.
struct MD5_CTX {
    uint32_t state[4];
    uint32_t count[2];
    unsigned char buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, std::size_t length);
// Writes the 16-byte digest, then clears the whole context.
void MD5Final(unsigned char digest[16], MD5_CTX* context);

// Results are returned by value, so hashing on the download worker while the main thread hashes
// too is safe.

// Digest of the text's bytes without the terminating zero; a null text hashes as empty.
std::string MD5String(const char* text);
// Digest of a buffer.
std::string MD5Data(const void* data, std::size_t size);
// Digest of a whole file read in 1 MiB blocks; "" when it cannot be opened or read.
std::string MD5File(const char* path);
