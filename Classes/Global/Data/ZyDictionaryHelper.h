// Length-prefixed key/value property files in the document directory, and their two users.
#pragma once

#include <string>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// A file of records "<key length> <key> <value length> <value> " with decimal lengths. Every call
// reads the file anew; every change writes the whole file to its temporary twin and renames the
// twin over it, so a cut write leaves the old file or the new one.
class ZyDictionaryHelper : public engine::Object {
public:
    virtual std::string getFilePath() const = 0;
    virtual std::string getTempFilePath() const = 0;
    // The document directory followed by `name`.
    virtual std::string getDocumentFilePath(const std::string& name) const;

    // True when stored; an existing key is rewritten in place, a new one appended.
    bool setProperty(const std::string& key, const std::string& value);
    // The value of the first record with `key`; empty when the file or the key is missing.
    std::string getProperty(const std::string& key) const;
    bool setBoolProperty(const std::string& key, bool flag);
    // `defaultValue` for a missing or empty value, false for "false", true for anything else.
    bool getBoolProperty(const std::string& key, bool defaultValue) const;
    bool isPropertyExist(const std::string& key) const;
    // Rewrites every record with `key`; false when none matched (the file is then left alone).
    bool updataProperty(const std::string& key, const std::string& value);
    // Deletes the file and its temporary twin.
    void removeFile();

protected:
    // Moves the written twin over the file; the one step a write can be cut before.
    virtual bool commitTempFile();

private:
    bool writeThroughTemp(const std::string& bytes);
};

class ZyUserInfoHelper : public ZyDictionaryHelper, public ZySingleton<ZyUserInfoHelper> {
public:
    std::string getFilePath() const override;
    std::string getTempFilePath() const override;
    // The stored "UserId" ("" when absent), autoreleased.
    engine::String* getUserId() const;
};

class ZyUserSettingHelper : public ZyDictionaryHelper, public ZySingleton<ZyUserSettingHelper> {
public:
    std::string getFilePath() const override;
    std::string getTempFilePath() const override;
};

extern const char* const kUserInfoUserIdKey;
extern const char* const kUserInfoUserEIdKey;
extern const char* const kUserInfoServiceVersionKey;
extern const char* const kUserInfoTutorialStepKey;
extern const char* const kUserSettingBgMusicKey;
extern const char* const kUserSettingEffectKey;
extern const char* const kUserSettingStoryKey;
extern const char* const kUserSettingLabelShadowKey;
