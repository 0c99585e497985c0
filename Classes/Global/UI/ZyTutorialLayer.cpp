// The tutorial cover and dialog.
#include "Global/UI/ZyTutorialLayer.h"

#include "Global/Data/CGameData.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"

// Draws the tutorial's cover and speech dialog, and turns a finished touch on either into the
// completion of the manager's current step. Each class has its own flag that gates this. The cover
// works it out anew after each completion, while the dialog turns it off until someone sets it
// again. Both choose their touch settings first and then enter through the engine's layer
// directly, so the settings are in place by the time the layer enters.
const char* const kTeacherPng = "teacher.png";

namespace {

const char* const kFont = "JLinXin.ttf";
const engine::Color3 kCaptionColor(255, 210, 0);
const char* const kDialogBackground = "guideDialog_bg.png";

}  // namespace

ZyTutorialLayer* ZyTutorialLayer::create() {
    auto* layer = new ZyTutorialLayer();
    return engine::finishCreate(layer, layer->init());
}

void ZyTutorialLayer::onEnter() {
    // The hint outlives an exit, so a cover that enters again finds it by tag and adds no second
    // one.
    if (!getChildByTag(kHintTag)) {
        ZyLabel* hint = ZyLabel::create(CGameData::sharedInstance()->GetDisStr(500), kFont, 38);
        if (hint) {
            hint->setColor(kCaptionColor);
            hint->setPosition(ZyGetScreenPoint(0, 50, kZyAlignmentBottom));
            addChild(hint, 0, kHintTag);
            // One blink lasts 0.5 + 0.4 + 0.5 = 1.4 seconds.
            hint->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeIn::create(0.5f), engine::Delay::create(0.4f),
                                          engine::FadeOut::create(0.5f)})));
        }
    }
    setSwallowEvent(true);
    setTouchPriority(kTouchPriority);
    engine::Layer::onEnter();
}

// Passes over ZyLayer just as onEnter does; the two must stay paired.
void ZyTutorialLayer::onExit() { engine::Layer::onExit(); }

void ZyTutorialLayer::touchEnded(engine::Touch*) {
    if (!m_completesStep) return;
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // The step must be completed before the flag is worked out, because getCurrentStep then tells
    // the step that follows. For a step other than 608 the flag goes off, and further touches are
    // swallowed without effect.
    tutorial->completeCurrentStep();
    // Step 607 leads to 608, which the next touch completes too.
    m_completesStep = tutorial->getCurrentStep() == 608;
}

ZyTutorialDialog* ZyTutorialDialog::create() {
    auto* dialog = new ZyTutorialDialog();
    return engine::finishCreate(dialog, dialog->init());
}

ZyTutorialDialog::~ZyTutorialDialog() {
    // The picture leaves the texture cache with the dialog, so a later dialog loads it again.
    engine::TextureCache::getInstance()->removeTextureForKey(kTeacherPng);
}

// A missing picture or caption is skipped, but without the speech label the dialog is not made.
bool ZyTutorialDialog::init() {
    if (!ZyLayer::init()) return false;
    if (engine::Sprite* background = engine::Sprite::create(kDialogBackground)) {
        background->setAnchorPoint(engine::Point(0, 0));
        background->setPosition(engine::Point(0, 32));
        addChild(background);
    }
    if (ZySprite* teacher = ZySprite::create(kTeacherPng)) {
        teacher->setAnchorPoint(engine::Point(0, 0));
        teacher->setPosition(engine::Point(0, 32), kZyAlignmentBottomLeft);
        addChild(teacher, 1);
    }
    // Paired by index: string 269 stands at x 280 and string 270 at x 430.
    const int captions[] = {269, 270};
    const float captionX[] = {280, 430};
    for (int i = 0; i < 2; ++i) {
        ZyLabel* caption =
            ZyLabel::create(CGameData::sharedInstance()->GetDisStr(captions[i]), kFont, 28);
        if (!caption) continue;
        caption->setColor(kCaptionColor);
        caption->setAnchorPoint(engine::Point(0, 0));
        caption->setPosition(engine::Point(captionX[i], 220));
        addChild(caption, 1);
    }
    // The box starts at y 25 and is 180 high, so it ends at 205, below the captions at 220.
    m_content = ZyLabel::create("", kFont, 28, engine::Size(320, 180), engine::TextAlignment::Left);
    if (!m_content) return false;
    m_content->setAnchorPoint(engine::Point(0, 0));
    m_content->setPosition(engine::Point(280, 25));
    addChild(m_content, 1);
    return true;
}

void ZyTutorialDialog::setContentText(const std::string& text) {
    if (m_content) m_content->setString(text);
}

void ZyTutorialDialog::onEnter() {
    setTouchEnabled(true);
    // Touches arriving as a set is what makes touchesEnded the handler here, where the cover has
    // touchEnded.
    setTouchMode(engine::TouchMode::AllAtOnce);
    engine::Layer::onEnter();
}

void ZyTutorialDialog::onExit() { engine::Layer::onExit(); }

void ZyTutorialDialog::touchesEnded(const engine::TouchSet&) {
    if (!m_completesStep) return;
    // Turned off before the call, so a value set while the step completes is not overwritten.
    m_completesStep = false;
    ZyTutorialManager::sharedInstance()->completeCurrentStep();
}
