// The game's scroll view: the engine's, registered above everything on the current screen when it
// enters, and swallowing the touches it claims.
#pragma once

#include "engine/ui/ScrollView.h"

class ZyScrollView : public engine::ScrollView {
public:
    static ZyScrollView* create();
    // The priority taken on the last entry: one step more urgent than the current screen's most
    // urgent one at that moment.
    int getRegisteredPriority() const { return m_registeredPriority; }
    void registerWithTouchDispatcher() override;

protected:
    ZyScrollView() = default;

private:
    int m_registeredPriority = 0;
};
