// The magic-stone product.
#include "Store/ZyMStoneListData.h"

#include <sstream>

#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "engine/base/Values.h"

// Fills one product from a JSON object, refusing a null value before any field is touched, so the
// product then keeps its earlier contents.
bool ZyMStoneListData::loadData(const Json::Value& json) {
    if (json.isNull()) return false;
    std::stringstream ss;
    m_index = convertValueToInt(ss, jsonMember(json, "index"));
    m_price = convertValueToDouble(ss, jsonMember(json, "price"));
    m_num = convertValueToInt(ss, jsonMember(json, "num"));
    // Reset first, so a reloaded product without "desp" does not keep its old description.
    m_hasDesp = false;
    m_desp.clear();
    if (jsonHasMember(json, "desp")) {
        if (engine::String* desp = convertValueToStr(ss, jsonMember(json, "desp"))) {
            m_desp = desp->getString();
            m_hasDesp = true;
        }
    }
    return true;
}
