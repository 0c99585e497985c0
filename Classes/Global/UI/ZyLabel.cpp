// The program's text label (stand-in).
#include "Global/UI/ZyLabel.h"

bool ZyLabel::sm_shadowEnable = true;

ZyLabel* ZyLabel::create(const std::string& text) {
    auto* label = new ZyLabel();
    label->m_text = text;
    return engine::finishCreate(label, label->init());
}
