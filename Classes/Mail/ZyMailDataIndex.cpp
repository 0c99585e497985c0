// The mail record and its attachment.
#include "Mail/ZyMailDataIndex.h"

#include <sstream>

#include "Global/Data/ZyCardData.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/SafeFormat.h"

namespace {
int intOf(std::stringstream& ss, const Json::Value& json, const char* key) {
    // The caller's stream is passed on through every conversion, so one record needs only one
    // stream.
    return convertValueToInt(ss, jsonMember(json, key));
}

std::string textOf(std::stringstream& ss, const Json::Value& json, const char* key) {
    engine::String* text = convertValueToStr(ss, jsonMember(json, key));
    return text ? text->getString() : std::string();
}

// The card record of attached card `i` with id `id`: by position or by the id in decimal.
const Json::Value& cardRecord(const Json::Value& info, unsigned i, int id) {
    // For the id 57 at position 2, an array gives its element 2 and an object gives its member
    // "57".
    if (info.isArray()) return jsonElement(info, i);
    const std::string name = ZySafeFormat("%d", id);
    const Json::Value* found = info.find(name.data(), name.data() + name.size());
    // Both results are references that outlive the call: one into info, the other to JsonCpp's
    // shared null value, which loadData then skips as no object.
    return found ? *found : Json::Value::nullSingleton();
}
}  // namespace

// The attachment

ZyMailAttach* ZyMailAttach::create() { return engine::finishCreate(new ZyMailAttach(), true); }

bool ZyMailAttach::loadData(const Json::Value& json) {
    std::stringstream ss;
    m_coins = intOf(ss, json, "coins");
    m_helpPoint = intOf(ss, json, "helppoint");
    m_mstones = intOf(ss, json, "mstones");
    // Emptied first, so loading the same attachment twice does not double its cards.
    m_cards->removeAllObjects();
    const Json::Value& pets = jsonMember(json, "pets");
    const Json::Value& levels = jsonMember(json, "petlevel");
    const Json::Value& info = jsonMember(json, "petinfo");
    // A missing "pets" is null and has size 0, so it simply yields no cards. Other kinds stop here
    // with the three amounts already set, because JsonCpp allows indexing by number only on arrays
    // and null.
    if (!(pets.isArray() || pets.isNull()) || !(info.isArray() || info.isObject())) return true;
    for (unsigned i = 0; i < pets.size(); ++i) {
        const Json::Value& record = cardRecord(info, i, convertValueToInt(ss, pets[i]));
        // Anything but a card object makes no card.
        if (!record.isObject() || record.empty()) continue;
        ZyCardData* card = ZyCardData::createWithJson(record);
        // The level keeps the position of the entry in "pets" even when earlier entries were
        // skipped. With pets [12, 34], levels [3, 5] and a record for 34 alone, the single card
        // gets level 5.
        const int level = convertValueToInt(ss, jsonElement(levels, i));
        card->setPetLevel(level < 1 ? 1 : level);
        m_cards->addObject(card);
    }
    return true;
}

bool ZyMailAttach::saveData(Json::Value& /*json*/) const { return true; }

// The mail

ZyMailDataIndex* ZyMailDataIndex::create() {
    return engine::finishCreate(new ZyMailDataIndex(), true);
}

// The read-before value is not among these fields: it stays -1 until setReadBefore is called.
bool ZyMailDataIndex::loadData(const Json::Value& json) {
    std::stringstream ss;
    m_id = intOf(ss, json, "mail_id");
    m_content = textOf(ss, json, "mail_content");
    m_title = textOf(ss, json, "mail_title");
    m_read = intOf(ss, json, "is_read") == 1;
    m_type = textOf(ss, json, "mail_type");
    m_sender = intOf(ss, json, "mail_sender");
    m_time = intOf(ss, json, "mail_time");
    // A new attachment each time, so a record that is loaded again without a list does not keep
    // the old one.
    m_attach = ZyMailAttach::create();
    const Json::Value& attach = jsonMember(json, "mail_attach_list");
    if (!attach.isNull()) m_attach->loadData(attach);
    return true;
}

bool ZyMailDataIndex::saveData(Json::Value& /*json*/) const { return true; }
