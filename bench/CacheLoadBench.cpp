// Loading the handbook cache (2,000 pets and their skills) beside JsonCpp's bare parse of the same
// two files, by turns; the run ends with the ratio of the two, which should stay at 1.2 or below.
// The catalogue the handbook screens build on first use is measured apart, and so is a bought
// card's ownership mark beside a bare rewrite of the file.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Global/Utils/CommonFunctions.h"
#include "Paired.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {

const int kPets = 2000;
const int kSkills = 1200;

std::string handBookText() {
    Json::Value root;
    root["version"] = 42;
    Json::Value& table = root["pet_conf"] = Json::Value(Json::arrayValue);
    for (int i = 1; i <= kPets; ++i) {
        Json::Value pet;
        int id = i <= 1800 ? i : 10000 + i;
        pet["pet_conf_id"] = id;
        pet["pet_name"] = "Pet number " + std::to_string(i);
        pet["pet_looks"] = i;
        pet["pet_profer"] = 10 + i % 5 + (i % 3) * 10;
        pet["pet_type"] = i % 10;
        pet["pet_hp"] = 100 + i % 50;
        pet["pet_hp_max"] = 1500 + i % 700;
        pet["pet_attack"] = 50 + i % 30;
        pet["pet_attack_max"] = 700 + i % 400;
        pet["pet_return"] = 10 + i % 20;
        pet["pet_return_max"] = 150 + i % 90;
        pet["pet_growth_type"] = 1 + i % 3;
        pet["pet_max_lev"] = 50 + i % 50;
        pet["pet_start_lev"] = 1 + i % 6;
        pet["pet_decline"] = 3 + i % 40;
        pet["pet_exp_index"] = 1 + i % 5;
        pet["pet_price"] = 100 * (i % 9);
        pet["pet_shorttags"] = "fire,attack";
        pet["is_own"] = i % 2 ? "1" : "0";
        pet["skill"] = 1 + i % kSkills;
        pet["l_skill"] = 1 + (i * 7) % kSkills;
        pet["evolve_list"].append(id);
        pet["evolve_list"].append(id + 1);
        table.append(pet);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, root);
}

std::string skillText() {
    Json::Value root;
    root["version"] = 42;
    Json::Value& table = root["skill_conf"] = Json::Value(Json::arrayValue);
    for (int i = 1; i <= kSkills; ++i) {
        Json::Value skill;
        skill["skill_id"] = i;
        skill["skill_name"] = "Skill " + std::to_string(i);
        skill["skill_level"] = 1;
        skill["skill_level_max"] = 5 + i % 5;
        skill["shorttags"] = "A skill";
        skill["skill_down_time"] = 8 + i % 7;
        skill["skill_type"] = 101 + i % 3;
        skill["effect"]["percent"] = 150 + i % 50;
        skill["effect"]["property"] = i % 5;
        table.append(skill);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, root);
}

struct Files {
    engine::test::Rig rig;
    std::string handBook = handBookText();
    std::string skills = skillText();
    Files() {
        engine::FileUtils::writeFileAtomically(getDocumentPath() + "petHandBook", handBook);
        engine::FileUtils::writeFileAtomically(getDocumentPath() + "petSkillConf", skills);
    }
};

// The cache's load against JsonCpp's own parse of a file stream for each of the two files, by
// turns. The purge of the loaded cache is outside the time, as the reference's release of its
// values is.
void BM_HandBookCacheLoadAgainstBareParse(benchmark::State& state) {
    Files files;
    Json::CharReaderBuilder builder;
    const std::string paths[] = {getDocumentPath() + "petHandBook",
                                 getDocumentPath() + "petSkillConf"};
    Json::Value roots[2];
    // What a load autoreleases goes in the round after, untimed.
    std::unique_ptr<engine::AutoreleasePool> pool;
    bench::runPaired(state, "handbook cache load against a bare parse",
                     bench::side(
                         [&](long) {
                             ZyPetHandBookHelper::purgeInstance();
                             pool.reset();
                             pool.reset(new engine::AutoreleasePool());
                         },
                         [](long) {
                             ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
                             helper->readPetHandBook();
                             benchmark::DoNotOptimize(helper->getPetHandBook(1));
                         }),
                     bench::side([&](long) { roots[0] = roots[1] = Json::Value(); },
                                 [&](long) {
                                     std::string errors;
                                     for (int i = 0; i < 2; ++i) {
                                         std::ifstream in(paths[i], std::ios::binary);
                                         benchmark::DoNotOptimize(Json::parseFromStream(
                                             builder, in, &roots[i], &errors));
                                     }
                                 }));
    ZyPetHandBookHelper::purgeInstance();
    pool.reset();
    state.counters["KiB"] =
        static_cast<double>(files.handBook.size() + files.skills.size()) / 1024.0;
}
BENCHMARK(BM_HandBookCacheLoadAgainstBareParse)->Unit(benchmark::kMillisecond);

// The handbook screens' first call: every entry's skills joined and a full-grown card made.
void BM_HandBookCatalogueFirstUse(benchmark::State& state) {
    Files files;
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
        helper->readPetHandBook();
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(helper->getALLPetDataSource()->count());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ZyPetHandBookHelper::purgeInstance();
    }
}
BENCHMARK(BM_HandBookCatalogueFirstUse)->UseManualTime()->Unit(benchmark::kMillisecond);

// A bought card marked owned in the 2,000-pet handbook (the file and the entry held), beside a
// bare read, parse, edit and styled write of the same file; each round flips the mark back.
void BM_HandBookOwnershipMarkAgainstBareRewrite(benchmark::State& state) {
    Files files;
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    helper->readPetHandBook();
    const std::string path = getDocumentPath() + "petHandBook";
    const std::string notOwn = "\"is_own\":\"0\"", own = "\"is_own\":\"1\"";
    Json::CharReaderBuilder reader;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    bench::runPaired(state, "handbook ownership mark against a bare rewrite",
                     bench::side([&](long round) {
                         const bool even = round % 2 == 0;
                         benchmark::DoNotOptimize(helper->updatePetHandBookData(
                             2, even ? notOwn : own, even ? own : notOwn));
                     }),
                     bench::side([&](long round) {
                         std::ifstream in(path, std::ios::binary);
                         Json::Value root;
                         std::string errors;
                         Json::parseFromStream(reader, in, &root, &errors);
                         for (Json::Value& entry : root["pet_conf"])
                             if (entry["pet_conf_id"].asInt() == 4)
                                 entry["is_own"] = round % 2 == 0 ? "1" : "0";
                         engine::FileUtils::writeFileAtomically(
                             path + "Bare", Json::writeString(writer, root) + "\n");
                     }));
    ZyPetHandBookHelper::purgeInstance();
}
BENCHMARK(BM_HandBookOwnershipMarkAgainstBareRewrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::printPairs();  // budget: 1.20x
    return 0;
}
