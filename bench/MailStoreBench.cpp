// The local mail store over 200 and 2,000 mails beside JsonCpp's bare parse of the same file, by
// turns: a poll answer equal to the stored list (no rewrite), the unread recount, and a merge
// that brings one new mail and so rewrites the file. The run ends with each ratio beside its
// budget: 1.2x for the poll and the recount, 2.5x for the rewrite. The store lies in memory
// (/dev/shm) where it can: a rewrite's flush to disk costs a fixed time of the disk's (about
// 10 ms on an ordinary one, whatever the size), which the code cannot change; the rewrite on the
// disk is shown beside it, without a budget.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "Mail/ZyMailHelper.h"
#include "Paired.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {

Json::Value mailList(int count, int firstId = 1) {
    Json::Value list(Json::objectValue);
    for (int id = firstId; id < firstId + count; ++id) {
        Json::Value mail;
        mail["mail_id"] = id;
        mail["mail_title"] = "Weekly reward " + std::to_string(id);
        mail["mail_content"] = "Thank you for playing: here is a small gift for this week.";
        mail["mail_type"] = "normal";
        mail["mail_sender"] = 1000;
        mail["mail_time"] = 1767600000 + id;
        mail["is_read"] = id % 3 == 0 ? 1 : 0;
        if (id % 4 == 0) {
            Json::Value& attach = mail["mail_attach_list"];
            attach["coins"] = 500;
            attach["helppoint"] = 10;
            attach["mstones"] = 5;
            attach["pets"].append(158);
            attach["petlevel"].append(1);
            attach["petinfo"][0]["pet_id"] = "0";
            attach["petinfo"][0]["pet_conf_id"] = 158;
        } else {
            mail["mail_attach_list"] = Json::Value();
        }
        list[std::to_string(id)] = mail;
    }
    return list;
}

// A directory in memory for the document directory, when the system has one.
struct MemoryDirectory {
    std::string path;
    MemoryDirectory() {
        char name[] = "/dev/shm/mail-bench-XXXXXX";
        if (char* dir = mkdtemp(name)) path = std::string(dir) + "/";
    }
    ~MemoryDirectory() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// A player whose store holds `count` mails; the answers of an unchanged poll and of one new mail.
struct Store {
    engine::test::Rig rig;
    MemoryDirectory memory;
    std::string path;
    std::string bytes;
    Json::Value unchanged;
    Json::Value oneNew;

    Store(int count, bool inMemory = true) {
        if (inMemory && !memory.path.empty())
            engine::FileUtils::getInstance()->setWritablePath(memory.path);
        ZyPlayerData* player = ZyPlayerData::create();
        player->setRoleId(engine::String::create("1001"));
        ZyDataManager::sharedInstance()->setPlayerData(player);
        path = getDocumentPath() + "1001_normalMail";
        const Json::Value list = mailList(count);
        bytes = zycache::styledText(list);
        reset();
        unchanged["email_list"] = list;
        oneNew["email_list"] = list;
        oneNew["email_list"][std::to_string(count + 1)] =
            mailList(1, count + 1)[std::to_string(count + 1)];
    }
    void reset() { engine::FileUtils::writeFileAtomically(path, bytes); }
};

// JsonCpp reading the same file from a stream: the competent way to load it.
auto bareParse(const std::string& path) {
    return bench::side([path](long) {
        Json::CharReaderBuilder builder;
        Json::Value root;
        std::string errors;
        std::ifstream in(path, std::ios::binary);
        benchmark::DoNotOptimize(Json::parseFromStream(builder, in, &root, &errors));
    });
}

void BM_UnchangedPoll(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)));
    ZyMailHelper* mail = ZyMailHelper::sharedInstance();
    bench::runPaired(state, "unchanged poll, " + std::to_string(state.range(0)) + " mails",
                     bench::side([&](long) {
                         engine::AutoreleasePool pool;
                         int a, b, unread;
                         mail->addMailData(store.unchanged, a, b, unread, nullptr);
                         benchmark::DoNotOptimize(unread);
                     }),
                     bareParse(store.path));
}
BENCHMARK(BM_UnchangedPoll)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Recount(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)));
    ZyMailHelper* mail = ZyMailHelper::sharedInstance();
    bench::runPaired(
        state, "recount, " + std::to_string(state.range(0)) + " mails",
        bench::side([&](long) { benchmark::DoNotOptimize(mail->initNewMailCounts()); }),
        bareParse(store.path));
}
BENCHMARK(BM_Recount)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void rewritingMerge(benchmark::State& state, bool inMemory) {
    Store store(static_cast<int>(state.range(0)), inMemory);
    ZyMailHelper* mail = ZyMailHelper::sharedInstance();
    bench::runPaired(state,
                     std::string(inMemory ? "rewriting merge, " : "on disk: rewriting merge, ") +
                         std::to_string(state.range(0)) + " mails",
                     bench::side([&](long) { store.reset(); },
                                 [&](long) {
                                     int a, b, unread;
                                     mail->addMailData(store.oneNew, a, b, unread, nullptr);
                                     benchmark::DoNotOptimize(unread);
                                 }),
                     bareParse(store.path));
}
void BM_RewritingMerge(benchmark::State& state) { rewritingMerge(state, true); }
BENCHMARK(BM_RewritingMerge)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
void BM_RewritingMergeOnDisk(benchmark::State& state) { rewritingMerge(state, false); }
BENCHMARK(BM_RewritingMergeOnDisk)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const bench::PairTiming& t : bench::pairTimings()) {
        const double ratio = t.oursSeconds / t.referenceSeconds;
        std::printf("%s: ours %s, bare parse %s, ours / parse = %.2fx", t.name.c_str(),
                    bench::timeText(t.oursSeconds).c_str(),
                    bench::timeText(t.referenceSeconds).c_str(), ratio);
        if (t.name.rfind("on disk", 0) == 0) {
            std::printf(" (no budget: the disk's flush)\n");
            continue;
        }
        const double budget = t.name.rfind("rewriting", 0) == 0 ? 2.5 : 1.2;
        std::printf(" (budget %.1fx)%s\n", budget, ratio <= budget ? "" : "  OVER BUDGET");
    }
    return 0;
}
