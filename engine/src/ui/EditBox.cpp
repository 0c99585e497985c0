// Edit boxes and the one keyboard.
#include "engine/ui/EditBox.h"

#include "base/Utf8.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "ui/WidgetSupport.h"

namespace engine {

namespace {
// A text field that shows its text through a child label and shares one keyboard with the other
// boxes. Changes of text, placeholder, colour or password mode end in updateLabel(), which picks
// what to show. This pointer names the one box that has the keyboard; opening another closes it
// here first, and the delegates hear of both. Lengths count code points and not bytes.
EditBox* s_keyboardBox = nullptr;  // not retained: a box gives the keyboard up before it goes
const char kPasswordDot[] = "\xE2\x97\x8F";  // U+25CF
constexpr float kTextInset = 5;
}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new EditBox();
    return finishCreate(box, box->initWithSizeAndBackground(size, background));
}

EditBox::~EditBox() {
    // Cleared without a call to the delegate, which would otherwise get a box that is being
    // destroyed.
    if (s_keyboardBox == this) s_keyboardBox = nullptr;
}

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* background) {
    if (!background || !Control::init()) return false;
    m_label = Label::create();
    if (!m_label) return false;
    m_background = background;
    m_background->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(m_background);
    m_label->setAnchorPoint(Point(0, 0.5f));
    addChild(m_label, 1);
    setAnchorPoint(Point(0.5f, 0.5f));
    // Comes after both children exist, because it places them and stretches the background; it
    // skips a child that is still null.
    setContentSize(size);
    updateLabel();
    return true;
}

void EditBox::updateLabel() {
    if (!m_label) return;
    m_label->setString(getDisplayedText());
    m_label->setColor(isShowingPlaceHolder() ? m_placeholderColor : m_fontColor);
}

void EditBox::setPlaceHolder(const std::string& text) {
    m_placeHolder = text;
    updateLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    m_label->setFontName(fontName);
    m_label->setFontSize(fontSize);
}

void EditBox::setFontColor(const Color3& color) {
    m_fontColor = color;
    updateLabel();
}

void EditBox::setPlaceholderFontColor(const Color3& color) {
    m_placeholderColor = color;
    updateLabel();
}

void EditBox::setPasswordMode(bool on) {
    m_passwordMode = on;
    updateLabel();
}

void EditBox::setContentSize(const Size& size) {
    Control::setContentSize(size);
    if (m_label) m_label->setPosition(Point(kTextInset, size.height / 2));
    if (!m_background) return;
    m_background->setPreferredSize(size);
    m_background->setPosition(Point(size.width / 2, size.height / 2));
}

int EditBox::characterCount(const std::string& text) {
    int count = 0;
    // nextCodePoint() moves i itself, so the loop header advances only the count.
    for (std::size_t i = 0; i < text.size(); ++count) utf8::nextCodePoint(text, i);
    return count;
}

// Cuts between code points: the first two characters of "aéb" are three bytes. A count of zero or
// less gives an empty text.
std::string EditBox::firstCharacters(const std::string& text, int count) {
    std::size_t i = 0;
    for (int seen = 0; seen < count && i < text.size(); ++seen) utf8::nextCodePoint(text, i);
    return text.substr(0, i);
}

void EditBox::setText(const std::string& text) {
    // A limit of zero or less means no limit.
    m_text = m_maxLength > 0 ? firstCharacters(text, m_maxLength) : text;
    updateLabel();
}

void EditBox::setMaxLength(int length) {
    m_maxLength = length;
    // Applies a shorter limit at once. What it cuts is lost: a longer limit later does not bring
    // it back.
    setText(m_text);
}

std::string EditBox::getDisplayedText() const {
    if (m_text.empty()) return m_placeHolder;
    if (!m_passwordMode) return m_text;
    std::string dots;
    // One dot for each code point, so "é" shows one dot although it has two bytes.
    for (int i = characterCount(m_text); i > 0; --i) dots += kPasswordDot;
    return dots;
}

bool EditBox::hasKeyboard() const { return s_keyboardBox == this; }

EditBox* EditBox::getKeyboardBox() { return s_keyboardBox; }

void EditBox::openKeyboard() {
    if (hasKeyboard() || !canTakeTouches()) return;
    // The other box's delegate hears the end of editing before this one hears the beginning.
    if (s_keyboardBox) s_keyboardBox->closeKeyboard();
    s_keyboardBox = this;
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!hasKeyboard()) return;
    // Cleared before the callback, so a delegate that closes the keyboard again causes no second
    // call.
    s_keyboardBox = nullptr;
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& text) {
    std::string before = m_text;
    setText(m_text + text);
    // An insertion that the limit cuts away entirely is not reported: with a limit of 3, adding
    // "d" to "abc" changes nothing.
    if (m_text != before && m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::pressReturn() {
    RefPtr<EditBox> hold(this);
    // Read before closeKeyboard() clears it. The delegate gets the return after the end of
    // editing, and only if this box was being edited.
    bool editing = hasKeyboard();
    closeKeyboard();
    if (editing && m_delegate) m_delegate->editBoxReturn(this);
}

void EditBox::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (!enabled) closeKeyboard();
}

void EditBox::touchEnded(Touch* touch) {
    // Tested before the base class sends its events, since a callback may move the box.
    bool inside = isTouchInside(touch);
    Control::touchEnded(touch);
    if (inside) openKeyboard();
}

void EditBox::onExit() {
    closeKeyboard();
    Control::onExit();
}

}  // namespace engine
