// The extra-evolution screen: one evolution form a page for each further target of a card's
// evolution list, swiped side by side; for a card that is itself an extra result, one page that
// turns it back into the form it came from.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "engine/base/Array.h"

namespace engine {
class ScrollView;
}
class ZyCardData;
class ZyEvolutionNode;
class ZyPetList;

class ZyExtraEvolutionDetail : public ZyLayer {
public:
    static constexpr int kTitle = 462;
    static constexpr int kReturnTitle = 466;
    static constexpr int kReturnCaption = 506;
    static constexpr int kNotice = 823;
    static constexpr int kReturnEntry = 9999;
    static constexpr int kTouchPriority = -10;
    static constexpr float kSwipe = 50;
    static constexpr float kPageWidth = 640;
    static constexpr float kPageHeight = 840;

    // None when the handbook has no entry for the card, or when the card has no target and is
    // no extra result.
    static ZyExtraEvolutionDetail* create(ZyCardData* card);
    bool init() override;
    virtual bool initWithCard(ZyCardData* card);

    // The list whose grid the pages reload after an evolution; held and handed to every page.
    void setEvolvePetList(ZyPetList* list);
    ZyPetList* getEvolvePetList() const { return m_list; }
    ZyEvolutionNode* getNodeAtIndex(int index) const;
    // The card the screen was built for.
    ZyCardData* getCard() const { return m_card; }

    int getPageCount() const { return m_pageCount; }
    int getCurrentPage() const { return m_page; }
    bool isReturnPage() const { return m_returnPage; }
    engine::ScrollView* getScrollView() const { return m_scroll; }

    void onEnter() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    void popOperationInRootLayerNotify() override;

protected:
    ZyExtraEvolutionDetail() = default;

private:
    ZyEvolutionNode* addPage(ZyCardData* card, int extraEvolve, float x);
    void turnPage(engine::Touch* touch);
    void showPageNumber();

    engine::RefPtr<engine::Array> m_pages;
    int m_pageCount = 0;
    engine::RefPtr<ZyCardData> m_card;
    engine::RefPtr<ZyCardData> m_handBookCard;
    engine::ScrollView* m_scroll = nullptr;
    engine::Point m_touchStart;
    int m_page = 0;
    engine::RefPtr<ZyPetList> m_list;
    bool m_returnPage = false;
    engine::RefPtr<engine::Array> m_resultIds;
};
