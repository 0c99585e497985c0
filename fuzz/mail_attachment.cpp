// Fuzzes a mail's attachment record ("mail_attach_list") and the mail object around it: any JSON
// loads without a fault, gives no more cards than "pets" names, and no card below level 1.
// Seeds: fuzz/corpus/mail_attachment
#include <json/value.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Mail/ZyMailDataIndex.h"
#include "engine/base/AutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::test::Rig& rig = fuzzRig();
    engine::AutoreleasePool pool;
    Json::Value json;
    parseJsonText(std::string(reinterpret_cast<const char*>(data), size), json);

    ZyMailAttach* attach = ZyMailAttach::create();
    attach->loadData(json);
    const Json::Value& pets = jsonMember(json, "pets");
    if (attach->getCards()->count() > (pets.isArray() ? pets.size() : 0u)) abort();
    for (engine::Object* o : *attach->getCards())
        if (static_cast<ZyCardData*>(o)->getPetLevel() < 1) abort();

    Json::Value mailObject(Json::objectValue);
    mailObject["mail_id"] = 1;
    mailObject["mail_attach_list"] = json;
    ZyMailDataIndex* mail = ZyMailDataIndex::create();
    mail->loadData(mailObject);
    mail->loadData(json);
    rig.stepFrames(1);
    return 0;
}
