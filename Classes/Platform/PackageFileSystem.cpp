// Package archives and their member look-up. Every count and offset read from a package is
// checked against the file's size before anything is read or allocated.
#include "Platform/PackageFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Opens package archives and reads their members, found by a 64-bit hash of the name. Opening
// checks the header, turns the hash table into sorted keys with a bucket index, and loads the
// block table; member contents stay in the source until a stream reads them. PackageFileSystem
// hashes a name once, asks its mounted archives, and falls back to a plain file. Streams share
// ownership of their source, so they can outlive the archive that opened them.
class FileSource : public PackageSource {
public:
    // Takes over the descriptor, which the destructor closes.
    FileSource(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
    ~FileSource() override { ::close(m_fd); }
    uint64_t size() const override { return m_size; }
    // pread leaves the descriptor's own position alone, so several streams can read through one
    // source. A result below n means the end of the file or an error; callers compare the count.
    std::size_t readAt(uint64_t offset, void* buffer, std::size_t n) const override {
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        // One pread may deliver less than asked, so the rest is requested until the buffer is
        // full. An interrupted call is repeated.
        while (done < n) {
            ssize_t got = ::pread(m_fd, out + done, n - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    int m_fd;
    uint64_t m_size;
};

class MemorySource : public PackageSource {
public:
    explicit MemorySource(std::string bytes) : m_bytes(std::move(bytes)) {}
    uint64_t size() const override { return m_bytes.size(); }
    std::size_t readAt(uint64_t offset, void* buffer, std::size_t n) const override {
        // This test also keeps the subtraction on the next line from wrapping below zero.
        if (offset >= m_bytes.size()) return 0;
        std::size_t count = std::min<uint64_t>(n, m_bytes.size() - offset);
        std::memcpy(buffer, m_bytes.data() + offset, count);
        return count;
    }

private:
    std::string m_bytes;
};

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A table of `count` entries of `width` bytes at `offset` lies inside a source of `size` bytes.
bool tableFits(uint64_t offset, uint64_t count, uint64_t width, uint64_t size) {
    // Dividing the room left avoids an overflow of count * width, and testing offset first keeps
    // size - offset from wrapping. With size 1000, offset 900 and width 16, 100 / 16 = 6 entries
    // fit and a seventh does not. Width must not be zero.
    return offset <= size && count <= (size - offset) / width;
}

// Five blocks of 256 words, one block per hash type: the word for type 2 and byte 0x41 is at
// 0x241. The table is built on the first call and then shared.
const std::array<uint32_t, 0x500>& cryptTable() {
    static const std::array<uint32_t, 0x500> table = [] {
        std::array<uint32_t, 0x500> t{};
        uint32_t seed = 0x00100001;
        for (uint32_t index1 = 0; index1 < 0x100; ++index1) {
            // The seed runs on from one entry to the next, so the order of filling, across the
            // five blocks for each index1, is part of the result.
            for (uint32_t i = 0, index2 = index1; i < 5; ++i, index2 += 0x100) {
                seed = (seed * 125 + 3) % 0x2AAAAB;
                uint32_t high = (seed & 0xFFFF) << 16;
                seed = (seed * 125 + 3) % 0x2AAAAB;
                t[index2] = high | (seed & 0xFFFF);
            }
        }
        return t;
    }();
    return table;
}

PackageFileSystem* g_fileSystem = nullptr;

}  // namespace

std::shared_ptr<PackageSource> PackageSource::openFile(const std::string& path) {
    // Opened without blocking, so that a named pipe is refused rather than waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st;
    // Checking the open descriptor instead of the path makes the test apply to the very file that
    // will be read. Directories are refused too, as they are not regular files. Once the checks
    // pass, non-blocking mode is switched off again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<FileSource>(fd, static_cast<uint64_t>(st.st_size));
}

std::shared_ptr<PackageSource> PackageSource::fromMemory(std::string bytes) {
    return std::make_shared<MemorySource>(std::move(bytes));
}

// Reads from the current position, not from the start. The second resize cuts the string to what
// arrived, so a short read gives a shorter result without padding.
std::string DataStream::ReadAll() {
    std::string out;
    int64_t left = Size() - Tell();
    if (left <= 0) return out;
    out.resize(static_cast<std::size_t>(left));
    out.resize(Read(&out[0], out.size()));
    return out;
}

CFileStream* CFileStream::create(std::shared_ptr<PackageSource> source, uint64_t offset,
                                 uint64_t length) {
    auto* s = new CFileStream();
    // The range is checked once here, so Read needs to compare positions with m_length alone. A
    // length of zero is accepted.
    bool ok = source && tableFits(offset, length, 1, source->size());
    if (ok) {
        s->m_source = std::move(source);
        s->m_offset = offset;
        s->m_length = length;
    }
    return engine::finishCreate(s, ok);
}

std::size_t CFileStream::Read(void* buffer, std::size_t n) {
    if (!buffer || m_position >= m_length) return 0;
    std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(n, m_length - m_position));
    std::size_t got = m_source->readAt(m_offset + m_position, buffer, count);
    // The position moves by the bytes received, so after a short read the next call goes on at the
    // right place.
    m_position += got;
    return got;
}

bool CFileStream::Seek(int64_t offset, int whence) {
    int64_t base;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(m_position); break;
    case SEEK_END: base = static_cast<int64_t>(m_length); break;
    default: return false;
    }
    // Lengths come from 32-bit fields, so base + offset cannot overflow once offset is bounded.
    if (offset < -static_cast<int64_t>(m_length) || offset > static_cast<int64_t>(m_length))
        return false;
    // The end itself is a valid target, where Read then returns 0. With length 100 and position
    // 30, SEEK_CUR with -40 gives -10 and is refused, while SEEK_END with -20 gives 80. A refused
    // seek leaves the position as it was.
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(m_length)) return false;
    m_position = static_cast<uint64_t>(target);
    return true;
}

