// The broadcast notices.
#include "Entry/ZyNoticeData.h"

#include <sstream>

#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "engine/base/Values.h"

// Replaces the notice list with the texts of one answer; the old list goes first, so an answer
// without a "notices" array leaves it empty and still reports success.
bool ZyNoticeData::loadData(const Json::Value& answer) {
    m_notices.clear();
    std::stringstream ss;
    const Json::Value& notices = jsonMember(answer, "notices");
    if (notices.isArray()) {
        for (const Json::Value& notice : notices) {
            engine::String* text = convertValueToStr(ss, jsonMember(notice, "notice_detail"));
            // A null conversion still adds an empty string, which keeps one entry per array
            // element.
            m_notices.push_back(text ? text->getString() : std::string());
        }
    }
    return true;
}
