// The tutorial step (stand-in: the step and its completions only).
#pragma once

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

// FIXME: replaced by the tutorial state with its transition table, milestone reports, the
// "TutorialNextStepNotification" post and the tutorial widgets; the battle models read the step
// and complete it at the end of an enemy turn.
class ZyTutorialManager : public engine::Object, public ZySingleton<ZyTutorialManager> {
public:
    // Up to 9998 the tutorial runs; 9999 it is over.
    int getCurrentStep() const { return m_step; }
    void setCurrentStep(int step) { m_step = step; }
    // Stand-in: one step on, and counted, so that callers can be checked.
    void completeCurrentStep() {
        ++m_step;
        ++m_completions;
    }
    int getCompletionCount() const { return m_completions; }

private:
    int m_step = 0;
    int m_completions = 0;
};