PackageArchive* PackageArchive::create() {
    return engine::finishCreate(new PackageArchive(), true);
}

// Returns the archive to its closed state. Streams opened earlier hold their own share of the
// source and stay readable.
void PackageArchive::reset() {
    m_source.reset();
    m_header = PackageHeader();
    m_keys.clear();
    m_buckets.clear();
    m_bucketBits = 0;
    m_blocks.clear();
}

// Counts capacity rather than size, so reserved but unused room is included.
std::size_t PackageArchive::tableBytes() const {
    return m_keys.capacity() * sizeof(PackageKeyEntry) + m_buckets.capacity() * sizeof(uint32_t) +
           m_blocks.capacity() * sizeof(PackageBlockEntry);
}

// The hash table, read in slices (no copy of it all at once), into sorted keys and buckets.
bool PackageArchive::readKeys(PackageSource& source, const PackageHeader& h) {
    std::vector<PackageKeyEntry> keys;
    keys.reserve(h.hashCount);
    constexpr uint32_t kSlice = 4096;
    std::vector<unsigned char> slice(std::size_t(kSlice) * 16);
    // A slice is 4096 entries of 16 bytes, or 64 KiB. 10000 entries are read as 4096, 4096 and
    // 1808.
    for (uint32_t first = 0; first < h.hashCount; first += kSlice) {
        uint32_t n = std::min(kSlice, h.hashCount - first);
        std::size_t bytes = std::size_t(n) * 16;
        if (source.readAt(h.hashTableOffset + uint64_t(first) * 16, slice.data(), bytes) != bytes)
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            const unsigned char* p = slice.data() + 16 * std::size_t(i);
            // The first two words form the key, the first of them as the high half, which matches
            // the layout KeyForName returns. The last word is the block index, and the position
            // decides between equal keys.
            keys.push_back({uint64_t(le32(p)) << 32 | le32(p + 4), le32(p + 12), first + i});
        }
    }
    std::sort(keys.begin(), keys.end(), [](const PackageKeyEntry& a, const PackageKeyEntry& b) {
        return a.key != b.key ? a.key < b.key : a.position < b.position;
    });
    // The last entry of each run of one key stands.
    std::size_t kept = 0;
    // Equal keys lie together in order of position, so of entries 3 and 9 with one key, 9 is kept.
    // Writing in place works because kept never passes i.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i + 1 < keys.size() && keys[i + 1].key == keys[i].key) continue;
        keys[kept++] = keys[i];
    }
    keys.resize(kept);
    if (kept < keys.capacity() / 4 * 3) keys.shrink_to_fit();
    // About four entries a bucket.
    unsigned bits = 0;
    while (bits < 30 && (std::size_t(4) << (bits + 1)) <= kept) ++bits;
    // Buckets split the keys by their top bits. 1000 keys give 7 bits and so 128 buckets; the one
    // extra value lets bucket b always end where b + 1 starts. Fewer than 8 keys share a single
    // bucket.
    std::vector<uint32_t> buckets((std::size_t(1) << bits) + 1, 0);
    std::size_t at = 0;
    // The keys are sorted, so one walk finds where each bucket starts; an empty bucket starts
    // where the next one does. Zero bits need their own case, since shifting a 64-bit value by 64
    // is undefined.
    for (std::size_t b = 0; b + 1 < buckets.size(); ++b) {
        buckets[b] = static_cast<uint32_t>(at);
        while (at < kept && (bits == 0 ? 0 : keys[at].key >> (64 - bits)) == b) ++at;
    }
    buckets.back() = static_cast<uint32_t>(kept);
    // The members change only after everything has been read, so a failed read above leaves them
    // untouched.
    m_keys.swap(keys);
    m_buckets.swap(buckets);
    m_bucketBits = bits;
    return true;
}

