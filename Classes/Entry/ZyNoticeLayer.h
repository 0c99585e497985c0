// The scrolling notice strip: the client text and the server's notices, each label crossing the
// top of the screen from right to left in turn at 80 points a second.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

class ZyLabel;

class ZyNoticeLayer : public engine::Layer {
public:
    static constexpr float kSpeed = 80;
    // Each label starts this long after its predecessor stopped moving; the first waits
    // kEdgeWait before it starts and the last as long after it stopped.
    static constexpr float kGap = 2;
    static constexpr float kEdgeWait = 1;
    static constexpr float kOvershoot = 100;
    static constexpr int kLabelZOrder = 100;

    // The texts of the data manager's notice record at this moment.
    static ZyNoticeLayer* create();
    ~ZyNoticeLayer() override;
    void onEnter() override;
    void onExit() override;

    // Label `index` has crossed: it hides; after the last, the server notices are cleared, so
    // a strip built later shows them no more (the client text stays).
    void setstr(int index);

    const std::vector<std::string>& getTexts() const { return m_texts; }
    ZyLabel* getBaseLabel() const { return m_base; }
    // The scrolling labels, in order.
    const std::vector<ZyLabel*>& getLabels() const { return m_labels; }

protected:
    ZyNoticeLayer() = default;
    bool init() override;

private:
    void layOut();
    void labelDone(engine::Node* label);

    std::vector<std::string> m_texts;
    ZyLabel* m_base = nullptr;
    std::vector<ZyLabel*> m_labels;
};
