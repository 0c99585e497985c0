// Story scripts as data: the window steps and pages of a scene, read from its XML bytes.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct _xmlNode;

// One window step of a page.
struct XMLEffect {
    std::string wndKind;  // "FeatureWnd", "BackWnd" or "TalkWnd"
    std::string imgId;
    std::string msg;
    int actionKind = 0;  // 0 none, 1 move, 2 alpha
    std::string oriPos;
    std::string desPos;
    int moveTime = 0;  // units of 3 ms
    int oriAlpha = 0;
    int desAlpha = 0;
    int alphaTime = 0;  // units of 1.5 ms
    int delay = 0;      // ms
    float scaleX = 0;   // 0 when not given
    float scaleY = 0;
};

// One page.
struct AdvAction {
    std::vector<XMLEffect> steps;
    int autoPageTime = 0;  // ms; 0 none, -1 end the scene after the page
};

// The start backdrop of a scene.
enum ZyStoryBackdrop : int {
    kZyStoryBackdropNone = 0,
    kZyStoryBackdropDim = 1,
    kZyStoryBackdropBlack = 2,
};

struct ZyStoryScene {
    ZyStoryBackdrop backdrop = kZyStoryBackdropDim;
    std::vector<AdvAction> pages;
};

class ZyStoryScript {
public:
    // Scripts are outside input: beyond these a script does not open rather than grow without
    // bound.
    static const std::size_t kMaxFileBytes = 1 << 20;
    static const std::size_t kMaxPages = 1024;
    static const std::size_t kMaxSteps = 8192;  // window steps of all pages, effects expanded
    // Scales beyond this (or not finite) count as not given.
    static constexpr float kMaxScale = 100.0f;

    // Reads a script: the root must be "Scene" and hold at least one page; a step naming an
    // effect needs `effectTable` (the root of the effect table) to be a "Table". False, with
    // `scene` left empty, otherwise.
    static bool ParseScript(const std::string& bytes, const _xmlNode* effectTable,
                            ZyStoryScene& scene);
    // Expands a step through the first effect of the table with that name: each "Move" and
    // "Alpha" child adds the working copy after changing it. False when the table is unusable;
    // true (and nothing added) for a name it lacks.
    static bool ExplainEffect(const _xmlNode* effectTable, const std::string& name,
                              const XMLEffect& step, std::vector<XMLEffect>& out);
    // The first effect of each name in a table, so that a script's steps each find theirs at
    // once; empty for an unusable table.
    typedef std::unordered_map<std::string, const _xmlNode*> EffectIndex;
    static EffectIndex IndexEffects(const _xmlNode* effectTable);
    // "Scale": x from a leading number, y from the number after the first comma (x again
    // without one); both 0 unless the text starts with a digit.
    static void ParseScale(const std::string& text, float& scaleX, float& scaleY);
};
