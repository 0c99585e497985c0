// The game server's answer envelope, and the record that hands a whole answer to a callback.
#include "Global/Manager/ZyNetErrorCode.h"

#include <sstream>

#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"

ZyNetErrorCode* ZyNetErrorCode::create() {
    return engine::finishCreate(new ZyNetErrorCode(), true);
}

bool ZyNetErrorCode::loadData(const Json::Value& answer) {
    std::stringstream ss;
    m_errorCode = convertValueToInt(ss, jsonMember(answer, "error_code"));
    const Json::Value& message = jsonMember(answer, "msg");
    m_message = message.isString() ? engine::String::create(message.asString()) : nullptr;
    const Json::Value& result = jsonMember(answer, "result");
    // JsonCpp's boolean reading of any scalar; arrays and objects count as false.
    m_result = answer.isObject() && (result.isBool()      ? result.asBool()
                                     : result.isNumeric() ? result.asDouble() != 0
                                     : result.isString()  ? !result.asString().empty()
                                                          : false);
    return true;
}

bool ZyNetErrorCode::saveData(Json::Value&) const { return true; }

ZyJsonResponse* ZyJsonResponse::create(const Json::Value& value) {
    ZyJsonResponse* response = new ZyJsonResponse();
    response->m_value = value;
    return engine::finishCreate(response, true);
}
