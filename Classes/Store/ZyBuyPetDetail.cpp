// The buy-pet detail.
#include "Store/ZyBuyPetDetail.h"

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/ZyAssert.h"
#include "Global/Utils/ZyNumbers.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Store/ZyStore.h"
#include "Store/ZyStoreParts.h"

using zystore::disStr;

namespace {
// Presents one card product and carries its purchase through. A buy tap checks the bag and the
// stones, registers the answer's callback, sends the request and puts up the waiting display. The
// answer takes that display down, books the cards, the price and the stock locally, shows a reward
// and pops the layer. The request carries the store id, so setStoreId has to be called before the
// player can buy.
const char* const kFallbackPicture = "pet000.png";

ZyDataManager* data() { return ZyDataManager::sharedInstance(); }

// Gives null when the button cannot be made, so callers test the result before adding it. The
// caption is a text number looked up through disStr.
ZyButton* wideButton(engine::Object* target, engine::ObjectSelector selector, int caption,
                     const engine::Point& at) {
    ZyButton* button =
        zystore::button(zystore::kWideButton, zystore::kWideButtonPressed, target, selector);
    if (!button) return nullptr;
    button->setButtonBMLabelString(disStr(caption), engine::Point());
    button->setPosition(at);
    return button;
}
}  // namespace

ZyBuyPetDetail* ZyBuyPetDetail::create(ZyMaterialData* product) {
    auto* detail = new ZyBuyPetDetail();
    return engine::finishCreate(detail, detail->initWithProduct(product));
}

bool ZyBuyPetDetail::initWithProduct(ZyMaterialData* product) {
    // A null product is refused before the base layer is initialised, which lets the handlers
    // below use m_product without testing it.
    if (!product || !ZyLayer::init()) return false;
    m_product = product;
    const engine::Size ui = zystore::uiSize();
    const float w = engine::Director::getInstance()->getWinSize().width;
    const engine::String* name = product->getProductName();
    m_name = ZyLabel::create(name ? name->getString() : "", zystore::kFont, 30);
    m_name->setColor(zystore::kTitleColour);
    m_name->setPosition(engine::Point(w / 2, ui.height - 300));
    addChild(m_name, 3);

    // Centres the picture in the height left after 480 is set aside, then lifts it by 200: a
    // height of 960 gives 240 + 200 = 440.
    const float middle = (ui.height - 480) / 2 + 200;
    // A product without a card still opens, with just its name and the buttons; showPetDetail
    // makes the same test and then does nothing.
    if (ZyCardData* card = product->getCard()) {
        if (ZySprite* frame = zystore::picture("store_big_frame.png")) {
            frame->setPosition(engine::Point(w / 2, middle));
            const engine::String* tags = card->getShortTags();
            ZyLabel* text = ZyLabel::create(tags ? tags->getString() : "", zystore::kFont, 20,
                                            engine::Size(484, 220), engine::TextAlignment::Left);
            text->setAnchorPoint(engine::Point(0.5f, 0));
            text->setPosition(engine::Point(frame->getContentSize().width / 2, 30));
            frame->addChild(text);
            addChild(frame, 1);
        }
        engine::RefPtr<engine::String> file =
            ResourceManager::sharedInstance()->getPetFile(card->getPetLooks());
        m_picture = ZySprite::create(file->getString());
        // The fallback stands in when the card's own picture cannot be created. If that fails too,
        // the layer opens without one, so getPicture can return null.
        if (!m_picture) m_picture = ZySprite::create(kFallbackPicture);
        if (m_picture) {
            m_picture->setPosition(engine::Point(320, middle));
            addChild(m_picture, 2);
        }
    }
    m_detailButton =
        wideButton(this, engine::selector<engine::ObjectSelector>(&ZyBuyPetDetail::showPetDetail),
                   kDetailCaption, engine::Point(160, 155));
    if (m_detailButton) addChild(m_detailButton, 1);
    m_buyButton =
        wideButton(this, engine::selector<engine::ObjectSelector>(&ZyBuyPetDetail::buyCallback),
                   kBuyCaption, engine::Point(480, 155));
    if (m_buyButton) addChild(m_buyButton, 1);
    return true;
}

