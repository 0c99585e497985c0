// The program's text label (stand-in: the text and the factory's shadow switch only).
#pragma once

#include <string>

#include "engine/scene/Node.h"

// FIXME: replaced by the real label on the engine's TTF label, with its shadow child and the
// three factory families; this keeps only what the records use: the text and the shadow switch.
class ZyLabel : public engine::Node {
public:
    static ZyLabel* create(const std::string& text);

    virtual void setString(const std::string& text) { m_text = text; }
    const std::string& getString() const { return m_text; }

    // Whether the plain factory adds a shadow; read when a label is made.
    static void setShadowEnable(bool on) { sm_shadowEnable = on; }
    static bool isShadowEnable() { return sm_shadowEnable; }

private:
    std::string m_text;
    static bool sm_shadowEnable;
};
