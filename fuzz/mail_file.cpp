// Fuzzes the local mail file: the bytes are the role's file. The store recounts, lists and marks
// it without a fault, never counts more unread mails than it lists unread, lowers the count by
// one for each mail it marks read, and merges the file's own list back without a rewrite.
// Seeds: fuzz/corpus/mail_file
#include <json/value.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFile.h"
#include "Mail/ZyMailDataIndex.h"
#include "Mail/ZyMailHelper.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::test::Rig& rig = fuzzRig();
    engine::AutoreleasePool pool;
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    if (!manager->getPlayerData()) {
        ZyPlayerData* player = ZyPlayerData::create();
        player->setRoleId(engine::String::create("1001"));
        manager->setPlayerData(player);
    }
    const std::string path = getDocumentPath() + "1001_normalMail";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::FileUtils::writeFileAtomically(path, bytes);

    ZyMailHelper* mail = ZyMailHelper::sharedInstance();
    const int unread = mail->initNewMailCounts();
    engine::Array* mails = mail->getMailData();
    int listedUnread = 0;
    for (engine::Object* o : *mails)
        if (!static_cast<ZyMailDataIndex*>(o)->isRead()) ++listedUnread;
    if (unread < 0 || unread > listedUnread) abort();
    if (mails->count() > 0) {
        const int id = mails->objectAtIndexAs<ZyMailDataIndex>(0)->getMailId();
        const bool marked = mail->updataMailReaded(id);
        if (mail->initNewMailCounts() != unread - (marked ? 1 : 0)) abort();
    }

    // The file's own list, merged back, leaves the file as it is.
    std::string before;
    engine::FileUtils::getInstance()->getFileData(path, before);
    Json::Value answer(Json::objectValue);
    Json::Value list;
    if (readJsonFile(path, list)) {
        answer["email_list"] = list;
        int a, b, c;
        mail->addMailData(answer, a, b, c, nullptr);
        std::string after;
        engine::FileUtils::getInstance()->getFileData(path, after);
        if (list.isObject() && after != before) abort();
    }
    rig.stepFrames(1);
    return 0;
}
