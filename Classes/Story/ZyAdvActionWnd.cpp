// Story windows: pictures placed by keyword or number, moves and fades built into two chains,
// and the talk frame with its markup, wrapped lines and portrait.
#include "Story/ZyAdvActionWnd.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/StringUtil.h"
#include "Global/Utils/ZyNumbers.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Values.h"
#include "engine/scene/Director.h"

namespace {

// Turns story steps into pictures on screen and the actions that animate them. Set() finds or
// loads the picture, scales and places it, and adds the step's move or fade to the handler;
// FlushAction() then puts the delay in front and starts everything, so it must follow Set(). The
// handler keeps two chains: A runs on the picture itself, B is copied onto each of its children.
// The talk window uses the same path with a frame picture, to which it adds wrapped text lines and
// a portrait. Exit() drops the chains and the children.
const float kMinScale = 0.000001f;
const char* const kZeroTag = "DEFAULT_ZERO_TAG";

// Looks at the first character only: "12,40" and "-5" count as numbers, while a leading space or
// letter makes the text a keyword.
bool isNumeric(const std::string& text) {
    return !text.empty() &&
           (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '+' || text[0] == '-');
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Matches by prefix, so "LeftB" and "LeftPos" count as sides just as "Left" does.
bool isSide(const std::string& text) {
    return startsWith(text, "Left") || startsWith(text, "Right");
}

bool isEnd(const std::string& text) {
    return startsWith(text, "Top") || startsWith(text, "Bottom");
}

// "a" or "a,b": each integer read from its first digit or sign; y is 0 without a comma.
engine::Point numericPos(const std::string& text) {
    int x = StringUtil::toInt(text.c_str());
    int y = 0;
    std::size_t comma = text.find(',');
    if (comma != std::string::npos) {
        std::size_t at = comma + 1;
        // Skips whatever stands between the comma and the number, so "120, 45" reads as (120, 45).
        while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])) &&
               text[at] != '+' && text[at] != '-')
            ++at;
        y = StringUtil::toInt(text.c_str() + at);
    }
    return engine::Point(static_cast<float>(x), static_cast<float>(y));
}

