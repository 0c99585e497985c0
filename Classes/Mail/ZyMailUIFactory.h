// The mail views by mail kind: a registry from a kind name ("normal", "friendApply", "gift",
// "event") to the factory of its row and its pop-up.
#pragma once

#include <string>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Object.h"

class ZyMailContent;
class ZyMailDataIndex;
class ZyMailItem;

class ZyMailUIFactory : public engine::Object {
public:
    // A new row filled for the mail and laid out.
    virtual ZyMailItem* createMailItem(ZyMailDataIndex* mail) = 0;
    // A new pop-up filled for the mail and laid out.
    virtual ZyMailContent* createMailContent(ZyMailDataIndex* mail) = 0;
    virtual bool init() { return true; }

protected:
    ZyMailUIFactory() = default;
};

class ZyMailUINormalFactory : public ZyMailUIFactory {
public:
    static ZyMailUINormalFactory* create();
    ZyMailItem* createMailItem(ZyMailDataIndex* mail) override;
    ZyMailContent* createMailContent(ZyMailDataIndex* mail) override;

protected:
    ZyMailUINormalFactory() = default;
};

class ZyMailUIFriendRequestFactory : public ZyMailUIFactory {
public:
    static ZyMailUIFriendRequestFactory* create();
    ZyMailItem* createMailItem(ZyMailDataIndex* mail) override;
    ZyMailContent* createMailContent(ZyMailDataIndex* mail) override;

protected:
    ZyMailUIFriendRequestFactory() = default;
};

class ZyMailUIGiftFactory : public ZyMailUIFactory {
public:
    static ZyMailUIGiftFactory* create();
    ZyMailItem* createMailItem(ZyMailDataIndex* mail) override;
    ZyMailContent* createMailContent(ZyMailDataIndex* mail) override;

protected:
    ZyMailUIGiftFactory() = default;
};

// Its row and pop-up are made empty, not filled.
class ZyMailUIEventFactory : public ZyMailUIFactory {
public:
    static ZyMailUIEventFactory* create();
    ZyMailItem* createMailItem(ZyMailDataIndex* mail) override;
    ZyMailContent* createMailContent(ZyMailDataIndex* mail) override;

protected:
    ZyMailUIEventFactory() = default;
};

// Made with the four factories registered under their kinds.
class ZyMailUIFactoryUnion : public engine::Object, public ZySingleton<ZyMailUIFactoryUnion> {
public:
    static const char* const kNormal;
    static const char* const kFriendApply;
    static const char* const kGift;
    static const char* const kEvent;

    // Replaces a factory registered under that kind.
    void registerFactory(ZyMailUIFactory* factory, const std::string& kind);
    void removeFactory(const std::string& kind);
    // None for a kind without one.
    ZyMailUIFactory* getFactory(const std::string& kind) const;

private:
    friend class engine::Singleton<ZyMailUIFactoryUnion>;
    ZyMailUIFactoryUnion();

    engine::RefPtr<engine::Dictionary> m_factories;
};
