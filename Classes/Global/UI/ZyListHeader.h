// A list header with two texts: the bar label and, above it, the count label.
#pragma once

#include <string>

#include "Global/UI/ZyNode.h"
#include "engine/base/Selector.h"

class ZyLabel;

class ZyListHeader : public ZyNode {
public:
    static ZyListHeader* create();
    bool init() override;

    void setBarLabel(const std::string& text);
    void setCountLabel(const std::string& text);
    ZyLabel* getBarLabel() const { return m_barLabel; }
    ZyLabel* getCountLabel() const { return m_countLabel; }
    // The header shows no button: both do nothing.
    void setButtonCallback(engine::Object* /*target*/, engine::ObjectSelector /*selector*/) {}
    void setButtonBMFont(const std::string& /*fontName*/) {}

protected:
    ZyListHeader() = default;

private:
    ZyLabel* m_barLabel = nullptr;
    ZyLabel* m_countLabel = nullptr;
};
