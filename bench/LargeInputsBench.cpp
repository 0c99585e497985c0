// Large outside inputs whose cost must grow linearly with their size: each runs at two sizes, and
// the rate per item (or byte) stays level between them.
#include <benchmark/benchmark.h>
#include <json/value.h>

#include <string>

#include "Global/Data/ZyRewardData.h"
#include "engine/test/Rig.h"

namespace {

// A gift-code reward granting `ids` cards of two ids whose entries hold 20 KB each.
Json::Value rewardAnswer(int ids) {
    Json::Value rewards;
    Json::Value evolve(Json::arrayValue);
    for (int i = 0; i < 4000; ++i) evolve.append(i);
    for (const char* id : {"7", "8"}) {
        rewards["pet_info"][id]["pet_conf_id"] = std::stoi(id);
        rewards["pet_info"][id]["pet_name"] = std::string(4000, 'n');
        rewards["pet_info"][id]["evolve_list"] = evolve;
    }
    for (int i = 0; i < ids; ++i) {
        rewards["pet"].append(7 + i % 2);
        rewards["petlevel"].append(i % 50);
    }
    return rewards;
}

void RewardAnswerWithRepeatedIds(benchmark::State& state) {
    engine::test::Rig rig;
    const Json::Value rewards = rewardAnswer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ZyCDKeyRewardData* reward = ZyCDKeyRewardData::create();
        reward->loadData(rewards);
        benchmark::DoNotOptimize(reward->getCards()->count());
        rig.stepFrames(1);  // drains the autoreleased records
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RewardAnswerWithRepeatedIds)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
