// A bitmap-font number that counts to its target, and the action that counts it.
#pragma once

#include <cstdint>

#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/text/BitmapLabel.h"

// The fonts follow the element order: water, fire, wood, light, dark; anything else red.
enum ZyBlinkNumberLabelType : int {
    kBlinkNumberBlue = 0,
    kBlinkNumberRed = 1,
    kBlinkNumberGreen = 2,
    kBlinkNumberYellow = 3,
    kBlinkNumberPurple = 4,
};

class ZyBlinkNumberLabel : public engine::BitmapLabel {
public:
    static const int kJumpTag = 10;
    static const int kScaleTag = 11;

    // A missing font gives an empty label that still counts (and logs), so no caller breaks.
    static ZyBlinkNumberLabel* create(const std::string& fntFile);
    static ZyBlinkNumberLabel* createWithType(int type);
    static std::string fontForType(int type);

    // The format is "%d" by default; it must hold one %d.
    void setFormateString(const std::string& format) { m_format = format; }
    void setNumber(int number);
    int getNumber() const { return m_number; }
    void clearToZero();
    void blinkToNumber(int number, float seconds);
    void hideAndClearToZero(float seconds);

    void onEnter() override;

private:
    ZyBlinkNumberLabel() = default;
    bool initWithFont(const std::string& fntFile);

    int m_number = 0;
    std::string m_format = "%d";
    engine::Point m_rest;
    bool m_restTaken = false;
};

// Counts a blink label from its number to the target over the duration.
class ZyNumberBlink : public engine::IntervalAction {
public:
    static ZyNumberBlink* create(float seconds, int target);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    ZyNumberBlink* clone() const override { return create(getDuration(), m_target); }

private:
    ZyNumberBlink() = default;
    int m_target = 0;
    int m_start = 0;
    int64_t m_difference = 0;  // may span the whole int range
};
