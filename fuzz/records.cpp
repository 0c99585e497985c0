// Fuzzes the records built from server answers: the first byte picks a record, the rest is the
// answer's JSON. Any answer loads, and a card writes out and copies, without a fault. (A card's
// writer is no round trip: it leaves out the plus values and whether the card is a monster.)
// Seeds: tests/data/Global/Data
#include <json/value.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Utils/JsonFile.h"
#include "engine/base/Array.h"

namespace {
void card(const Json::Value& json) {
    ZyCardData* first = ZyCardData::createWithJson(json);
    Json::Value saved;
    first->saveData(saved);
    ZyCardData* copy = first->clone();
    if (copy->getPetHP() != first->getPetHP() || copy->getPetName() != first->getPetName()) abort();
}

void activity(const Json::Value& json) {
    ZyActivityData* records[] = {ZyActivityData::create(), ZyActivityTimeData::create(),
                                 ZyActivityListData::create(), ZyActivityJumpData::create()};
    engine::Array* progress = engine::Array::create();
    for (const Json::Value& entry : json.isArray() ? json : Json::Value(Json::arrayValue)) {
        ZyActivityProgressData* p = ZyActivityProgressData::create();
        p->loadData(entry);
        progress->addObject(p);
    }
    for (ZyActivityData* record : records) {
        record->loadData(json);
        record->setActivityProgress(progress);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    engine::test::Rig& rig = fuzzRig();
    Json::Value json;
    parseJsonText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), json);
    switch (data[0] % 8) {
    case 0: card(json); break;
    case 1: ZyCDKeyRewardData::create()->loadData(json); break;
    case 2: ZyMaterialData::create()->loadData(json); break;
    case 3: activity(json); break;
    case 4: ZyUserInfoData::create()->loadData(json); break;
    case 5: ZyFriendData::create()->loadData(json); break;
    case 6: ZyBattleSuccessData::create()->loadData(json); break;
    default:
        ZyBattleReward::create()->loadData(json);
        ZyReinforceSuccessData::create()->loadData(json);
        break;
    }
    rig.stepFrames(1);
    return 0;
}
