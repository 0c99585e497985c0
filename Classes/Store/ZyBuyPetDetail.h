// A store's card product shown large, with its short description, the way to its full detail,
// and the purchase.
#pragma once

#include "Global/UI/ZyLayer.h"

class ZyButton;
class ZyLabel;
class ZyMaterialData;
class ZySprite;

class ZyBuyPetDetail : public ZyLayer {
public:
    static constexpr int kDetailZOrder = 99;
    static constexpr int kBuyCaption = 30;
    static constexpr int kDetailCaption = 596;
    static constexpr int kRewardTitle = 29;
    static constexpr int kNoticeText = 809;

    // None without a product or when the layer fails to initialise.
    static ZyBuyPetDetail* create(ZyMaterialData* product);
    virtual bool initWithProduct(ZyMaterialData* product);

    // 1 from the material store, 0 from the common store.
    void setStoreId(int id) { m_storeId = id; }
    int getStoreId() const { return m_storeId; }
    ZyMaterialData* getProduct() const { return m_product; }

    // The card's full detail over the navigation controller (else the grandparent).
    void showPetDetail(engine::Object* sender);
    // A full bag, too few stones, or the purchase.
    void buyCallback(engine::Object* sender);
    // The bought cards (an array), or nothing when the server put them into the bag itself.
    void purchased(engine::Object* cards);

    ZyLabel* getNameLabel() const { return m_name; }
    ZySprite* getPicture() const { return m_picture; }
    ZyButton* getDetailButton() const { return m_detailButton; }
    ZyButton* getBuyButton() const { return m_buyButton; }

    void onEnter() override;

protected:
    ZyBuyPetDetail() = default;

private:
    void hideWait();

    int m_storeId = 0;
    engine::RefPtr<ZyMaterialData> m_product;
    ZySprite* m_picture = nullptr;
    ZyButton* m_detailButton = nullptr;
    ZyButton* m_buyButton = nullptr;
    ZyLabel* m_name = nullptr;
};
