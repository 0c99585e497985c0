// Pet head cells.
#include "Global/UI/ZyHeadCellFactory.h"

#include "Global/Manager/ResourceManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Global/Utils/ZyNumbers.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

// Builds pet head cells and updates existing ones, redoing just the parts whose values changed.
// Creating and fixing both end in fixSprite, which reads the cell's node tag as a packed record of
// what is shown, runs the looks, element and added steps in that order, and stores a newly packed
// tag. Each step compares its own digits and corrects them in a running copy. The tag of a cell
// therefore belongs to this code, and setting it elsewhere would mislead the next comparison. The
// flag here is shared by all cells and, once cleared, is not set again in this code.
bool ZyHeadCellFactory::sm_fixProp = true;

namespace {
// Looks a frame up without the missing-file notice.
engine::SpriteFrame* quietFrame(const std::string& name) {
    // The old notice setting is saved and put back rather than simply switched on, so a caller
    // that had already silenced it stays silenced.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const bool notice = files->isMissingFileNotice();
    files->setMissingFileNotice(false);
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    files->setMissingFileNotice(notice);
    return frame;
}

// A missing texture leaves the cell with the picture it had. Trimming takes 4 off the width and
// height but keeps the rectangle's origin, so a 100 x 100 picture gives a 96 x 96 cell.
void showImage(ZySprite* cell, const std::string& file, bool trimmed) {
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    engine::Size size = texture->getContentSize();
    if (trimmed) size = engine::Size(size.width - 4, size.height - 4);
    cell->setTexture(texture);
    cell->setTextureRect(engine::Rect(engine::Point(), size));
}

void removeTag(engine::Node* node, int tag) {
    if (node->getChildByTag(tag)) node->removeChildByTag(tag, true);
}

// The corner anchor and the negative position let the icon stick out of the cell by 3 and 2. Main
// and sub icons share this spot, so any distance between them has to come from the frames
// themselves.
ZySprite* elementIcon(engine::SpriteFrame* frame) {
    ZySprite* icon = ZySprite::create();
    icon->setDisplayFrame(frame);
    icon->setAnchorPoint(engine::Point());
    icon->setPosition(engine::Point(-3, -2));
    return icon;
}
}  // namespace

ZyHeadCellBlinkBg* ZyHeadCellBlinkBg::create(const std::string& imageFile) {
    auto* bg = new ZyHeadCellBlinkBg();
    return engine::finishCreate(bg, bg->initWithFile(imageFile));
}

void ZyHeadCellBlinkBg::onEnter() {
    ZySprite::onEnter();
    // A node can enter more than once; without this stop each entry would add another endless fade
    // on top of the running one.
    stopAllActions();
    runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.8f), engine::FadeOut::create(0.8f),
                                  engine::Delay::create(2.5f)})));
}

// Values come from pet records of the server: out of their ranges the packed tag saturates
// instead of overflowing (the cell then only rebuilds more often).
int ZyHeadCellFactory::packTag(int looks, int mainElement, int subElement, int added) {
    // Summed in 64 bits so that a huge looks value cannot overflow before the clamp. Looks 25,
    // main 2, sub -1 and added 7 give 350000 + 5000 + 200 + 7 = 355207.
    int64_t tag = 0;
    if (ZY_ASSERT(looks >= -10)) tag += (static_cast<int64_t>(looks) + 10) * 10000;
    if (ZY_ASSERT(mainElement >= -3)) tag += (static_cast<int64_t>(mainElement) + 3) * 1000;
    if (ZY_ASSERT(subElement >= -3)) tag += (static_cast<int64_t>(subElement) + 3) * 100;
    if (ZY_ASSERT(added >= 0 && added <= 297)) tag += added;
    return ZyClampToInt(tag);
}

ZySprite* ZyHeadCellFactory::createSprite(int looks, int mainElement, int subElement, int added) {
    ZySprite* cell = ZySprite::create();
    fixSprite(cell, looks, mainElement, subElement, added);
    return cell;
}

// The cell is built first because the button takes its size from the finished picture.
ZyButton* ZyHeadCellFactory::createButton(int looks, int mainElement, int subElement, int added) {
    ZyButton* button = ZyButton::create();
    ZySprite* cell = createSprite(looks, mainElement, subElement, added);
    button->setButtonImage(cell, nullptr, nullptr);
    button->setContentSize(cell->getContentSize());
    return button;
}

void ZyHeadCellFactory::fixButton(ZyButton* button, int looks, int mainElement, int subElement,
                                  int added) {
    if (!button) return;
    // A normal image of another class cannot serve as a cell, so it is replaced by a new one while
    // the pressed and disabled images are kept.
    auto* cell = dynamic_cast<ZySprite*>(button->getNormalImage());
    if (!cell) {
        cell = ZySprite::create();
        button->setButtonImage(cell, button->getPressedImage(), button->getDisabledImage());
    }
    fixSprite(cell, looks, mainElement, subElement, added);
}

void ZyHeadCellFactory::fixSprite(ZySprite* cell, int looks, int mainElement, int subElement,
                                  int added) {
    if (!cell) return;
    // The steps change this copy, not the node. The looks step must come first, since the added
    // label is placed by the size of the picture it sets.
    int tag = cell->getTag();
    fixLooks(cell, looks, tag);
    fixElements(cell, mainElement, subElement, tag);
    fixAdded(cell, added, tag);
    // Packed from the arguments, not from the running copy, and stored last, once the children
    // match it.
    cell->setTag(packTag(looks, mainElement, subElement, added));
}

