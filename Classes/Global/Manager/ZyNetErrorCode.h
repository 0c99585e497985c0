// The game server's answer envelope, and the record that hands a whole answer to a callback.
#pragma once

#include <json/value.h>

#include "engine/base/Object.h"
#include "engine/base/Values.h"

// "error_code" (a number or numeric text, 0 when absent), "msg" (only a JSON text) and "result"
// (read only when the answer is an object; false otherwise).
class ZyNetErrorCode : public engine::Object {
public:
    static ZyNetErrorCode* create();
    virtual bool loadData(const Json::Value& answer);
    // Writes nothing.
    virtual bool saveData(Json::Value& json) const;

    int getErrorCode() const { return m_errorCode; }
    engine::String* getMessage() const { return m_message; }
    bool getResult() const { return m_result; }

private:
    int m_errorCode = 0;
    engine::RefPtr<engine::String> m_message;
    bool m_result = false;
};

// One parsed answer, for a callback that reads it itself.
class ZyJsonResponse : public engine::Object {
public:
    static ZyJsonResponse* create(const Json::Value& value = Json::Value());
    const Json::Value& getValue() const { return m_value; }
    void setValue(const Json::Value& value) { m_value = value; }

private:
    Json::Value m_value;
};