void ZyBuyPetDetail::onEnter() {
    ZyLayer::onEnter();
    data()->setClientNoticeData(disStr(kNoticeText));
}

void ZyBuyPetDetail::showPetDetail(engine::Object* /*sender*/) {
    ZyCardData* card = m_product->getCard();
    if (!card) return;
    // Over the navigation controller, where detail layers go; this screen is its own child, so
    // the controller stands where a container's parent would.
    engine::Node* holder = getNavigationController();
    if (!holder && getParent()) holder = getParent()->getParent();
    if (!ZY_ASSERT(holder)) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, false))
        holder->addChild(detail, kDetailZOrder);
}

void ZyBuyPetDetail::buyCallback(engine::Object* /*sender*/) {
    ZyDataManager* d = data();
    ZyPlayerData* player = d->getPlayerData();
    if (!player) return;
    // The bag is tested before the stones, so a player short of both sees the bag pop-up. The
    // comparison is strict: with a maximum of 50, a bag of 50 goes on to the purchase and one of
    // 51 does not.
    if (static_cast<int64_t>(player->getPetsBag()->count()) > player->getRoleBagMax()) {
        ZyStore::showPetFullPopMenu();
        return;
    }
    if (player->getRoleMStone() < m_product->getProductMStone()) {
        ZyStore::showMstoneLack();
        return;
    }
    // The callback is registered before the request is sent, so the answer has a receiver whenever
    // it comes.
    d->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyBuyPetDetail::purchased),
        ZyDataManager::kEventBuyMaterial);
    d->requestBuyMaterialStore(m_product->getProductId(), m_storeId);
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
    else
        showNetWorkLoading();
}

// The layer's own display is hidden even when a controller exists, so one put up while there was
// no controller comes down as well.
void ZyBuyPetDetail::hideWait() {
    if (ZyNavigationController* controller = getNavigationController())
        controller->hideNetWorkLoading();
    hideNetWorkLoading();
}

void ZyBuyPetDetail::purchased(engine::Object* object) {
    hideWait();
    auto* cards = dynamic_cast<engine::Array*>(object);
    // An "allpets" answer: the data manager put its cards into the bag already.
    if (!cards) return;
    // Keeps this layer alive until the method returns, since the pop at the end could release the
    // last other reference to it.
    engine::RefPtr<ZyBuyPetDetail> keep(this);
    ZyDataManager* d = data();
    ZyPlayerData* player = d->getPlayerData();
    if (!player) return;
    player->addNewPets(cards);
    // The handbook marks them all owned ("is_own" "1") in one rewrite of its file.
    ZyPetHandBookHelper::sharedInstance()->updatePetIsGeted(cards);
    const int price = m_product->getProductMStone();
    // The subtraction is done in 64 bits and clamped back to int, so it cannot overflow on the
    // way: 100 stones at a price of 30 leave 70. A free product leaves the stones untouched.
    if (price != 0) player->setRoleMStone(ZyClampToInt(int64_t(player->getRoleMStone()) - price));
    SceneManager::sharedInstance()->updateAllHeadInfo();
    // One purchase takes one off the product's number, however many cards the answer holds: three
    // cards bought from a stock of 5 leave 4.
    m_product->setProductNum(ZyClampToInt(int64_t(m_product->getProductNum()) - 1));
    // The reward shows the first card alone, though all of them went into the bag. With an empty
    // array, or a first element that is no card, the pop-up is skipped and the layer still closes.
    auto* first = cards->count() ? dynamic_cast<ZyCardData*>(cards->objectAtIndex(0)) : nullptr;
    if (first) {
        ZyTreasureData* reward = ZyTreasureData::create();
        engine::Array* shown = engine::Array::create();
        shown->addObject(first);
        reward->setPets(shown);
        ZyStore::showTreasureDataAttach(reward, disStr(kRewardTitle));
    }
    if (ZyNavigationController* controller = getNavigationController()) controller->popLayer(false);
}
