// Test-side writer of synthetic package files, with its own implementation of the published
// string hash so that the library's hash is checked against a second one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace packagetest {

// The encryption table generated in one pass: the k-th pair of the seed sequence fills column
// k / 5 of row k % 5.
inline uint32_t cryptValue(uint32_t index) {
    static std::vector<uint32_t> table;
    if (table.empty()) {
        table.assign(1280, 0);
        uint32_t seed = 0x00100001;
        for (uint32_t k = 0; k < 1280; ++k) {
            uint32_t words[2];
            for (uint32_t& w : words) {
                seed = (seed * 125 + 3) % 0x2AAAAB;
                w = seed & 0xFFFF;
            }
            table[(k % 5) * 256 + k / 5] = words[0] << 16 | words[1];
        }
    }
    return table.at(index);
}

inline uint32_t hashName(const std::string& name, uint32_t type) {
    uint32_t a = 0x7FED7FED, b = 0xEEEEEEEE;
    for (char ch : name) {
        uint32_t c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z') c -= 32;
        a = cryptValue(type * 256 + c) ^ (a + b);
        b = c + a + b + (b << 5) + 3;
    }
    return a;
}

// Stored names are normalised by hand here: backslashes and lower case.
inline std::string storedName(std::string name) {
    for (char& c : name) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c += 32;
    }
    return name;
}

struct Block {
    uint32_t offset, sizeA, sizeB;
    uint16_t selector;
};
struct Hash {
    uint32_t h1, h2, blockIndex;
};

// Layout: header, member data, hash table, block table; every field can be overridden to lie.
struct PackageWriter {
    uint32_t magic = 0x4F525602;
    std::string data;  // member bytes, after the 32-byte header
    std::vector<Hash> hashes;
    std::vector<Block> blocks;
    // Overrides of the header's table words, used when their flag is set.
    bool lieHashOffset = false, lieBlockOffset = false, lieHashCount = false, lieBlockCount = false;
    uint32_t hashOffset = 0, blockOffset = 0, hashCount = 0, blockCount = 0;

    // Adds a member; its length is size A (selector 1) or size B (selector 0); the other size
    // field carries a decoy.
    uint32_t add(const std::string& name, const std::string& bytes, bool sizeInA = true) {
        uint32_t offset = 32 + static_cast<uint32_t>(data.size());
        data += bytes;
        data += "#trailer#";  // bytes right after a member, which a stream must not reach
        uint32_t n = static_cast<uint32_t>(bytes.size());
        blocks.push_back(
            {offset, sizeInA ? n : n + 9, sizeInA ? n + 9 : n, uint16_t(sizeInA ? 1 : 0)});
        uint32_t index = static_cast<uint32_t>(blocks.size() - 1);
        hashes.push_back({hashName(storedName(name), 1), hashName(storedName(name), 2), index});
        return index;
    }

    static void put32(std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    static void put16(std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }

    std::string build() const {
        std::string hashTable, blockTable;
        for (const Hash& h : hashes) {
            put32(hashTable, h.h1);
            put32(hashTable, h.h2);
            put32(hashTable, 0xDEADBEEF);
            put32(hashTable, h.blockIndex);
        }
        for (const Block& b : blocks) {
            put32(blockTable, b.offset);
            put32(blockTable, b.sizeA);
            put32(blockTable, b.sizeB);
            put16(blockTable, 0x7777);
            put16(blockTable, b.selector);
            blockTable += std::string(16, '\x55');
        }
        uint32_t ho = 32 + static_cast<uint32_t>(data.size());
        uint32_t bo = ho + static_cast<uint32_t>(hashTable.size());
        std::string out;
        put32(out, magic);
        put32(out, 1);
        put32(out, 2);
        put32(out, 3);
        put32(out, lieHashOffset ? hashOffset : ho);
        put32(out, lieBlockOffset ? blockOffset : bo);
        put32(out, lieHashCount ? hashCount : static_cast<uint32_t>(hashes.size()));
        put32(out, lieBlockCount ? blockCount : static_cast<uint32_t>(blocks.size()));
        return out + data + hashTable + blockTable;
    }

    std::string write(const std::string& path) const {
        std::string bytes = build();
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }
};

}  // namespace packagetest
