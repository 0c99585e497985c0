// The user's switches and the drag time, kept in memory and stored in "UserSetting".
#include "Global/Data/ZyUserSettingData.h"

#include "Global/Data/ZyDictionaryHelper.h"
#include "Global/Data/ZyUiPort.h"

ZyUserSettingData* ZyUserSettingData::create() {
    auto* data = new ZyUserSettingData();
    return engine::finishCreate(data, data->init());
}

bool ZyUserSettingData::init() {
    ZyUserSettingHelper* file = ZyUserSettingHelper::sharedInstance();
    m_baseMoveTime = 4.5f;
    m_bgmEnable = file->getBoolProperty(kUserSettingBgMusicKey, true);
    m_effectEnable = file->getBoolProperty(kUserSettingEffectKey, true);
    m_storyEnable = file->getBoolProperty(kUserSettingStoryKey, false);
    // Written back so that the file holds the shadow switch after the first start.
    bool shadow = file->getBoolProperty(kUserSettingLabelShadowKey, true);
    file->setBoolProperty(kUserSettingLabelShadowKey, shadow);
    ZyUiPort::current()->setLabelShadowEnabled(shadow);
    return true;
}

void ZyUserSettingData::setBGMEnable(bool on) {
    m_bgmEnable = on;
    ZyUserSettingHelper::sharedInstance()->setBoolProperty(kUserSettingBgMusicKey, on);
}

void ZyUserSettingData::setEffectEnable(bool on) {
    m_effectEnable = on;
    ZyUserSettingHelper::sharedInstance()->setBoolProperty(kUserSettingEffectKey, on);
}

void ZyUserSettingData::setStoryEnable(bool on) {
    m_storyEnable = on;
    ZyUserSettingHelper::sharedInstance()->setBoolProperty(kUserSettingStoryKey, on);
}
