// One magic-stone product of the shop: its index, money price, stones and description.
#pragma once

#include <json/value.h>

#include <string>

#include "engine/base/Object.h"

class ZyMStoneListData : public engine::Object {
public:
    // The month card's index in products and orders.
    static constexpr int kMonthCardIndex = 20001;

    static ZyMStoneListData* create() {
        auto* product = new ZyMStoneListData();
        return engine::finishCreate(product, true);
    }
    // "index", "price", "num" and the optional "desp"; false for a null value.
    virtual bool loadData(const Json::Value& json);

    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // In the channel's currency unit, as the answer gave it: the payment rounds it to hundredths.
    double getPrice() const { return m_price; }
    void setPrice(double price) { m_price = price; }
    int getNum() const { return m_num; }
    void setNum(int num) { m_num = num; }
    bool hasDesp() const { return m_hasDesp; }
    const std::string& getDesp() const { return m_desp; }
    void setDesp(const std::string& desp) {
        m_desp = desp;
        m_hasDesp = true;
    }
    // Not used by the shop.
    const std::string& getType() const { return m_type; }

private:
    ZyMStoneListData() = default;
    int m_index = 0;
    double m_price = 0;
    int m_num = 0;
    bool m_hasDesp = false;
    std::string m_desp;
    std::string m_type;
};
