// The tutorial's cover and speech dialog on the running screen.
#pragma once

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

class ZyTutorialDialog;
class ZyTutorialLayer;

// The screens guide the player through the tutorial's steps with these; the step itself is the
// tutorial manager's.
class ZyTutorialGuide : public engine::Object, public ZySingleton<ZyTutorialGuide> {
public:
    // The speech of the current step in the dialog over a new, dimmed cover; nothing for a step
    // without speech.
    virtual void showTutorialDialog();
    // A new touch cover on the running screen at z 180, in place of the last one.
    virtual void coverTouchLayer();
    // Whether a touch on the cover completes the step.
    virtual void setCoverLayerNext(bool on);
    virtual void removeTouchLayer();
    // Takes the dialog and the cover's dimming away; the cover stays.
    virtual void removeTutorialDialog();
    // A plain guide mask on the running screen under kLastMapGuideTag, which the home screen
    // takes away when it leaves; nothing when there is no running screen.
    static constexpr int kLastMapGuideTag = 1776;
    virtual void showLastMapGuide();
    ZyTutorialLayer* getCoverLayer() const { return m_cover; }
    ZyTutorialDialog* getTutorialDialog() const { return m_dialog; }

private:
    friend class engine::Singleton<ZyTutorialGuide>;
    ZyTutorialGuide();
    ~ZyTutorialGuide() override;

    // Held, so that a cover whose screen went away is never reached through a stale pointer.
    engine::RefPtr<ZyTutorialLayer> m_cover;
    engine::RefPtr<ZyTutorialDialog> m_dialog;
};