// Takes 64-bit values so that sums of window and picture sizes cannot overflow before they become
// floats.
engine::Point pos(int64_t x, int64_t y) {
    return engine::Point(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

// ----- picture -----

ZyAdvPicture* ZyAdvPicture::create(const std::string& file) {
    auto* sprite = new ZyAdvPicture();
    if (sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

// Passes the opacity on to child sprites, so that they change together with the picture.
void ZyAdvPicture::setOpacity(uint8_t opacity) {
    engine::Sprite::setOpacity(opacity);
    engine::Array* children = getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(children->objectAtIndex(i)))
            sprite->setOpacity(opacity);
    }
}

// ----- handler -----

ZyAdvActionWnd::ZyAdvActionHandler::~ZyAdvActionHandler() { clear(); }

void ZyAdvActionWnd::ZyAdvActionHandler::setChain(engine::IntervalAction*& chain,
                                                  engine::IntervalAction* action) {
    // Retain comes before release because the new action may be the current chain itself, or a
    // sequence built around it; releasing first could free it while it is still needed.
    if (action) action->retain();
    if (chain) chain->release();
    chain = action;
}

void ZyAdvActionWnd::ZyAdvActionHandler::clear() {
    setChain(m_chainA, nullptr);
    setChain(m_chainB, nullptr);
}

void ZyAdvActionWnd::ZyAdvActionHandler::sequenceAction(engine::IntervalAction* action,
                                                        bool prepend) {
    if (!action) return;
    if (prepend) {
        // Each chain needs its own object, since an action keeps the state of one run on one node.
        // Both chains get the step even when they were empty, so the picture and its children are
        // held back equally.
        engine::IntervalAction* copy = action->clone();
        setChain(m_chainA, m_chainA ? engine::Sequence::create({action, m_chainA}) : action);
        setChain(m_chainB, m_chainB ? engine::Sequence::create({copy, m_chainB}) : copy);
        return;
    }
    float a = m_chainA ? m_chainA->getDuration() : 0;
    // An appended action goes on chain A only, but must not start before chain B has ended. With A
    // at 1 second and B at 3, a wait of 2 seconds is put in between and the action starts at 3.
    if (m_chainB && m_chainB->getDuration() > a) {
        engine::Delay* wait = engine::Delay::create(m_chainB->getDuration() - a);
        setChain(m_chainA, m_chainA ? engine::Sequence::create({m_chainA, wait, action})
                                    : engine::Sequence::create({wait, action}));
    } else {
        setChain(m_chainA, m_chainA ? engine::Sequence::create({m_chainA, action}) : action);
    }
}

// Added actions run at the same time as what the chain already holds, so the chain becomes as long
// as its longest part.
void ZyAdvActionWnd::ZyAdvActionHandler::spawnAction(engine::IntervalAction* action,
                                                     Assignment kind) {
    if (!action) return;
    if (kind == kChainA || kind == kBoth)
        setChain(m_chainA, m_chainA ? engine::Parallel::create({m_chainA, action}) : action);
    if (kind == kChainB || kind == kBoth) {
        // For both chains, B gets a clone because A already holds the original.
        engine::IntervalAction* b = kind == kBoth ? action->clone() : action;
        setChain(m_chainB, m_chainB ? engine::Parallel::create({m_chainB, b}) : b);
    }
}

// Starts the chains but keeps them, so getActionDuration() still answers afterwards; clear() is
// what empties them.
void ZyAdvActionWnd::ZyAdvActionHandler::flushAction() {
    if (!m_target) return;
    if (m_chainA) m_target->runAction(m_chainA);
    if (!m_chainB) return;
    engine::Array* children = m_target->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        if (auto* child = dynamic_cast<engine::Node*>(children->objectAtIndex(i)))
            child->runAction(m_chainB->clone());
    }
}

float ZyAdvActionWnd::ZyAdvActionHandler::getActionDuration() const {
    float a = m_chainA ? m_chainA->getDuration() : 0;
    float b = m_chainB ? m_chainB->getDuration() : 0;
    // The chains run side by side, so the longer one decides when the whole step is over.
    return std::max(a, b);
}

// ----- picture window -----

ZyAdvActionWnd* ZyAdvActionWnd::create() {
    auto* wnd = new ZyAdvActionWnd();
    if (wnd->init()) {
        wnd->autorelease();
        return wnd;
    }
    delete wnd;
    return nullptr;
}

bool ZyAdvActionWnd::init() {
    if (!ZyLayer::init()) return false;
    setContentSize(
        engine::Size(static_cast<float>(windowWidth()), static_cast<float>(windowHeight())));
    return true;
}

int ZyAdvActionWnd::windowWidth() {
    return ZyTruncateToInt(engine::Director::getInstance()->getWinSize().width);
}

int ZyAdvActionWnd::windowHeight() {
    return ZyTruncateToInt(engine::Director::getInstance()->getWinSize().height);
}

void ZyAdvActionWnd::Set(const XMLEffect& step) {
    // A step with the same picture id keeps the existing picture where it is and only adds to its
    // actions. A new id removes all children first.
    if (step.imgId != m_imgId) {
        m_imgId = step.imgId;
        removeAllChildren();
        m_handler.setTarget(nullptr);
        m_pictureWidth = m_pictureHeight = 0;
        const std::string* file = ZyStoryManager::sharedInstance()->GetResFile(step.imgId);
        // An id without a file, or a file that does not load, leaves the window with no picture
        // and the handler with no target, and the rest of the step is skipped.
        if (ZyAdvPicture* picture = file ? ZyAdvPicture::create(*file) : nullptr) {
            addChild(picture, 0, kPictureTag);
            m_handler.setTarget(picture);
            m_pictureWidth = ZyTruncateToInt(picture->getContentSize().width);
            m_pictureHeight = ZyTruncateToInt(picture->getContentSize().height);
            float W = static_cast<float>(windowWidth());
            // Only shrinks: a picture 1280 wide in a 640 window gets 0.5, a narrower one stays at
            // 1. The stored width and height remain the unscaled ones.
            picture->setScale(m_pictureWidth > 0 ? std::min(1.0f, W / m_pictureWidth) : 1.0f);
            picture->setPosition(W / 2, static_cast<float>(windowHeight()) / 2);
        }
    }
    if (engine::Node* picture = getChildByTag(kPictureTag)) {
        applyScaleAndDelay(step, picture);
        createAction(step, picture);
    }
}

void ZyAdvActionWnd::applyScaleAndDelay(const XMLEffect& step, engine::Node* picture) {
    // A scale of zero or less means the step gives none, so the present scale, including the fit
    // to the window, is kept. Each axis is decided separately.
    if (step.scaleX > kMinScale) picture->setScaleX(step.scaleX);
    if (step.scaleY > kMinScale) picture->setScaleY(step.scaleY);
    m_delay = step.delay;
}

void ZyAdvActionWnd::createAction(const XMLEffect& step, engine::Node* picture) {
    if (step.actionKind == 1) {
        GetImgPos(m_start, step.oriPos, m_dest, step.desPos);
        // The picture jumps to its start at once, before FlushAction(), so it already waits there
        // during the delay. When start and destination are equal no move is made.
        picture->setPosition(m_start);
        // The move goes on chain A only, because children follow their parent anyway. A move time
        // of 100 lasts 0.3 seconds.
        if (m_dest != m_start)
            m_handler.spawnAction(engine::MoveTo::create(step.moveTime * 0.003f, m_dest),
                                  ZyAdvActionHandler::kChainA);
        return;
    }
    if (step.actionKind == 2) {
        auto* colorable = dynamic_cast<engine::Colorable*>(picture);
        float t = step.alphaTime * 0.0015f;
        int from = step.oriAlpha, to = step.desAlpha;
        engine::IntervalAction* fade = nullptr;
        // The two alphas choose the direction rather than exact levels: 50 to 200 sets the opacity
        // to 0 and fades in fully. Equal values of 255 or 0 become a fade of no length that just
        // sets the end state, and any other equal pair fades to that value over the given time.
        if (from < to || (from == to && to == 255)) {
            if (colorable) colorable->setOpacity(0);
            fade = engine::FadeIn::create(from < to ? t : 0);
        } else if (to < from || to == 0) {
            fade = engine::FadeOut::create(to < from ? t : 0);
        } else {
            fade = engine::FadeTo::create(t, static_cast<uint8_t>(to));
        }
        // Children get the fade too, through chain B, so text and portrait appear and vanish with
        // the frame.
        m_handler.spawnAction(fade, ZyAdvActionHandler::kBoth);
        return;
    }
    // Any other kind has no animation: the picture is put straight at its destination.
    GetImgPos(m_start, step.oriPos, m_dest, step.desPos);
    picture->setPosition(m_dest);
}

engine::Point ZyAdvActionWnd::GetImgPos(const std::string& text, int W, int H, int w, int h) {
    // Numbers are used as they stand; the window and picture sizes matter only for keywords.
    if (isNumeric(text)) return numericPos(text);
    const int64_t WW = W, HH = H, ww = w, hh = h;
    struct Keyword {
        const char* name;
        engine::Point at;
    };
    // Names must match exactly. In a 640 wide window with a 200 wide picture, "Left" gives x -100
    // and "Right" 740, half a picture beyond the edge, while "LeftB" gives -200 and "RightB" 640,
    // a whole picture width to the left or the edge itself.
    const Keyword table[] = {
        {"Left", pos(-(ww / 2), HH / 2)},
        {"Right", pos(WW + ww / 2, HH / 2)},
        {"Top", pos(WW / 2, HH + hh / 2)},
        {"Bottom", pos(WW / 2, -(hh / 2))},
        {"Center", pos(WW / 2, HH / 2)},
        {"LeftB", pos(-ww, 170)},
        {"RightB", pos(WW, 170)},
        {"TopB", pos((WW - ww) / 2, -hh)},
        {"BottomB", pos((WW - ww) / 2, HH)},
        {"CenterB", pos((WW - ww) / 2, 170)},
        {"LeftPos", pos(-ww, 118)},
        {"RightPos", pos(WW, 118)},
        {"TopPos", pos(74, -hh)},
        {"BottomPos", pos(74, HH)},
        {"CenterPos", pos(74, 118)},
    };
    for (const Keyword& k : table) {
        if (text == k.name) return k.at;
    }
    // An unknown or empty keyword gives the lower-left corner of a picture centred in the window.
    return pos((WW - ww) / 2, (HH - hh) / 2);
}

engine::Point ZyAdvActionWnd::GetImgPos(const std::string& text) const {
    return GetImgPos(text, windowWidth(), windowHeight(), m_pictureWidth, m_pictureHeight);
}

void ZyAdvActionWnd::ResolvePair(const std::string& origin, const std::string& destination, int W,
                                 int H, int w, int h, const engine::Point* pictureAt,
                                 engine::Point& start, engine::Point& dest) {
    start = GetImgPos(origin, W, H, w, h);
    dest = GetImgPos(destination, W, H, w, h);
    const bool originNumeric = isNumeric(origin);
    if (isNumeric(destination)) {
        // With a numeric destination, a keyword origin is lined up with it so that the move is
        // straight. "Left" to "300,200" with a 200 wide picture starts at (-100, 200) and slides
        // sideways; a "Center" origin starts at the destination, so nothing moves. Two numeric
        // points are left alone.
        if (originNumeric) return;
        if (startsWith(origin, "Center"))
            start = dest;
        else if (isSide(origin))
            start.y = dest.y;
        else if (isEnd(origin))
            start.x = dest.x;
        return;
    }
    // A keyword destination takes the other coordinate from the start: "300,200" to "Right" in a
    // 640 wide window with a 200 wide picture ends at (740, 200).
    if (isSide(destination))
        dest.y = start.y;
    else if (isEnd(destination))
        dest.x = start.x;
    const bool same = !originNumeric && origin == destination;
    // The same keyword twice, or a "Center" origin, means the place where the picture is now. The
    // destination is aligned again below because start has just changed; with the same keyword it
    // equals start, so no move follows. Without a picture the keyword positions stand.
    if ((same || startsWith(origin, "Center")) && pictureAt) {
        start = *pictureAt;
        if (same) {
            dest = start;
        } else if (isSide(destination)) {
            dest.y = start.y;
        } else if (isEnd(destination)) {
            dest.x = start.x;
        }
    }
}

void ZyAdvActionWnd::GetImgPos(engine::Point& start, const std::string& origin, engine::Point& dest,
                               const std::string& destination) const {
    engine::Node* picture = getPicture();
    engine::Point at = picture ? picture->getPosition() : engine::Point();
    ResolvePair(origin, destination, windowWidth(), windowHeight(), m_pictureWidth, m_pictureHeight,
                picture ? &at : nullptr, start, dest);
}

void ZyAdvActionWnd::FlushAction() {
    // The delay is in milliseconds and goes in front only now, after Set() has added its actions,
    // so it holds back all of them on both chains.
    if (m_delay >= 1)
        m_handler.sequenceAction(engine::Delay::create(m_delay * 0.001f), /*prepend=*/true);
    engine::Node* picture = getPicture();
    // Nothing starts without a picture that is also the handler's target.
    if (!picture || m_handler.getTarget() != picture) return;
    m_handler.flushAction();
    float sx = picture->getScaleX(), sy = picture->getScaleY();
    engine::Array* children = picture->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* child = dynamic_cast<engine::Node*>(children->objectAtIndex(i));
        if (!child) continue;
        // Undoes the picture's scale for its children, so text on a frame scaled to 0.5 gets 2 and
        // keeps its own size. A scale of 0 is left out to avoid dividing by it.
        if (sx != 0) child->setScaleX(1 / sx);
        if (sy != 0) child->setScaleY(1 / sy);
    }
}

