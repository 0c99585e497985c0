// For the store tests: display strings that name their ids, the dialogs a screen holds with the
// texts they show, and their buttons found by caption.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace teststore {

// "Ds<id>" for the store screens' texts; formats keep their conversions after a space.
inline void loadNamingDisplayStrings() {
    struct Entry {
        int id;
        const char* tail;
    };
    const Entry entries[] = {
        {15, ""},
        {17, ""},
        {18, ""},
        {19, " %d"},
        {21, " %d"},
        {22, ""},
        {24, ""},
        {29, ""},
        {30, ""},
        {37, ""},
        {38, ""},
        {39, " %d"},
        {40, ""},
        {41, ""},
        {42, ""},
        {43, " %d"},
        {44, ""},
        {45, ""},
        {46, ""},
        {47, ""},
        {48, ""},
        {49, ""},
        {50, ""},
        {51, ""},
        {52, ""},
        {53, ""},
        {54, " %d"},
        {55, " %d"},
        {56, " %d"},
        {57, " %d"},
        {58, " %d"},
        {59, ""},
        {276, ""},
        {277, ""},
        {322, ""},
        {323, ""},
        {324, ""},
        {325, ""},
        {326, ""},
        {427, ""},
        {428, ""},
        {429, ""},
        {477, ""},
        {502, ""},
        {508, ""},
        {509, ""},
        {510, ""},
        {550, " %d %d"},
        {552, " %d %d %d %d"},
        {554, ""},
        {590, " %d"},
        {596, ""},
        {610, " %d %d %d %d %d"},
        {611, " %d %d"},
        {612, " %s %d %d"},
        {613, " %s %d"},
        {618, ""},
        {619, " %d"},
        {620, " %s"},
        {621, ""},
        {805, ""},
        {806, ""},
        {807, ""},
        {809, ""},
        {9001, ""},
        {9380, ""},
    };
    std::string xml = "<DisStr>";
    for (const Entry& e : entries)
        xml += "<Str ID=\"" + std::to_string(e.id) + "\" Desp=\"Ds" + std::to_string(e.id) +
               e.tail + "\"/>";
    CGameData::sharedInstance()->ParseDisStrData(xml + "</DisStr>");
}

// Every label's text under the node (the node included), in child order; shadows carry none.
inline void collectTexts(const engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const engine::Label*>(node))
        if (!label->getString().empty()) out.push_back(label->getString());
    for (engine::Object* o : *node->getChildren()) {
        if (!o) break;
        collectTexts(static_cast<const engine::Node*>(o), out);
    }
}

inline std::vector<std::string> textsOf(const engine::Node* node) {
    std::vector<std::string> out;
    if (node) collectTexts(node, out);
    return out;
}

inline bool shows(const engine::Node* node, const std::string& text) {
    for (const std::string& t : textsOf(node))
        if (t == text) return true;
    return false;
}

// The modal dialogs the node holds, in child order.
inline std::vector<ZyBattleMenuLayer*> dialogsOn(const engine::Node* node) {
    std::vector<ZyBattleMenuLayer*> out;
    if (!node) return out;
    for (engine::Object* o : *node->getChildren())
        if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(o)) out.push_back(dialog);
    return out;
}

inline std::vector<ZyBattleMenuLayer*> dialogsOnScreen() {
    return dialogsOn(SceneManager::sharedInstance()->getCurrentRunningLayer());
}

// The last dialog on the running screen that shows the text; null when none does.
inline ZyBattleMenuLayer* dialogShowing(const std::string& text) {
    ZyBattleMenuLayer* found = nullptr;
    for (ZyBattleMenuLayer* dialog : dialogsOnScreen())
        if (shows(dialog, text)) found = dialog;
    return found;
}

// The first button under the node whose caption is the text; null when none is.
inline ZyButton* buttonCaptioned(engine::Node* node, const std::string& caption) {
    if (!node) return nullptr;
    if (auto* button = dynamic_cast<ZyButton*>(node)) {
        const ZyLabel* bm = button->getBMLabel();
        const ZyLabel* text = button->getTextLabel();
        if ((bm && bm->getString() == caption) || (text && text->getString() == caption))
            return button;
    }
    for (engine::Object* o : *node->getChildren()) {
        if (!o) break;
        if (ZyButton* b = buttonCaptioned(static_cast<engine::Node*>(o), caption)) return b;
    }
    return nullptr;
}

// All the modal dialogs' texts on the running screen, one string a dialog, joined by "|".
inline std::vector<std::string> dialogTexts() {
    std::vector<std::string> out;
    for (ZyBattleMenuLayer* dialog : dialogsOnScreen()) {
        std::string joined;
        for (const std::string& t : textsOf(dialog)) joined += (joined.empty() ? "" : "|") + t;
        out.push_back(joined);
    }
    return out;
}

}  // namespace teststore
