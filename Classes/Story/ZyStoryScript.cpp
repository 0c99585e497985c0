// Story script reading: pages, window steps, scales and the named effects they expand through.
#include "Story/ZyStoryScript.h"

#include <libxml/tree.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "Global/Utils/StringUtil.h"
#include "Global/Utils/ZyXml.h"

namespace {

// Turns the XML bytes of a scene into pages of window steps. ParseScript walks the root's "Action"
// children, and readStep makes one plain step of a window element or, when it names an effect, one
// step for each "Move" and "Alpha" child of that effect. The effect table belongs to the caller
// and is indexed at most once per script, while ExplainEffect does the same expansion for a single
// name by walking the table. A refused script leaves the scene reset, not half filled.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

int intAttribute(const xmlNode* node, const char* name) {
    return StringUtil::toInt(ZyXml::attribute(node, name).c_str());
}

// Durations and delays are counts of milliseconds or time units: a negative one is none.
int timeAttribute(const xmlNode* node, const char* name) {
    int value = intAttribute(node, name);
    return value < 0 ? 0 : value;
}

// Clamped to 0..255: 300 reads as 255 and -5 as 0.
int alphaAttribute(const xmlNode* node, const char* name) {
    int value = intAttribute(node, name);
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// strtof stops at the first character it cannot use, so "1.5,2" gives 1.5 and the caller need not
// cut the text at the comma. 0 stands for not given: 100 is kept, while 100.5, or a number too
// large for a float, comes back as 0.
float scaleValue(const char* text) {
    float value = std::strtof(text, nullptr);
    return std::isfinite(value) && value > 0 && value <= ZyStoryScript::kMaxScale ? value : 0;
}

bool isWindowKind(const xmlNode* node) {
    return ZyXml::isElement(node, "FeatureWnd") || ZyXml::isElement(node, "BackWnd") ||
           ZyXml::isElement(node, "TalkWnd");
}

// Each "Move" and "Alpha" child of an effect adds the working copy after changing it; false past
// the step bound.
bool expandEffect(const xmlNode* effect, const XMLEffect& step, std::vector<XMLEffect>& out) {
    // The copy lives on from child to child: an "Alpha" after a "Move" adds a step with actionKind
    // 2 that still carries the positions and moveTime of the "Move".
    XMLEffect work = step;
    for (const xmlNode* c = effect->children; c; c = c->next) {
        if (ZyXml::isElement(c, "Move")) {
            work.actionKind = 1;
            // Positions set on the window element win over those of the effect, which only fill in
            // empty ones.
            if (work.oriPos.empty()) work.oriPos = ZyXml::attribute(c, "OriPos");
            if (work.desPos.empty()) work.desPos = ZyXml::attribute(c, "DesPos");
            work.moveTime = timeAttribute(c, "Time");
        } else if (ZyXml::isElement(c, "Alpha")) {
            work.actionKind = 2;
            work.oriAlpha = alphaAttribute(c, "OriAlpha");
            work.desAlpha = alphaAttribute(c, "DesAlpha");
            work.alphaTime = timeAttribute(c, "Time");
        } else {
            continue;
        }
        // Checked before adding, so expansion never takes `out` past kMaxSteps, however many
        // children the effect has.
        if (out.size() >= ZyStoryScript::kMaxSteps) return false;
        out.push_back(work);
    }
    return true;
}

// The effects a script's steps name, indexed on the first step that names one.
struct Effects {
    explicit Effects(const xmlNode* effectTable) : table(effectTable) {}
    const xmlNode* table;
    bool indexed = false;
    // Its values point into the tree of `table`, so that tree must outlive the index.
    ZyStoryScript::EffectIndex index;
};

// False refuses the whole script: an effect is named but the table is unusable, or the step bound
// is hit. A name the table lacks only drops this step.
bool readStep(const xmlNode* node, Effects& effects, std::vector<XMLEffect>& steps) {
    XMLEffect step;
    // libxml2 keeps names as unsigned char, hence the cast.
    step.wndKind = reinterpret_cast<const char*>(node->name);
    step.imgId = ZyXml::attribute(node, "ImgID");
    step.msg = ZyXml::attribute(node, "Msg");
    step.oriPos = ZyXml::attribute(node, "OriPos");
    step.desPos = ZyXml::attribute(node, "DesPos");
    step.delay = timeAttribute(node, "Delay");
    ZyStoryScript::ParseScale(ZyXml::attribute(node, "Scale"), step.scaleX, step.scaleY);
    std::string name;
    if (!ZyXml::attribute(node, "Effect", name)) {
        steps.push_back(step);
        return true;
    }
    // Checked only here, so a script whose steps name no effect opens without a usable table.
    if (!ZyXml::isElement(effects.table, "Table")) return false;
    if (!effects.indexed) {
        effects.index = ZyStoryScript::IndexEffects(effects.table);
        effects.indexed = true;
    }
    auto found = effects.index.find(name);
    return found == effects.index.end() || expandEffect(found->second, step, steps);
}

}  // namespace

// "1.5,2" gives 1.5 and 2, "2" gives 2 and 2, and ".5" gives 0 and 0 because it does not start
// with a digit.
void ZyStoryScript::ParseScale(const std::string& text, float& scaleX, float& scaleY) {
    scaleX = scaleY = 0;
    if (text.empty() || !isDigit(text[0])) return;
    scaleX = scaleValue(text.c_str());
    std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        scaleY = scaleX;
        return;
    }
    // Skips blanks after the comma, as in "2, 3". For "2," the index ends at the text's size,
    // where c_str() has its terminator, and y becomes 0.
    std::size_t digit = comma + 1;
    while (digit < text.size() && !isDigit(text[digit])) ++digit;
    scaleY = scaleValue(text.c_str() + digit);
}