void ZyAdvActionWnd::Exit() {
    m_handler.clear();
    m_handler.setTarget(nullptr);
    removeAllChildren();
}

// ----- talk window -----

ZyAdvTalkWnd* ZyAdvTalkWnd::create() {
    auto* wnd = new ZyAdvTalkWnd();
    if (wnd->init()) {
        wnd->autorelease();
        return wnd;
    }
    delete wnd;
    return nullptr;
}

void ZyAdvTalkWnd::Set(const XMLEffect& step) {
    m_imgId = step.imgId;
    int frame = StringUtil::toInt(step.imgId.c_str());
    // An id that does not begin with a usable number reads as 0 and falls back to the default
    // frame.
    if (frame == 0) {
        m_imgId = kZeroTag;
        frame = kZeroFrame;
    }
    m_pictureTag = frame;
    // Frames are kept as children under their number, so a frame used before is found again rather
    // than loaded anew.
    engine::Node* picture = getChildByTag(frame);
    if (!picture) {
        if (ZyAdvPicture* made = ZyAdvPicture::create(ZySafeFormat("talkwnd_%d.png", frame))) {
            addChild(made, 0, frame);
            made->setPosition(static_cast<float>(windowWidth()) / 2,
                              static_cast<float>(windowHeight()) / 2);
            picture = made;
        }
    }
    m_handler.setTarget(picture);
    if (!picture) return;
    applyScaleAndDelay(step, picture);
    const engine::Size& size = picture->getContentSize();
    // Measured after the step's scale is applied and, unlike in the picture window, includes it,
    // because the line width below depends on the size on screen.
    m_pictureWidth = ZyTruncateToInt(size.width * picture->getScaleX());
    m_pictureHeight = ZyTruncateToInt(size.height * picture->getScaleY());
    // The text's middle depends on the frame number: for a height of 200, frame 3 gives 116, frame
    // 4 gives 84 and frame 101 gives 100.
    m_textCenterY = size.height / 2 + (frame > 100 ? 0 : (frame % 2 != 0 ? 16 : -16));
    // Lines may fill four fifths of the frame: 600 wide gives 480. This and the text's middle must
    // be set before ParseString() uses them.
    m_widthLimit = m_pictureWidth - m_pictureWidth / 5;
    ParseString(step.msg);
    setPhoto(step);
    m_delay = step.delay;
    createAction(step, picture);
}

