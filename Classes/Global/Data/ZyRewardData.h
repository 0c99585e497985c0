// Store products, reward bundles, map treasure boxes and gift-code rewards.
#pragma once

#include <json/value.h>

#include "Global/Data/ZyCardData.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// One product of the material store or the common store.
class ZyMaterialData : public engine::Object {
public:
    static ZyMaterialData* create();
    virtual bool loadData(const Json::Value& json);

    int getProductId() const { return m_productId; }
    engine::String* getProductName() const { return m_name; }
    int getProductMStone() const { return m_price; }
    // Null when the product carries no card.
    ZyCardData* getCard() const { return m_card; }
    int getProductNum() const { return m_count; }
    void setProductNum(int count) { m_count = count; }

private:
    int m_productId = 0;
    engine::RefPtr<engine::String> m_name;
    int m_price = 0;
    engine::RefPtr<ZyCardData> m_card;
    int m_count = 0;
};

// A reward bundle: the answer handlers fill it field by field.
class ZyTreasureData : public engine::Object {
public:
    static ZyTreasureData* create();
    virtual bool loadData(const Json::Value& json);

    int getCoin() const { return m_coin; }
    void setCoin(int n) { m_coin = n; }
    int getMStone() const { return m_mstone; }
    void setMStone(int n) { m_mstone = n; }
    int getFriendPoint() const { return m_friendPoint; }
    void setFriendPoint(int n) { m_friendPoint = n; }
    // Soul counts: no answer sets them, so they stay 0 unless a caller does.
    int getGoldSoul() const { return m_goldSoul; }
    void setGoldSoul(int n) { m_goldSoul = n; }
    int getSilverSoul() const { return m_silverSoul; }
    void setSilverSoul(int n) { m_silverSoul = n; }
    int getCardDropIndex() const { return m_cardDropIndex; }
    void setCardDropIndex(int n) { m_cardDropIndex = n; }
    int getPromotionSum() const { return m_promotionSum; }
    void setPromotionSum(int n) { m_promotionSum = n; }
    int getPromotionMStone() const { return m_promotionMStone; }
    void setPromotionMStone(int n) { m_promotionMStone = n; }
    engine::Array* getPets() const { return m_pets; }
    // Replaces the cards with those of `pets` (none for null).
    void setPets(engine::Array* pets);
    int getTimes() const { return m_times; }
    void setTimes(int n) { m_times = n; }

private:
    int m_coin = 0;
    int m_mstone = 0;
    int m_friendPoint = 0;
    int m_goldSoul = 0;
    int m_silverSoul = 0;
    int m_cardDropIndex = 0;
    int m_promotionSum = 0;
    int m_promotionMStone = 0;
    engine::RefPtr<engine::Array> m_pets = engine::Array::create();
    int m_times = 0;
};

// A map treasure box; its loader reads nothing, the player record sets the first three values.
class ZyTreasureBoxData : public engine::Object {
public:
    static ZyTreasureBoxData* create();
    virtual bool loadData(const Json::Value& json);

    int getMapId() const { return m_mapId; }
    void setMapId(int id) { m_mapId = id; }
    int getPositionId() const { return m_positionId; }
    void setPositionId(int id) { m_positionId = id; }
    bool isOpened() const { return m_opened; }
    void setOpened(bool opened) { m_opened = opened; }
    int getFourth() const { return m_fourth; }
    int getFifth() const { return m_fifth; }
    int getSixth() const { return m_sixth; }

private:
    int m_mapId = 0;
    int m_positionId = 0;
    bool m_opened = false;
    // Kept with their defaults; nothing in the system reads or sets them.
    int m_fourth = 0;
    int m_fifth = 1;
    int m_sixth = 2;
};

// The reward of a redeemed gift code, read from the answer's "rewards" object.
class ZyCDKeyRewardData : public engine::Object {
public:
    static ZyCDKeyRewardData* create();
    virtual bool loadData(const Json::Value& rewards);

    int getCoin() const { return m_coin; }
    int getMStone() const { return m_mstone; }
    int getHelpPoint() const { return m_helpPoint; }
    int getCardCount() const { return m_cardCount; }
    engine::Array* getCards() const { return m_cards; }
    // Null when the answer features no card.
    ZyCardData* getFeaturedCard() const { return m_featured; }

private:
    int m_coin = 0;
    int m_mstone = 0;
    int m_helpPoint = 0;
    int m_cardCount = 0;
    engine::RefPtr<engine::Array> m_cards = engine::Array::create();
    engine::RefPtr<ZyCardData> m_featured;
};