bool ZyStoryScript::ExplainEffect(const _xmlNode* effectTable, const std::string& name,
                                  const XMLEffect& step, std::vector<XMLEffect>& out) {
    if (!ZyXml::isElement(effectTable, "Table")) return false;
    // Stops at the first match, the same effect IndexEffects would keep for a repeated name.
    for (const xmlNode* effect = effectTable->children; effect; effect = effect->next)
        if (ZyXml::isElement(effect, "Effect") && ZyXml::attribute(effect, "Name") == name)
            return expandEffect(effect, step, out);
    return true;
}

ZyStoryScript::EffectIndex ZyStoryScript::IndexEffects(const _xmlNode* effectTable) {
    EffectIndex index;
    if (!ZyXml::isElement(effectTable, "Table")) return index;
    for (const xmlNode* effect = effectTable->children; effect; effect = effect->next)
        if (ZyXml::isElement(effect, "Effect"))
            index.emplace(ZyXml::attribute(effect, "Name"), effect);  // the first name stays
    return index;
}

bool ZyStoryScript::ParseScript(const std::string& bytes, const _xmlNode* effectTable,
                                ZyStoryScene& scene) {
    // Reset first, so that pages from an earlier call do not survive an early return.
    scene = ZyStoryScene();
    if (bytes.size() > kMaxFileBytes) return false;
    // The document is owned here and freed below; the scene holds its own string copies, so
    // nothing in it points into the freed tree.
    xmlDocPtr doc = ZyXml::readDocument(bytes, "scene.xml");
    const xmlNode* root = ZyXml::rootElement(doc);
    bool ok = ZyXml::isElement(root, "Scene");
    if (ok) {
        std::string start = ZyXml::attribute(root, "StartAct");
        scene.backdrop = start == "F"   ? kZyStoryBackdropNone
                         : start == "B" ? kZyStoryBackdropBlack
                                        : kZyStoryBackdropDim;
        // Steps of the finished pages. With 8000 of them, a page of 192 still fits and its 193rd
        // step refuses the script.
        std::size_t steps = 0;
        Effects effects(effectTable);
        for (const xmlNode* page = root->children; ok && page; page = page->next) {
            if (!ZyXml::isElement(page, "Action")) continue;
            if (scene.pages.size() >= kMaxPages) {
                ok = false;
                break;
            }
            AdvAction action;
            // Read without the clamp of timeAttribute, because -1 has a meaning of its own here.
            action.autoPageTime = intAttribute(page, "AutoPageTime");
            for (const xmlNode* c = page->children; ok && c; c = c->next) {
                if (!isWindowKind(c)) continue;
                ok = readStep(c, effects, action.steps) && steps + action.steps.size() <= kMaxSteps;
            }
            // Counted before the move below, which takes the steps out of `action`.
            steps += action.steps.size();
            scene.pages.push_back(std::move(action));
        }
        ok = ok && !scene.pages.empty();
    }
    if (doc) xmlFreeDoc(doc);
    if (!ok) scene = ZyStoryScene();
    return ok;
}