// Replaces each bracketed part by what it shows. "Hi [rolename]!" takes in the nickname,
// "[color=0xff0000 Stop]" leaves "Stop", and "[abc/def]" leaves "abc".
std::string ZyAdvTalkWnd::ShowMarkup(const std::string& text, const std::string& nickname) {
    // Built as it goes: a shown text is never scanned again, and a text of many markups costs
    // its length rather than its length squared.
    std::string out;
    std::size_t at = 0;
    for (;;) {
        std::size_t open = text.find('[', at);
        if (open == std::string::npos) break;
        std::size_t close = text.find(']', open + 1);
        // An opening bracket that is never closed is not markup; it and the rest of the text are
        // kept as written.
        if (close == std::string::npos) break;
        out.append(text, at, open - at);
        const std::string inner = text.substr(open + 1, close - open - 1);
        std::size_t color = inner.find("color=");
        if (color != std::string::npos) {
            // The colour value runs from its "0x" to the first space; a markup without either
            // shows nothing.
            std::size_t hex = inner.find("0x", color);
            std::size_t space = inner.find(' ', hex == std::string::npos ? color : hex);
            if (space != std::string::npos) out.append(inner, space + 1, std::string::npos);
        } else if (inner.find("rolename") != std::string::npos) {
            out += nickname;
        } else {
            // Without a slash find() returns npos, and the whole inner text is appended.
            out.append(inner, 0, inner.find('/'));
        }
        at = close + 1;
    }
    out.append(text, at, std::string::npos);
    return out;
}

