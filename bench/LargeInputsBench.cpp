// Large outside inputs whose cost must grow linearly with their size: each runs at two sizes ten
// times apart, and the rate per item (or byte) stays level between them where a quadratic path
// would fall tenfold.
#include <benchmark/benchmark.h>
#include <json/value.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/ZyXml.h"
#include "Story/ZyAdvActionWnd.h"
#include "Story/ZyStoryScript.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Values.h"
#include "engine/layout/LayoutReader.h"
#include "engine/test/Rig.h"
#include "engine/test/ScriptedTransport.h"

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

// A layout of `nodes` nodes under one root, each with three animated properties.
void LayoutWithAnimatedProperties(benchmark::State& state) {
    engine::test::Rig rig;
    std::string file = R"({"layout": 1, "root": {"class": "Node", "children": [)";
    for (int i = 0; i < state.range(0); ++i) {
        file += std::string(i ? "," : "") + R"({"class": "Node", "props": [
            ["position", "position", {"x": 1, "y": 2}, {"animated": true}],
            ["rotation", "degrees", 5, {"animated": true}],
            ["scale", "scale", {"x": 1, "y": 1}, {"animated": true}]]})";
    }
    file += "]}}";
    rig.addFile("big.ccbi", file);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::LayoutReader::create()->read("big.ccbi"));
        rig.stepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LayoutWithAnimatedProperties)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A label of `size` KB of text whose layout entry sets `size` label properties.
void LabelWithManyProperties(benchmark::State& state) {
    engine::test::Rig rig;
    std::string text;
    for (int i = 0; i < state.range(0) * 1024 / 8; ++i) text += "word ab ";
    std::string file =
        R"({"layout": 1, "root": {"class": "Label", "props": [["string", "text", ")" + text +
        R"("], ["dimensions", "size", {"w": 300, "h": 0}])";
    for (int i = 0; i < state.range(0); ++i)
        file += R"(, ["fontSize", "float", )" + std::to_string(10 + i % 2) + "]";
    file += "]}}";
    rig.addFile("label.ccbi", file);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::LayoutReader::create()->read("label.ccbi"));
        rig.stepFrames(1);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(LabelWithManyProperties)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// An activity of `count` battles and a progress record passing `count` of them.
void ActivityProgress(benchmark::State& state) {
    engine::test::Rig rig;
    Json::Value activity;
    activity["map_id"] = 900;
    activity["map_type"] = 2;
    Json::Value record;
    record["map_id"] = 900;
    for (int i = 0; i < state.range(0); ++i) {
        Json::Value battle;
        battle["dung_battle_id"] = i;
        activity["dungeon"].append(battle);
        record["battle_id"].append(2 * i);
    }
    engine::RefPtr<ZyActivityData> data(ZyActivityData::create());
    data->loadData(activity);
    engine::RefPtr<engine::Array> progress(engine::Array::create());
    ZyActivityProgressData* passed = ZyActivityProgressData::create();
    passed->loadData(record);
    progress->addObject(passed);
    for (auto _ : state) data->setActivityProgress(progress);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ActivityProgress)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Removing every key of a `count`-key dictionary in insertion order, as dropping a sheet does.
