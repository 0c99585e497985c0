// The one data manager (stand-in).
#include "Global/Manager/ZyDataManager.h"

namespace {
ZyDataManager* sm_sharedDataManager = nullptr;
}

ZyDataManager* ZyDataManager::sharedInstance() {
    if (!sm_sharedDataManager) {
        sm_sharedDataManager = new ZyDataManager();
        engine::registerPurge(&ZyDataManager::purgeInstance);
    }
    return sm_sharedDataManager;
}

void ZyDataManager::purgeInstance() {
    if (sm_sharedDataManager) sm_sharedDataManager->release();
    sm_sharedDataManager = nullptr;
}