// Counts columns of 12 units, one for ASCII and two for other characters. A limit of 480 breaks
// before the next character once 40 columns are filled. An empty text gives no lines.
std::vector<std::string> ZyAdvTalkWnd::SplitLines(const std::string& text, int widthLimit) {
    std::vector<std::string> lines;
    std::string line;
    int64_t count = 0;
    const char* p = text.c_str();
    while (*p) {
        const char* next = StringUtil::CharNext(p);
        // Stops when the position does not advance, which would otherwise loop forever.
        if (next == p) break;
        const int width = static_cast<unsigned char>(*p) < 0x80 ? 1 : 2;
        // A backslash ends the line and is not shown; two in a row give an empty line. The new
        // line starts with its count at 1, so it holds one column less than others.
        if (*p == '\\') {
            lines.push_back(line);
            line.clear();
            // The check for a non-empty line keeps a very small limit from pushing empty lines:
            // each line then takes at least one character.
            count = 1;
        } else if ((count + 1) * 12 > widthLimit && !line.empty()) {
            lines.push_back(line);
            line.assign(p, next);
            count = width;
        } else {
            line.append(p, next);
            count += width;
        }
        p = next;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void ZyAdvTalkWnd::ParseString(const std::string& text) {
    // The same text again keeps the labels as they are. The flag lets an empty first text through,
    // as it would equal the initial empty string.
    if (m_parsed && text == m_lastText) return;
    m_parsed = true;
    m_lastText = text;
    std::string nickname;
    if (ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData()) {
        if (engine::String* name = player->getNickName()) nickname = name->getCString();
    }
    m_lines = SplitLines(ShowMarkup(text, nickname), m_widthLimit);
    engine::Node* frame = getChildByTag(m_pictureTag);
    if (!frame) return;
    // Only the lines go: the portrait stays, since it is added again only when it changes.
    while (frame->getChildByTag(kLineTag)) frame->removeChildByTag(kLineTag);
    const float n = static_cast<float>(m_lines.size());
    const float scaleY = frame->getScaleY() != 0 ? frame->getScaleY() : 1;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        ZyLabel* label = ZyLabel::create(m_lines[i], "JLinXin.ttf", 24);
        if (!label) continue;
        label->setAnchorPoint(engine::Point(0, 0.5f));
        // Lines start at a tenth of the frame's width, which with the four-fifths limit leaves a
        // tenth free on the right. Three lines sit at 32, 0 and -32 around the text's middle.
        // Dividing by the scale keeps them 32 apart on screen: at 0.5 they are 64 apart inside the
        // frame.
        label->setPosition(
            0.1f * frame->getContentSize().width,
            m_textCenterY + ((n * 0.5f - static_cast<float>(i) - 0.5f) * 32) / scaleY);
        frame->addChild(label, 100, kLineTag);
    }
}

void ZyAdvTalkWnd::setPhoto(const XMLEffect& step) {
    engine::Node* frame = getChildByTag(m_pictureTag);
    if (!frame || step.imgId.empty()) return;
    const std::string& id = step.imgId;
    std::size_t space = id.find(' ');
    std::size_t r = id.find('R');
    // The portrait stands on the right when the id has a space with no "R" before it. "7 R" uses
    // the file of "7" on the right; "7" alone uses the same file on the left.
    const bool right = space != std::string::npos && (r == std::string::npos || r > space);
    const std::string name = right ? id.substr(0, space) : id;
    const std::string* file = ZyStoryManager::sharedInstance()->GetResFile(name);
    // An unknown id or the file already shown leaves the present portrait in place.
    if (!file || *file == m_portraitFile) return;
    m_portraitFile = *file;
    m_portraitRight = right;
    frame->removeChildByTag(kPortraitTag);
    engine::Sprite* portrait = engine::Sprite::create(*file);
    if (!portrait) return;
    const engine::Size& size = frame->getContentSize();
    const float quarter = static_cast<float>(windowWidth()) * 0.25f;
    // In a 640 wide window the offset is 160, so on a frame 600 wide the portrait stands at 140 or
    // 460, with its position 100 above the frame's top. Its z of -10 puts it behind the frame.
    portrait->setPosition(size.width * 0.5f + (right ? quarter : -quarter), size.height + 100);
    frame->addChild(portrait, -10, kPortraitTag);
}
