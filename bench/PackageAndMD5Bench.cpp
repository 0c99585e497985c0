// MD5 over large buffers (the downloader hashes whole files) and package member look-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Platform/MD5.h"
#include "Platform/PackageFileSystem.h"
#include "engine/base/AutoreleasePool.h"

namespace {

void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A package of `members` small members named "dir/member<i>.png".
std::string buildPackage(int members) {
    std::string data, hashes, blocks;
    for (int i = 0; i < members; ++i) {
        std::string name =
            PackageFileSystem::NormalizeName("dir/member" + std::to_string(i) + ".png");
        uint32_t offset = 32 + static_cast<uint32_t>(data.size());
        data += "payload-" + std::to_string(i);
        put32(hashes, PackageFileSystem::HashString(name, 1));
        put32(hashes, PackageFileSystem::HashString(name, 2));
        put32(hashes, 0);
        put32(hashes, static_cast<uint32_t>(i));
        put32(blocks, offset);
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

void BM_PackageMemberLookup(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    std::string path = "/tmp/package-bench-" + std::to_string(members) + ".zyf";
    std::string bytes = buildPackage(members);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    if (!fs->AddPackage(path)) state.SkipWithError("package did not mount");
    int i = 0;
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        std::string name = "Dir/Member" + std::to_string(i++ % members) + ".PNG";
        DataStream* s = fs->Open(name);
        char buf[16];
        benchmark::DoNotOptimize(s ? s->Read(buf, sizeof buf) : 0);
    }
    PackageFileSystem::purgeSharedFileSystem();
    std::remove(path.c_str());
}
BENCHMARK(BM_PackageMemberLookup)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
