// The login identity from the channel and account logins.
#pragma once

#include <json/value.h>

#include "engine/base/Object.h"
#include "engine/base/Values.h"

// The password digest and the channel tokens live here in memory only: nothing logs or stores them.
class ZyUserInfoData : public engine::Object {
public:
    static ZyUserInfoData* create();

    // Reads "version" and "user_info"; without "user_extension" the extension fields and the
    // channel tokens keep their values.
    virtual bool loadData(const Json::Value& json);
    void reSetQiHuToken(engine::String* accessToken, engine::String* refreshToken);
    void setUserPwd(engine::String* digest) { m_pwd = digest; }
    // The core-gamer check's answer replaces the three contacts.
    void setCellphone(engine::String* cellphone) { m_cellphone = cellphone; }
    void setWeixin(engine::String* weixin) { m_weixin = weixin; }
    void setQQ(engine::String* qq) { m_qq = qq; }
    // A cellphone other than "200000", and weixin and qq other than "0", all set.
    bool isCoreGamer() const;

    engine::String* getServiceVersion() const { return m_serviceVersion; }
    engine::String* getUserId() const { return m_userId; }
    engine::String* getUserEId() const { return m_userEId; }
    engine::String* getUserPid() const { return m_userPid; }
    engine::String* getUserPwd() const { return m_pwd; }
    engine::String* getUserEmail() const { return m_email; }
    engine::String* getCellphone() const { return m_cellphone; }
    engine::String* getWeixin() const { return m_weixin; }
    engine::String* getQQ() const { return m_qq; }
    engine::String* getExtensionId() const { return m_extensionId; }
    engine::String* getExtensionName() const { return m_extensionName; }
    engine::String* getAccessToken() const { return m_accessToken; }
    engine::String* getRefreshToken() const { return m_refreshToken; }

private:
    engine::RefPtr<engine::String> m_serviceVersion;
    engine::RefPtr<engine::String> m_userId;
    engine::RefPtr<engine::String> m_userEId;
    engine::RefPtr<engine::String> m_userPid;
    engine::RefPtr<engine::String> m_pwd;
    engine::RefPtr<engine::String> m_email;
    engine::RefPtr<engine::String> m_cellphone;
    engine::RefPtr<engine::String> m_weixin;
    engine::RefPtr<engine::String> m_qq;
    engine::RefPtr<engine::String> m_extensionId;
    engine::RefPtr<engine::String> m_extensionName;
    engine::RefPtr<engine::String> m_accessToken;
    engine::RefPtr<engine::String> m_refreshToken;
};