bool PackageArchive::OpenPackage(const std::string& path) {
    // Needed here as well as in OpenPackageSource, which is not reached when the file cannot be
    // opened; either way the former package is gone.
    reset();
    auto source = PackageSource::openFile(path);
    return source && OpenPackageSource(std::move(source));
}

bool PackageArchive::OpenPackageData(std::string bytes) {
    return OpenPackageSource(PackageSource::fromMemory(std::move(bytes)));
}

bool PackageArchive::OpenPackageSource(std::shared_ptr<PackageSource> source) {
    reset();
    if (!source) return false;
    const uint64_t size = source->size();
    unsigned char raw[32];
    if (source->readAt(0, raw, sizeof raw) != sizeof raw) return false;
    PackageHeader h;
    h.magic = le32(raw);
    for (int i = 0; i < 3; ++i) h.unused[i] = le32(raw + 4 + 4 * i);
    h.hashTableOffset = le32(raw + 16);
    h.blockTableOffset = le32(raw + 20);
    h.hashCount = le32(raw + 24);
    h.blockCount = le32(raw + 28);
    if (h.magic != kMagicV1 && h.magic != kMagicV2) return false;
    // Hash entries are 16 bytes wide and block entries 32. These tests must come before readKeys
    // and the block table, which size their memory by the two counts.
    if (!tableFits(h.hashTableOffset, h.hashCount, 16, size) ||
        !tableFits(h.blockTableOffset, h.blockCount, 32, size))
        return false;

    // Both tables fit in the file.
    if (!readKeys(*source, h)) {
        reset();
        return false;
    }
    std::string table;
    table.assign(static_cast<std::size_t>(h.blockCount) * 32, '\0');
    if (source->readAt(h.blockTableOffset, &table[0], table.size()) != table.size()) {
        // The keys are already in place at this point, so they have to be dropped again to leave
        // no half-open archive.
        reset();
        return false;
    }
    std::vector<PackageBlockEntry> blocks;
    blocks.reserve(h.blockCount);
    for (uint32_t i = 0; i < h.blockCount; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(table.data()) + 32 * std::size_t(i);
        PackageBlockEntry b;
        b.offset = le32(p);
        b.sizeA = le32(p + 4);
        b.sizeB = le32(p + 8);
        b.unused = le16(p + 12);
        b.sizeSelector = le16(p + 14);
        // One block reaching past the end of the source refuses the whole package, so the ranges
        // FindKey hands out lie inside the source.
        if (!tableFits(b.offset, b.length(), 1, size)) {
            reset();
            return false;
        }
        blocks.push_back(b);
    }
    // Set last, because FindKey takes a null source as the sign of a closed archive.
    m_source = std::move(source);
    m_header = h;
    m_blocks.swap(blocks);
    return true;
}

CFileStream* PackageArchive::FileOpen(const std::string& name) const {
    return FileOpenKey(PackageFileSystem::KeyForName(name));
}

bool PackageArchive::FindKey(uint64_t key, PackageMember& out) const {
    // Besides answering for a closed archive, this keeps m_buckets from being indexed while it is
    // empty.
    if (!m_source || m_keys.empty()) return false;
    // Must take the same top bits as readKeys did. With 7 bits, a key whose top byte is 0x83 falls
    // into bucket 65.
    std::size_t b = m_bucketBits == 0 ? 0 : static_cast<std::size_t>(key >> (64 - m_bucketBits));
    for (uint32_t i = m_buckets[b], end = m_buckets[b + 1]; i < end; ++i) {
        const PackageKeyEntry& e = m_keys[i];
        if (e.key < key) continue;
        // Keys ascend, so a larger one means the key is absent. An entry whose block index lies
        // outside the block table counts as not found, and out is then left unchanged.
        if (e.key > key || e.blockIndex >= m_blocks.size()) return false;
        const PackageBlockEntry& block = m_blocks[e.blockIndex];
        // The member holds a plain pointer to this archive and is of use only while the archive
        // lives and stays open.
        out = PackageMember{this, block.offset, block.length()};
        return true;
    }
    return false;
}

