// The mail view factories and their registry.
#include "Mail/ZyMailUIFactory.h"

#include "Global/Utils/ZyAssert.h"
#include "Mail/ZyMailContent.h"
#include "Mail/ZyMailItem.h"
#include "engine/base/Log.h"

namespace {
// A view of the kind, filled for the mail and laid out.
template <class View>
View* filled(View* view, ZyMailDataIndex* mail) {
    // A view that could not be made passes through as null, so callers of the factories must test
    // what they get. The order of the calls matters: parseMailButton comes after parseMailData
    // because a kind may override what the general fill set, as the gift row does with its head
    // picture. The mail is handed on untested, even when null.
    if (!view) return nullptr;
    view->parseMailData(mail);
    view->parseMailButton(mail);
    view->layout();
    return view;
}

}  // namespace

ZyMailUINormalFactory* ZyMailUINormalFactory::create() {
    auto* factory = new ZyMailUINormalFactory();
    return engine::finishCreate(factory, factory->init());
}
ZyMailItem* ZyMailUINormalFactory::createMailItem(ZyMailDataIndex* mail) {
    return filled(ZyMailNormalItem::create(), mail);
}
ZyMailContent* ZyMailUINormalFactory::createMailContent(ZyMailDataIndex* mail) {
    return filled(ZyMailNormalContent::create(), mail);
}

ZyMailUIFriendRequestFactory* ZyMailUIFriendRequestFactory::create() {
    auto* factory = new ZyMailUIFriendRequestFactory();
    return engine::finishCreate(factory, factory->init());
}
ZyMailItem* ZyMailUIFriendRequestFactory::createMailItem(ZyMailDataIndex* mail) {
    return filled(ZyMailFriendRequestItem::create(), mail);
}
ZyMailContent* ZyMailUIFriendRequestFactory::createMailContent(ZyMailDataIndex* mail) {
    // Friend applications and gifts have rows of their own but open the same pop-up class as
    // normal mails, so a change to ZyMailNormalContent reaches all three kinds.
    return filled(ZyMailNormalContent::create(), mail);
}

ZyMailUIGiftFactory* ZyMailUIGiftFactory::create() {
    auto* factory = new ZyMailUIGiftFactory();
    return engine::finishCreate(factory, factory->init());
}
ZyMailItem* ZyMailUIGiftFactory::createMailItem(ZyMailDataIndex* mail) {
    return filled(ZyMailGiftItem::create(), mail);
}
ZyMailContent* ZyMailUIGiftFactory::createMailContent(ZyMailDataIndex* mail) {
    return filled(ZyMailNormalContent::create(), mail);
}

ZyMailUIEventFactory* ZyMailUIEventFactory::create() {
    auto* factory = new ZyMailUIEventFactory();
    return engine::finishCreate(factory, factory->init());
}
// Skips the fill and layout steps and ignores the mail, so a caller cannot get the mail back from
// this row.
ZyMailItem* ZyMailUIEventFactory::createMailItem(ZyMailDataIndex* /*mail*/) {
    engine::log(" I am event mail item");
    return ZyMailEventItem::create();
}
ZyMailContent* ZyMailUIEventFactory::createMailContent(ZyMailDataIndex* /*mail*/) {
    return ZyMailEventContent::create();
}

// The registry

const char* const ZyMailUIFactoryUnion::kNormal = "normal";
const char* const ZyMailUIFactoryUnion::kFriendApply = "friendApply";
const char* const ZyMailUIFactoryUnion::kGift = "gift";
const char* const ZyMailUIFactoryUnion::kEvent = "event";

// The dictionary is made in the initializer list because registerFactory refuses to work without
// it. A new mail kind needs a name constant and a registration here, or a later registerFactory
// call.
ZyMailUIFactoryUnion::ZyMailUIFactoryUnion() : m_factories(engine::Dictionary::create()) {
    registerFactory(ZyMailUINormalFactory::create(), kNormal);
    registerFactory(ZyMailUIFriendRequestFactory::create(), kFriendApply);
    registerFactory(ZyMailUIGiftFactory::create(), kGift);
    registerFactory(ZyMailUIEventFactory::create(), kEvent);
}

// The kind is matched as plain text, so names beyond the four constants work too, provided that
// lookups spell them the same way.
void ZyMailUIFactoryUnion::registerFactory(ZyMailUIFactory* factory, const std::string& kind) {
    if (!ZY_ASSERT(m_factories)) return;
    m_factories->setObject(factory, kind);
}

void ZyMailUIFactoryUnion::removeFactory(const std::string& kind) {
    if (!ZY_ASSERT(m_factories)) return;
    m_factories->removeObjectForKey(kind);
}

// Callers choose by kind and then use only the base interface: "gift" leads to
// ZyMailUIGiftFactory, whose createMailItem gives a filled ZyMailGiftItem. After removeFactory the
// same lookup finds nothing, so the result needs a null test before use.
ZyMailUIFactory* ZyMailUIFactoryUnion::getFactory(const std::string& kind) const {
    if (!ZY_ASSERT(m_factories)) return nullptr;
    return m_factories->objectForKeyAs<ZyMailUIFactory>(kind);
}
