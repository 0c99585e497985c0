// The package file system: archives of members found by two string hashes of their names, with a
// fallback to plain files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

// Bytes a package or a plain file is read from: a file read with positioned reads, or memory.
class PackageSource {
public:
    virtual ~PackageSource() = default;
    virtual uint64_t size() const = 0;
    // Up to `n` bytes at `offset`; the count read (0 past the end or on an error).
    virtual std::size_t readAt(uint64_t offset, void* buffer, std::size_t n) const = 0;

    // Null when the file cannot be opened for reading or is not a regular file.
    static std::shared_ptr<PackageSource> openFile(const std::string& path);
    static std::shared_ptr<PackageSource> fromMemory(std::string bytes);
};

// A read-only stream over part of a source.
class DataStream : public engine::Object {
public:
    // Copies up to `n` bytes from the current position; the count copied.
    virtual std::size_t Read(void* buffer, std::size_t n) = 0;
    // Moves the position (SEEK_SET, SEEK_CUR, SEEK_END); false, leaving it, for a place outside
    // 0..Size().
    virtual bool Seek(int64_t offset, int whence) = 0;
    virtual int64_t Tell() const = 0;
    virtual int64_t Size() const = 0;
    // The rest of the stream from the current position.
    std::string ReadAll();
};

// A stream over a range of a source. It holds the source, so a member's stream stays readable
// after its archive is replaced, and each stream keeps its own position.
class CFileStream : public DataStream {
public:
    static CFileStream* create(std::shared_ptr<PackageSource> source, uint64_t offset,
                               uint64_t length);

    std::size_t Read(void* buffer, std::size_t n) override;
    bool Seek(int64_t offset, int whence) override;
    int64_t Tell() const override { return static_cast<int64_t>(m_position); }
    int64_t Size() const override { return static_cast<int64_t>(m_length); }

private:
    std::shared_ptr<PackageSource> m_source;
    uint64_t m_offset = 0;
    uint64_t m_length = 0;
    uint64_t m_position = 0;
};

struct PackageHeader {
    uint32_t magic = 0;
    uint32_t unused[3] = {0, 0, 0};
    uint32_t hashTableOffset = 0;
    uint32_t blockTableOffset = 0;
    uint32_t hashCount = 0;
    uint32_t blockCount = 0;
};

struct PackageHashEntry {
    uint32_t hash1 = 0;
    uint32_t hash2 = 0;
    uint32_t unused = 0;
    uint32_t blockIndex = 0;
};

struct PackageBlockEntry {
    uint32_t offset = 0;
    uint32_t sizeA = 0;
    uint32_t sizeB = 0;
    uint16_t unused = 0;
    uint16_t sizeSelector = 0;
    // Size A when the selector is not 0, else size B.
    uint32_t length() const { return sizeSelector ? sizeA : sizeB; }
};

// One key of an archive's look-up table: the key of a member's name, its block, and where its
// entry stood in the file's hash table (of two entries for one key, the later stands).
struct PackageKeyEntry {
    uint64_t key = 0;
    uint32_t blockIndex = 0;
    uint32_t position = 0;
};

class PackageArchive;

// Where a member lies: its archive and its range in the archive's bytes.
struct PackageMember {
    const PackageArchive* archive = nullptr;
    uint64_t offset = 0;
    uint32_t length = 0;
};

class PackageArchive : public engine::Object {
public:
    static constexpr uint32_t kMagicV1 = 0x4F525601;
    static constexpr uint32_t kMagicV2 = 0x4F525602;

    static PackageArchive* create();

    // Reads the header and both tables. False, leaving the archive empty, for a missing file, a
    // short header, a wrong magic, or a table or member that does not lie inside the file.
    bool OpenPackage(const std::string& path);
    // The same over bytes in memory.
    bool OpenPackageData(std::string bytes);
    bool OpenPackageSource(std::shared_ptr<PackageSource> source);

    // A stream over the member of that name, or null when the key is absent or its block index is
    // not below the block count. Autoreleased.
    CFileStream* FileOpen(const std::string& name) const;
    CFileStream* FileOpenKey(uint64_t key) const;
    // The member of that key, under the same rules; allocates nothing.
    bool FindKey(uint64_t key, PackageMember& out) const;

    const PackageHeader& header() const { return m_header; }
    // Sorted by key, one entry a key.
    const std::vector<PackageKeyEntry>& hashEntries() const { return m_keys; }
    const std::vector<PackageBlockEntry>& blocks() const { return m_blocks; }
    const std::shared_ptr<PackageSource>& source() const { return m_source; }
    // Bytes the look-up tables take in memory.
    std::size_t tableBytes() const;

private:
    PackageArchive() = default;
    void reset();
    bool readKeys(PackageSource& source, const PackageHeader& h);

    std::shared_ptr<PackageSource> m_source;
    PackageHeader m_header;
    // Keys spread evenly, so the top bits of a key pick a bucket of a few sorted entries:
    // m_buckets[b] is the first entry of bucket b, m_buckets[b + 1] the end.
    std::vector<PackageKeyEntry> m_keys;
    std::vector<uint32_t> m_buckets;
    unsigned m_bucketBits = 0;
    std::vector<PackageBlockEntry> m_blocks;
};

class PackageFileSystem {
public:
    static PackageFileSystem* sharedFileSystem();
    static void purgeSharedFileSystem();
    // Whether a package is mounted, without making the singleton (the bitmap-font hook asks).
    static bool hasMountedPackage();

    // Mounts the archive under its path; a second mount under one path replaces the first.
    bool AddPackage(const std::string& path);
    std::size_t getPackageCount() const { return m_archives.size(); }

    // The member from the first archive, in path order, that holds it; else the plain file of the
    // name as given. Null when neither opens. Autoreleased.
    DataStream* Open(const std::string& name) const;
    // The member of that name in the first archive that holds it, without reading it or making
    // anything: false when no archive does.
    bool FindMember(const std::string& name, PackageMember& out) const;

    // "/" to "\" and lower case: the name a member's hashes are taken of.
    static std::string NormalizeName(const std::string& name);
    // The string hash over the 5 x 256 encryption table (hash types 0..4, others give 0);
    // upper-cases each byte.
    static uint32_t HashString(const std::string& text, uint32_t hashType);
    // Hash type 1 of the normalised name in the high word, hash type 2 in the low.
    static uint64_t KeyForName(const std::string& name);

private:
    PackageFileSystem() = default;

    std::map<std::string, engine::RefPtr<PackageArchive>> m_archives;
};
