// MD5 over large buffers and a 256 MiB file beside md5sum on the same file by turns (the
// downloader hashes whole files), and package member look-up: found and missing names on 10,000
// members, and the memory a mount of a 64 MiB hash table takes. The run ends with the figures and
// goals.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Paired.h"
#include "Platform/MD5.h"
#include "Platform/PackageFileSystem.h"
#include "engine/base/AutoreleasePool.h"

namespace {

// Builds package files byte by byte, mounts them, and times whole-file hashing, member look-up and
// one large mount. The builders and the package reader must agree on one layout: a 32-byte header,
// the data, a table of 16-byte hash entries, then 32-byte block entries, with numbers written low
// byte first by put32. Benchmarks leave their figures in file-level variables or in the pair list,
// and main prints them after the runs, so a figure still at zero means its benchmark did not run.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A package of `members` small members named "dir/member<i>.png".
std::string buildPackage(int members) {
    std::string data, hashes, blocks;
    for (int i = 0; i < members; ++i) {
        std::string name =
            PackageFileSystem::NormalizeName("dir/member" + std::to_string(i) + ".png");
        // Offsets count from the start of the file, so the header's 32 bytes are added, and the
        // offset is taken before the payload is appended. Member 0 ("payload-0", 9 bytes) starts
        // at 32 and member 1 at 41.
        uint32_t offset = 32 + static_cast<uint32_t>(data.size());
        data += "payload-" + std::to_string(i);
        // The two hashes are taken from the normalized name. Together they identify the member, as
        // the name itself is not stored in the package.
        put32(hashes, PackageFileSystem::HashString(name, 1));
        put32(hashes, PackageFileSystem::HashString(name, 2));
        put32(hashes, 0);
        // The last word of a hash entry is the index of its block entry. Both tables are filled in
        // the same pass, so entry i points to block i.
        put32(hashes, static_cast<uint32_t>(i));
        put32(blocks, offset);
        // The length of the payload just appended: for member 1, 18 + 32 - 41 = 9.
        put32(blocks, static_cast<uint32_t>(data.size()) + 32 - offset);
        put32(blocks, 0);
        put32(blocks, 1u << 16);  // selector 1: length in size A
        blocks += std::string(16, '\0');
    }
    std::string out;
    put32(out, PackageArchive::kMagicV2);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // The hash table follows the data and the block table follows the hashes. With 100 members the
    // data is 990 bytes, so the tables start at 1022 and 2622. The order of the final
    // concatenation must match these offsets.
    put32(out, 32 + static_cast<uint32_t>(data.size()));
    put32(out, 32 + static_cast<uint32_t>(data.size() + hashes.size()));
    put32(out, static_cast<uint32_t>(members));
    put32(out, static_cast<uint32_t>(members));
    return out + data + hashes + blocks;
}

void BM_MD5OneMebibyte(benchmark::State& state) {
    std::string buffer(1 << 20, '\0');
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<char>(i * 7);
    for (auto _ : state) benchmark::DoNotOptimize(MD5Data(buffer.data(), buffer.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_MD5OneMebibyte);

constexpr std::size_t kFileBytes = std::size_t(256) << 20;
// Set once bigFile() has been called. Without it, main's clean-up call would itself write the 256
// MiB file when the MD5 pair was filtered out.
bool g_madeFile = false;

// The first call writes the file and later calls return the kept path. The process id in the name
// keeps two runs at once apart. If the file can't be opened, the path is still returned and
// md5sum's exit status reports the failure.
const std::string& bigFile() {
    static const std::string path = [] {
        std::string p = "/tmp/md5-bench-" + std::to_string(::getpid()) + ".bin";
        g_madeFile = true;
        FILE* f = std::fopen(p.c_str(), "wb");
        std::string chunk(std::size_t(1) << 20, '\0');
        for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 31 + 7);
        for (std::size_t done = 0; f && done < kFileBytes; done += chunk.size())
            std::fwrite(chunk.data(), 1, chunk.size(), f);
        if (f) std::fclose(f);
        return p;
    }();
    return path;
}

// MD5File against the reference, md5sum itself on the same (cached) file, started once a round;
// the two by turns.
void BM_MD5FileAgainstMd5sum(benchmark::State& state) {
    // This call creates the file ahead of the paired loop, so writing it is not timed.
    const std::string command = "md5sum " + bigFile();
    bench::runPaired(state, "MD5 of 256 MiB, MD5File against md5sum", bench::side([&](long) {
                         if (MD5File(bigFile().c_str()).size() != 32) state.SkipWithError("failed");
                     }),
                     bench::side([&](long) {
                         FILE* p = ::popen(command.c_str(), "r");
                         char out[128] = {0};
                         // The output line is read before pclose, which then waits for md5sum to
                         // end and gives its exit status. A failed popen skips both calls.
                         bool read = p && std::fgets(out, sizeof out, p) != nullptr;
                         if (!p || ::pclose(p) != 0 || !read) state.SkipWithError("md5sum failed");
                     }));
    // Both sides hash the file once a round, hence the 2: five rounds process 2,560 MiB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * kFileBytes));
}
BENCHMARK(BM_MD5FileAgainstMd5sum)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PackageMemberLookup(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    std::string path = "/tmp/package-bench-" + std::to_string(members) + ".zyf";
    std::string bytes = buildPackage(members);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    // An error set before the loop keeps the loop from running, so a failed mount gives no timing.
    if (!fs->AddPackage(path)) state.SkipWithError("package did not mount");
    int i = 0;
    for (auto _ : state) {
        // A pool for each iteration lets go of autoreleased objects there, so they don't pile up
        // over a long run. Its cost is part of the measured time, as is building the name.
        engine::AutoreleasePool pool;
        // The case differs from the stored "dir/member<i>.png", so the look-up has to normalize
        // the name to find it.
        std::string name = "Dir/Member" + std::to_string(i++ % members) + ".PNG";
        DataStream* s = fs->Open(name);
        char buf[16];
        benchmark::DoNotOptimize(s ? s->Read(buf, sizeof buf) : 0);
    }
    // The file system is shared by the whole process, so it is purged before the file goes and
    // before another benchmark mounts its own package.
    PackageFileSystem::purgeSharedFileSystem();
    std::remove(path.c_str());
}
BENCHMARK(BM_PackageMemberLookup)->Arg(100)->Arg(10000);

double g_found = 0, g_missing = 0;  // nanoseconds a look-up

// The name-to-member look-up alone, over names made beforehand: found, or found in no archive.
void BM_PackageFindMember(benchmark::State& state) {
    const int members = 10000;
    const bool missing = state.range(0) != 0;
    std::string path = "/tmp/package-find-bench-" + std::to_string(::getpid()) + ".zyf";
    std::string bytes = buildPackage(members);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    if (!fs->AddPackage(path)) state.SkipWithError("package did not mount");
    std::vector<std::string> names;
    for (int i = 0; i < members; ++i)
        names.push_back((missing ? "Dir/Absent" : "Dir/Member") + std::to_string(i) + ".PNG");
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        PackageMember m;
        found += fs->FindMember(names[i], m);
        benchmark::DoNotOptimize(m);
        if (++i == names.size()) i = 0;
    }
    // Look-ups that find their member are counted: a "found" run must score once an iteration and
    // a "missing" run not at all. Otherwise the time would be for the wrong path.
    if (found != (missing ? 0 : static_cast<std::size_t>(state.iterations())))
        state.SkipWithError("wrong look-ups");
    PackageFileSystem::purgeSharedFileSystem();
    std::remove(path.c_str());
}
// The argument name becomes part of the run's name, "BM_PackageFindMember/missing:0", which
// Recorder compares literally. Renaming either one loses the summary line.
BENCHMARK(BM_PackageFindMember)->ArgName("missing")->Arg(0)->Arg(1);

// The first two numbers of statm are total and resident pages. With 4 KiB pages, 1,000 resident
// pages give 4,000 KiB; an unreadable file gives 0.
long residentKiB() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

double g_mountMiB = 0, g_bytesPerEntry = 0;

// A package whose hash table fills 64 MiB (4 Mi entries of spread keys, one block): the memory
// resident after the mount, beside the table's 16 bytes an entry in the file.
void BM_MountLargePackage(benchmark::State& state) {
    const uint32_t entries = uint32_t(1) << 22;
    std::string path = "/tmp/package-mount-bench-" + std::to_string(::getpid()) + ".zyf";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::string head;
    put32(head, PackageArchive::kMagicV2);
    for (int i = 0; i < 3; ++i) put32(head, 0);
    put32(head, 48);                 // hash table after the header and 16 data bytes
    // 48 + 4,194,304 * 16 = 67,108,912, which still fits the header's 32-bit field.
    put32(head, 48 + entries * 16);  // block table after it
    put32(head, entries);
    put32(head, 1);
    head += "0123456789abcdef";
    std::fwrite(head.data(), 1, head.size(), f);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    std::string slice;
    for (uint32_t i = 0; i < entries; ++i) {
        x += 0x9E3779B97F4A7C15ull;  // splitmix64: keys spread like string hashes
        uint64_t z = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The two halves of the mixed number stand in for the two name hashes. The sequence starts
        // from a fixed value, so each run writes the same table.
        put32(slice, static_cast<uint32_t>(z >> 32));
        put32(slice, static_cast<uint32_t>(z));
        put32(slice, 0);
        put32(slice, 0);
        // A slice is written once it holds 1 MiB, or 65,536 entries. The table is exactly 64
        // slices, so nothing is left over when the block entry is added below.
        if (slice.size() >= (std::size_t(1) << 20)) {
            std::fwrite(slice.data(), 1, slice.size(), f);
            slice.clear();
        }
    }
    // The single block entry: offset 32 and length 16, the text written straight after the header.
    // All the hash entries carry block index 0 and so share it.
    put32(slice, 32);
    put32(slice, 16);
    put32(slice, 0);
    put32(slice, 1u << 16);
    slice += std::string(16, '\0');
    std::fwrite(slice.data(), 1, slice.size(), f);
    std::fclose(f);
    for (auto _ : state) {
        // Read after the file is written, so memory taken while building it counts in both
        // readings and cancels out.
        long before = residentKiB();
        PackageArchive* archive = PackageArchive::create();
        archive->retain();
        if (!archive->OpenPackage(path)) state.SkipWithError("package did not mount");
        // Taken while the archive is still held, as its release would let the tables go.
        g_mountMiB = static_cast<double>(residentKiB() - before) / 1024.0;
        g_bytesPerEntry = static_cast<double>(archive->tableBytes()) / entries;
        state.counters["resident_MiB"] = g_mountMiB;
        state.counters["bytes_per_entry"] = g_bytesPerEntry;
        archive->release();
    }
    std::remove(path.c_str());
}
// One iteration, since a second mount could reuse memory freed by the first and show too little
// growth.
BENCHMARK(BM_MountLargePackage)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps the look-ups' times for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    // The base call keeps the normal console output. Times come in the benchmark's own unit, which
    // is nanoseconds here because BM_PackageFindMember sets none; giving it a unit would change
    // what the summary prints.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.benchmark_name() == "BM_PackageFindMember/missing:0")
                g_found = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_PackageFindMember/missing:1")
                g_missing = r.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    bench::printPairs();  // goal: at most 1 / 0.95 = 1.05x
    // Both figures are needed, so a filter that runs one of the two prints no line.
    if (g_found > 0 && g_missing > 0)
        std::printf("look-up on 10,000 members: found %.0f ns, missing %.0f ns (goal < 150 ns)\n",
                    g_found, g_missing);
    if (g_bytesPerEntry > 0)
        std::printf(
            "mount of a 64 MiB hash table: %.0f MiB resident, %.1f bytes an entry (file: 16)\n",
            g_mountMiB, g_bytesPerEntry);
    if (g_madeFile) std::remove(bigFile().c_str());
    return 0;
}
