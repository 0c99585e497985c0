// A shake: the target jumps around its start position and ends exactly on it.
#pragma once

#include "engine/actions/ActionInterval.h"

class ZyShake : public engine::IntervalAction {
public:
    // A range of 0 or less leaves the target where it is.
    static ZyShake* create(float seconds, int range);

    void startWithTarget(engine::Node* target) override;
    // Offsets (lrand48() % range) - range / 2 per axis, truncated; the start position at t = 1.
    void update(float t) override;
    ZyShake* clone() const override;

    int getRange() const { return m_range; }

protected:
    ZyShake() = default;

private:
    engine::Point m_start;
    int m_range = 0;
};
