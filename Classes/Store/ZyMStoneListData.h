// One magic-stone product (stand-in: index, price, count and description).
#pragma once

#include <json/value.h>

#include <string>

#include "engine/base/Object.h"

// FIXME: replaced by the magic-stone product of the shop.
class ZyMStoneListData : public engine::Object {
public:
    static ZyMStoneListData* create() {
        auto* product = new ZyMStoneListData();
        return engine::finishCreate(product, true);
    }
    // "index", "price", "num", "desp"; false for a null value.
    virtual bool loadData(const Json::Value& json);
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int getPrice() const { return m_price; }
    void setPrice(int price) { m_price = price; }
    int getNum() const { return m_num; }
    void setNum(int num) { m_num = num; }
    const std::string& getDesp() const { return m_desp; }

private:
    ZyMStoneListData() = default;
    int m_index = 0;
    int m_price = 0;
    int m_num = 0;
    std::string m_desp;
};