void ZyHeadCellFactory::fixLooks(ZySprite* cell, int looks, int& tag) {
    if (tagLooks(tag) == looks) return;
    if (looks == kLooksEmpty) {
        // Without the frame the cell keeps its former picture.
        if (engine::SpriteFrame* frame = quietFrame("teamborder_grey.png"))
            cell->setDisplayFrame(frame);
    } else if (looks == kLooksRemove) {
        showImage(cell, "pet_remove_bg.png", false);
    } else if (looks == kLooksUnknown) {
        showImage(cell, kZyUnknownPetHead, false);
        // Only a cell that already hangs in a button has something to disable; a bare cell just
        // gets the picture.
        if (auto* button = dynamic_cast<ZyButton*>(cell->getParent()))
            button->setButtonState(kZyButtonStateDisabled, true);
    } else {
        showImage(cell, ResourceManager::sharedInstance()->getPetHeadFile(looks)->getString(),
                  true);
    }
    // The marks are negative and have no backdrop. Between two real heads the backdrop is kept, so
    // its blinking goes on undisturbed.
    if (looks < 0) {
        removeTag(cell, kBackdropTag);
    } else if (!cell->getChildByTag(kBackdropTag)) {
        if (ZyHeadCellBlinkBg* backdrop = ZyHeadCellBlinkBg::create("headcell_blinkBg.png")) {
            if (engine::SpriteFrame* frame = quietFrame("headcell_bg.png")) {
                ZySprite* inner = ZySprite::create();
                inner->setDisplayFrame(frame);
                inner->setColor(engine::Color3(0, 0, 0));
                inner->setOpacity(175);
                inner->setAnchorPoint(engine::Point());
                // Below zero in z, so this dark layer is drawn behind the backdrop's own image.
                backdrop->addChild(inner, -1);
            }
            const engine::Size head = cell->getContentSize();
            // Adds back the 4 that showImage trimmed. A 96 wide head gives 96 / 100, a backdrop
            // scale of 0.96.
            const engine::Size full(head.width + 4, head.height + 4);  // the untrimmed picture
            backdrop->setAnchorPoint(engine::Point());
            if (full.width > 0 && full.height > 0) {
                backdrop->setScaleX(head.width / full.width);
                backdrop->setScaleY(head.height / full.height);
            }
            cell->addChild(backdrop, -10, kBackdropTag);
        }
    }
    // Replaces the looks digits and keeps the lower four, which the next steps still compare. With
    // looks going from 25 to 30, 355207 becomes 405207.
    tag = ZyClampToInt((static_cast<int64_t>(looks) + 10) * 10000 + tag % 10000);
}

void ZyHeadCellFactory::fixElements(ZySprite* cell, int mainElement, int subElement, int& tag) {
    if (tagMainElement(tag) != mainElement) {
        // The old icon goes even when no new one follows, so a changed element never leaves a
        // stale icon behind.
        removeTag(cell, kMainElementTag);
        if (mainElement != -1 && sm_fixProp) {
            // Element 2 asks for prop002.png; -1 stands for no element and asks for nothing.
            engine::SpriteFrame* frame = quietFrame(ZySafeFormat("prop%.3d.png", mainElement));
            if (frame)
                cell->addChild(elementIcon(frame), 10, kMainElementTag);
            else if (mainElement >= 0 && mainElement <= 4)
                sm_fixProp = false;  // the set has no element icons: stop asking for them
        }
        // Swaps the thousands digit alone: main 2 to 4 turns 355207 into 357207.
        tag = ZyClampToInt(static_cast<int64_t>(tag) / 10000 * 10000 +
                           (static_cast<int64_t>(mainElement) + 3) * 1000 + tag % 1000);
    }
    if (tagSubElement(tag) != subElement) {
        removeTag(cell, kSubElementTag);
        // Swaps the hundreds digit alone: sub -1 to 1 turns 357207 into 357407.
        tag = ZyClampToInt(static_cast<int64_t>(tag) / 1000 * 1000 +
                           (static_cast<int64_t>(subElement) + 3) * 100 + tag % 100);
        if (subElement != -1) {
            if (engine::SpriteFrame* frame =
                    quietFrame(ZySafeFormat("subprop%.3d.png", subElement)))
                cell->addChild(elementIcon(frame), 10, kSubElementTag);
        }
    }
}

void ZyHeadCellFactory::fixAdded(ZySprite* cell, int added, int& tag) {
    if (tagAdded(tag) == added) return;
    removeTag(cell, kAddedTag);
    // Integer division clears the last two digits before the new value goes in: added 7 to 12
    // turns 357407 into 357412. This stands before the return below so that 0 is recorded too.
    tag = ZyClampToInt(static_cast<int64_t>(tag) / 100 * 100 + added);
    if (added == 0) return;
    if (ZyLabel* label = ZyLabel::create(ZySafeFormat("+%d", added), "JLinXin.ttf", 28)) {
        // With this anchor the label's top right corner sits on that of the cell, and z 20 keeps
        // it above the icons at 10.
        label->setAnchorPoint(engine::Point(1, 1));
        const engine::Size& size = cell->getContentSize();
        label->setPosition(engine::Point(size.width, size.height));
        cell->addChild(label, 20, kAddedTag);
    }
}