CFileStream* PackageArchive::FileOpenKey(uint64_t key) const {
    PackageMember m;
    return FindKey(key, m) ? CFileStream::create(m_source, m.offset, m.length) : nullptr;
}

PackageFileSystem* PackageFileSystem::sharedFileSystem() {
    if (!g_fileSystem) {
        // Builds the hash table up front, so the first name look-up finds it ready.
        cryptTable();
        g_fileSystem = new PackageFileSystem();
        engine::registerPurge(&PackageFileSystem::purgeSharedFileSystem);
    }
    return g_fileSystem;
}

// Setting the pointer to null lets a later sharedFileSystem call build a fresh instance.
void PackageFileSystem::purgeSharedFileSystem() {
    delete g_fileSystem;
    g_fileSystem = nullptr;
}

// Asks without creating the shared instance.
bool PackageFileSystem::hasMountedPackage() {
    return g_fileSystem && !g_fileSystem->m_archives.empty();
}

bool PackageFileSystem::AddPackage(const std::string& path) {
    PackageArchive* archive = PackageArchive::create();
    // The archive is entered only after it has opened, so a failure keeps whatever was mounted
    // under this path; a success replaces it.
    if (!archive->OpenPackage(path)) return false;
    m_archives[path] = archive;
    return true;
}

bool PackageFileSystem::FindMember(const std::string& name, PackageMember& out) const {
    // The name is hashed once for all archives, and the first archive that has the key answers.
    const uint64_t key = KeyForName(name);
    for (const auto& entry : m_archives) {
        if (entry.second->FindKey(key, out)) return true;
    }
    return false;
}

DataStream* PackageFileSystem::Open(const std::string& name) const {
    PackageMember m;
    // A packaged member takes precedence over a plain file of the same name.
    if (FindMember(name, m)) return CFileStream::create(m.archive->source(), m.offset, m.length);
    // The name as the caller gave it: the normalised one, with backslashes, names no plain file.
    auto source = PackageSource::openFile(name);
    if (!source) return nullptr;
    // Read before the call, since within the argument list source might already have been moved
    // from.
    uint64_t size = source->size();
    return CFileStream::create(std::move(source), 0, size);
}

std::string PackageFileSystem::NormalizeName(const std::string& name) {
    std::string out = name;
    // Changes ASCII letters and slashes alone; "Data/A.PNG" becomes "data\a.png", and other bytes
    // stay as they are.
    for (char& c : out) {
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

uint32_t PackageFileSystem::HashString(const std::string& text, uint32_t hashType) {
    // Types above 4 would index past the five blocks of the table.
    if (hashType > 4) return 0;
    const auto& table = cryptTable();
    uint32_t seed1 = 0x7FED7FED, seed2 = 0xEEEEEEEE;
    // Bytes are taken as unsigned, because a negative char would index before the table. Letters
    // are upper-cased here but slashes are not converted, so callers who want path rules normalise
    // the name first.
    for (unsigned char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        seed1 = table[(hashType << 8) + c] ^ (seed1 + seed2);
        seed2 = c + seed1 + seed2 + (seed2 << 5) + 3;
    }
    return seed1;
}

// Both hashes of the normalised name in one pass, without making it: the hash upper-cases each
// byte anyway, so normalising comes down to the slashes.
uint64_t PackageFileSystem::KeyForName(const std::string& name) {
    // The a pair is hash type 1 and the b pair type 2, each with the same steps as HashString. The
    // two methods have to change together, or keys would no longer match HashString of the
    // normalised name.
    const auto& table = cryptTable();
    uint32_t a1 = 0x7FED7FED, a2 = 0xEEEEEEEE, b1 = 0x7FED7FED, b2 = 0xEEEEEEEE;
    for (unsigned char c : name) {
        if (c == '/')
            c = '\\';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        a1 = table[0x100 + c] ^ (a1 + a2);
        a2 = c + a1 + a2 + (a2 << 5) + 3;
        b1 = table[0x200 + c] ^ (b1 + b2);
        b2 = c + b1 + b2 + (b2 << 5) + 3;
    }
    // Type 1 goes into the high half, as readKeys does with the first word of an entry; hashes 1
    // and 2 would give 0x0000000100000002.
    return uint64_t(a1) << 32 | b1;
}
