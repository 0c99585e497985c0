// The sign-in calendar and the online-reward list read from answers far longer than a month: each
// at two sizes ten times apart, beside a reference that makes the same records from the same
// answer and orders them with std::stable_sort on a plain vector before handing them over, run
// in turn in the same loop. The run ends with the ratios; an n-squared order shows as a ratio
// that grows tenfold with the size.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Activity/ZyActivitySignInData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/JsonReaders.h"
#include "Paired.h"
#include "engine/base/Array.h"
#include "engine/test/Rig.h"

namespace {

// `days` days, each of a kind in turn.
Json::Value calendarAnswer(int days) {
    static const char* const kKinds[] = {"Coins", "M_Stone", "HelpPointer"};
    Json::Value answer;
    answer["count"] = 3;
    Json::Value& conf = answer["SignInConf"];
    for (int d = days; d >= 1; --d) {
        Json::Value& day = conf[std::to_string(d)];
        day["Reward_Type"] = kKinds[d % 3];
        day["Num"] = d;
    }
    return answer;
}

Json::Value rewardsAnswer(int rewards) {
    Json::Value list;
    for (int k = rewards; k >= 1; --k) {
        Json::Value& reward = list[std::to_string(k)];
        reward["wait_second"] = 60;
        Json::Value item;
        item["Reward_Type"] = "Coins";
        item["Num"] = k;
        reward["rewards"].append(item);
    }
    return list;
}

// The reference: records from the same members, ordered by key on a vector, cut to the month.
void referenceCalendar(const Json::Value& answer, unsigned monthDays) {
    std::stringstream ss;
    std::vector<std::pair<int, ZyActivitySignInData*>> days;
    const Json::Value& conf = answer["SignInConf"];
    for (auto it = conf.begin(); it != conf.end(); ++it) {
        ZyActivitySignInData* day = ZyActivitySignInData::create();
        const int key = convertToInt(ss, it.name());
        day->loadConfig(key, *it);
        days.emplace_back(key, day);
    }
    std::stable_sort(days.begin(), days.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    engine::Array* list = engine::Array::create();
    for (unsigned i = 0; i < days.size() && i < monthDays; ++i) list->addObject(days[i].second);
    benchmark::DoNotOptimize(list->count());
}

void referenceRewards(const Json::Value& rewards) {
    std::stringstream ss;
    std::vector<std::pair<int, ZyOnlineRewardData*>> list;
    for (auto it = rewards.begin(); it != rewards.end(); ++it) {
        ZyOnlineRewardData* step = ZyOnlineRewardData::create();
        step->setKey(convertToInt(ss, it.name()));
        for (const Json::Value& item : (*it)["rewards"]) {
            ZyActivitySignInData* reward = ZyActivitySignInData::create();
            reward->loadConfig(step->getKey(), item);
            step->getRewards()->addObject(reward);
        }
        step->setWaitTime((*it)["wait_second"].asInt());
        list.emplace_back(step->getKey(), step);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    engine::Array* out = engine::Array::create();
    int total = 0;
    for (auto& entry : list) {
        total += entry.second->getWaitTime();
        entry.second->setWaitTotalTime(total);
        out->addObject(entry.second);
    }
    benchmark::DoNotOptimize(out->count());
}

void Calendar(benchmark::State& state) {
    engine::test::Rig rig;  // 2026-01-05: 31 days
    const Json::Value answer = calendarAnswer(static_cast<int>(state.range(0)));
    bench::runPaired(state, "calendar of " + std::to_string(state.range(0)) + " days",
                     bench::side([&](long) {
                         ZyActivitySignInDataList* calendar = ZyActivitySignInDataList::create();
                         calendar->loadData(answer);
                         benchmark::DoNotOptimize(calendar->getSignIndataList()->count());
                         rig.stepFrames(1);
                     }),
                     bench::side([&](long) {
                         referenceCalendar(answer, 31);
                         rig.stepFrames(1);
                     }));
}
BENCHMARK(Calendar)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void OnlineRewards(benchmark::State& state) {
    engine::test::Rig rig;
    const Json::Value rewards = rewardsAnswer(static_cast<int>(state.range(0)));
    ZyDataManager* data = ZyDataManager::sharedInstance();
    bench::runPaired(state, "online rewards of " + std::to_string(state.range(0)),
                     bench::side([&](long) {
                         data->loadOnlineRewards(rewards);
                         benchmark::DoNotOptimize(data->getOnlineRewardList()->count());
                         rig.stepFrames(1);
                     }),
                     bench::side([&](long) {
                         referenceRewards(rewards);
                         rig.stepFrames(1);
                     }));
}
BENCHMARK(OnlineRewards)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::printPairs();
    return 0;
}