void DictionaryRemoveEveryKey(benchmark::State& state) {
    engine::test::Rig rig;
    std::vector<std::string> keys;
    for (int i = 0; i < state.range(0); ++i) keys.push_back("frame_" + std::to_string(i) + ".png");
    for (auto _ : state) {
        state.PauseTiming();
        engine::RefPtr<engine::Dictionary> d(engine::Dictionary::create());
        for (const std::string& key : keys) d->setObject(engine::Integer::create(1), key);
        rig.stepFrames(1);
        state.ResumeTiming();
        for (const std::string& key : keys) d->removeObjectForKey(key);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DictionaryRemoveEveryKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A talk text of `count` markups between words, as a story script may carry in one message.
void TalkTextMarkup(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(0); ++i) text += i % 2 ? "ab[rolename]" : "cd[word/x]";
    for (auto _ : state) benchmark::DoNotOptimize(ZyAdvTalkWnd::ShowMarkup(text, "Ann"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TalkTextMarkup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A card of the bag: a pet (configuration id up to 10000) or an equipment card.
Json::Value card(const std::string& id, int confId) {
    Json::Value c;
    c["pet_id"] = id;
    c["pet_conf_id"] = confId;
    c["pet_level"] = 1;
    return c;
}

// A player whose bag holds `cards` cards: a third of them pets, each wearing two of the
// equipment cards that make up the rest.
void PlayerBagWithEquipment(benchmark::State& state) {
    engine::test::Rig rig;
    const int pets = static_cast<int>(state.range(0)) / 3;
    Json::Value answer;
    Json::Value& role = answer["user_role_info"];
    role["role_id"] = "1001";
    role["role_freshman_step"] = 9999;
    for (int i = 0; i < pets; ++i) {
        Json::Value pet = card("p" + std::to_string(i), 1 + i % 500);
        for (int slot = 0; slot < 2; ++slot) {
            Json::Value worn;
            worn["index"] = slot;
            worn["equip_id"] = "e" + std::to_string(2 * i + slot);
            pet["equip_info"].append(worn);
        }
        role["bag_info"].append(pet);
    }
    for (int e = 0; e < 2 * pets; ++e)
        role["bag_info"].append(card("e" + std::to_string(e), 10001 + e % 100));
    for (auto _ : state) {
        ZyPlayerData* player = ZyPlayerData::create();
        benchmark::DoNotOptimize(player->loadData(answer));
        rig.stepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlayerBagWithEquipment)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The data manager on the scripted transport with a player logged in, answering the last
// request sent.
struct LoggedIn {
    engine::test::Rig rig;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    LoggedIn() {
        data->requestPlayerData();
        reply(R"({"result": true, "user_role_info": {"role_id": "1001",
                  "role_freshman_step": 9999}})");
    }
    void reply(const std::string& body) {
        rig.http()->reply(rig.http()->jobCount() - 1, 200, body);
        rig.stepFrames(2);
    }
    // The bag emptied, untimed, so that each round adds to the same bag.
    void emptyBag(benchmark::State& state) {
        state.PauseTiming();
        data->getPlayerData()->getPetsBag()->removeAllObjects();
        state.ResumeTiming();
    }
};

std::string cardList(int count) {
    Json::Value cards(Json::arrayValue);
    for (int i = 0; i < count; ++i) cards.append(card("r" + std::to_string(i), 2 + i % 700));
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, cards);
}

// An online reward of `count` pets, each joining the bag.
void OnlineRewardOfManyPets(benchmark::State& state) {
    LoggedIn road;
    const std::string body =
        R"({"result": true, "RewardPet": )" + cardList(static_cast<int>(state.range(0))) + "}";
    for (auto _ : state) {
        road.emptyBag(state);
        road.data->requestOnlineRewards(1);
        road.reply(body);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OnlineRewardOfManyPets)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A material purchase whose answer gives `count` cards, each joining the bag.
struct Buyer : engine::Object {
    void bought(engine::Object*) {}
};

void MaterialPurchaseOfManyCards(benchmark::State& state) {
    LoggedIn road;
    engine::RefPtr<Buyer> buyer(engine::finishCreate(new Buyer(), true));
    const std::string body =
        R"({"result": true, "allpets": )" + cardList(static_cast<int>(state.range(0))) + "}";
    for (auto _ : state) {
        road.emptyBag(state);
        road.data->setHttpRequetEventCallBack(
            buyer, engine::selector<engine::ObjectSelector>(&Buyer::bought),
            ZyDataManager::kEventBuyMaterial);
        road.data->requestBuyMaterialStore(1, 1);
        road.reply(body);
    }
    road.data->forgetTarget(buyer);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MaterialPurchaseOfManyCards)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A magic-stone product list of `count` products, named in an order their indexes do not keep.
void StoneProductList(benchmark::State& state) {
    LoggedIn road;
    Json::Value answer;
    answer["result"] = true;
    for (int i = 0; i < state.range(0); ++i)
        answer["platform"][std::to_string((i * 7919) % 100000)]["price"] = 6 + i % 10;
    Json::StreamWriterBuilder writer;
    const std::string body = Json::writeString(writer, answer);
    for (auto _ : state) {
        road.data->requestGetStoneListType();
        road.reply(body);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StoneProductList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A story script of `count` steps, each naming one of the effect table's `count` effects.
void StoryScriptNamingManyEffects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string table = "<Table>";
    for (int i = 0; i < count; ++i)
        table += "<Effect Name=\"e" + std::to_string(i) +
                 "\"><Move OriPos=\"0,0\" DesPos=\"1,1\" Time=\"5\"/></Effect>";
    table += "</Table>";
    xmlDocPtr doc = ZyXml::readDocument(table, "adveffect.xml");
    std::string script = "<Scene>";
    for (int i = 0; i < count; ++i) {
        if (i % 1000 == 0) script += std::string(i ? "</Action>" : "") + "<Action>";
        script +=
            "<TalkWnd ImgID=\"1\" Msg=\"hi\" Effect=\"e" + std::to_string((i * 7) % count) + "\"/>";
    }
    script += "</Action></Scene>";
    for (auto _ : state) {
        ZyStoryScene scene;
        benchmark::DoNotOptimize(
            ZyStoryScript::ParseScript(script, ZyXml::rootElement(doc), scene));
    }
    xmlFreeDoc(doc);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StoryScriptNamingManyEffects)->Arg(800)->Arg(8000)->Unit(benchmark::kMillisecond);

// Prints, for each benchmark, the cost per unit of size at the larger size over that at the
// smaller: about 1 for a linear path, about the size ratio (10) for a quadratic one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const double size = std::stod(run.run_name.args);
            m_costs[run.run_name.function_name].push_back(run.GetAdjustedCPUTime() / size);
        }
    }
    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        for (const auto& [name, costs] : m_costs) {
            if (costs.size() < 2) continue;
            std::printf("%s: cost per unit at 10x the size is %.2fx that at 1x\n", name.c_str(),
                        costs.back() / costs.front());
        }
    }

private:
    std::map<std::string, std::vector<double>> m_costs;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
