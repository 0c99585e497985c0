// The login identity from the channel and account logins.
#include "Global/Data/ZyUserInfoData.h"

#include "Global/Data/ZyRecordFields.h"

namespace {
// Every login replaces the identity: a key the answer lacks reads as an empty text, never as the
// previous account's value.
void readStr(std::stringstream& ss, const Json::Value& json, const char* key,
             engine::RefPtr<engine::String>& field) {
    field = convertValueToStr(ss, jsonMember(json, key));
}
}  // namespace

ZyUserInfoData* ZyUserInfoData::create() {
    return engine::finishCreate(new ZyUserInfoData(), true);
}

bool ZyUserInfoData::loadData(const Json::Value& json) {
    std::stringstream ss;
    readStr(ss, json, "version", m_serviceVersion);
    // Only the version sits at the top level; the identity is nested here. The password digest is
    // not part of the answer and is left untouched.
    const Json::Value& info = jsonMember(json, "user_info");
    readStr(ss, info, "user_id", m_userId);
    readStr(ss, info, "user_eid", m_userEId);
    readStr(ss, info, "user_pid", m_userPid);
    readStr(ss, info, "user_email", m_email);
    readStr(ss, info, "cellphone", m_cellphone);
    readStr(ss, info, "weixin", m_weixin);
    readStr(ss, info, "qq", m_qq);
    const Json::Value& extension = jsonMember(info, "user_extension");
    // By now the user fields above are already replaced. A "user_relation" that comes without
    // "user_extension" is not read, so the tokens stay too.
    if (extension.isNull()) return true;
    readStr(ss, extension, "id", m_extensionId);
    readStr(ss, extension, "name", m_extensionName);
    // A sibling of "user_extension", not a child. Once the extension is present, tokens missing
    // here are replaced with empty texts.
    const Json::Value& relation = jsonMember(info, "user_relation");
    readStr(ss, relation, "access_token", m_accessToken);
    readStr(ss, relation, "refresh_token", m_refreshToken);
    return true;
}

void ZyUserInfoData::reSetQiHuToken(engine::String* accessToken, engine::String* refreshToken) {
    // Copies the text into a new string, so the record does not share the caller's object. Passing
    // null clears the token.
    m_accessToken = accessToken ? engine::String::create(accessToken->getString()) : nullptr;
    m_refreshToken = refreshToken ? engine::String::create(refreshToken->getString()) : nullptr;
}

bool ZyUserInfoData::isCoreGamer() const {
    auto set = [](const engine::RefPtr<engine::String>& s) { return s && s->length() > 0; };
    // "200000" and "0" count as not set, so a cellphone of "200000" gives false even with both
    // other contacts filled in. Each set() must stay before its comparison, because the field can
    // be null and the short circuit keeps getString() from being called on it.
    return set(m_cellphone) && m_cellphone->getString() != "200000" && set(m_weixin) &&
           m_weixin->getString() != "0" && set(m_qq) && m_qq->getString() != "0";
}
