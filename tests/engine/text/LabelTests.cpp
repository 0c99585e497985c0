// Text labels under the fixed metrics: sizes, wrapping, alignment, renderings and the rig's
// read-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Texture.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

// Checks how a label turns text into lines, lines into a content size and a texture, and all of it
// into draw items. The expected numbers rest on fixed metrics: a narrow character advances half
// the font size, a wide one the full size, and a line is 1.2 times the font size high. Layout is
// compared through the label's lines, renderings are counted by a subclass that overrides
// setTexture, and the drawing test reads the result back through the rig.
std::vector<std::string> textsOf(const Label* label) {
    std::vector<std::string> out;
    for (const LabelLine& line : label->getLines()) out.push_back(line.text);
    return out;
}

// Counts renderings the way the game's shadow keeper sees them: through setTexture.
class CountingLabel : public Label {
public:
    // Initialisation runs after the constructor has finished, so the first rendering already
    // reaches the override below and the count is 1 on return.
    static CountingLabel* create(const std::string& text) {
        auto* l = new CountingLabel();
        return finishCreate(
            l, l->initWithString(text, "JLinXin.ttf", 20, Size(), TextAlignment::Center,
                                 VerticalTextAlignment::Top));
    }
    // Calls with a null texture count too, so a label that loses its texture adds one to the
    // total.
    void setTexture(Texture* texture) override {
        ++renderings;
        textures.push_back(texture);
        Label::setTexture(texture);
    }
    int renderings = 0;
    // Plain pointers that hold no reference: they are for comparing addresses, not for reading
    // through.
    std::vector<Texture*> textures;
};

}  // namespace

TEST(Labels, ContentSizeIsTheMeasuredTextOrTheDimensions) {
    test::Rig rig;
    struct Case {
        const char* text;
        float size;
        Size dimensions;
        Size content;
        unsigned lines;
    };
    // "Hello" at size 20 is 5 x 10 = 50 wide. A trailing newline opens a second, empty line, so
    // "end" is 15 wide but 24 high. With a width of 40, "aaaa bbbb" would need 45, so each word
    // gets its own line and the height is 3 x 12 = 36. Empty text has no lines even when a box
    // gives it a content size.
    const Case cases[] = {
        {"Hello", 20, Size(), Size(50, 24), 1},
        {"ab\ncdef", 10, Size(), Size(20, 24), 2},
        {"\xE4\xB8\xAD\xE6\x96\x87"
         "ab",
         20, Size(), Size(60, 24), 1},  // two wide characters, two narrow
        {"end\n", 10, Size(), Size(15, 24), 2},
        {"", 20, Size(), Size(0, 0), 0},
        {"Hi", 20, Size(100, 50), Size(100, 50), 1},
        {"", 20, Size(100, 50), Size(100, 50), 0},
        // A height of 0 is the wrapped text's.
        {"aaaa bbbb cccc", 10, Size(40, 0), Size(40, 36), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label =
            Label::create(c.text, "JLinXin.ttf", c.size, c.dimensions, TextAlignment::Left);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.content);
        EXPECT_EQ(label->getLines().size(), c.lines);
        // The rendering covers the content; an empty content has none.
        if (c.content.width > 0) {
            ASSERT_NE(label->getTexture(), nullptr);
            EXPECT_EQ(label->getTexture()->getContentSize(), c.content);
        } else {
            EXPECT_EQ(label->getTexture(), nullptr);
        }
    }
    Label* empty = Label::create();
    EXPECT_EQ(empty->getFontName(), Label::kDefaultFontName);
    EXPECT_EQ(empty->getFontSize(), Label::kDefaultFontSize);
    EXPECT_EQ(empty->getString(), "");
    EXPECT_EQ(empty->getAnchorPoint(), Point(0.5f, 0.5f));
}

TEST(Labels, WrapAtSpacesElseBetweenCharacters) {
    // Size 10: a narrow character advances 5, a wide one 10.
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A line may fill the width exactly: "hello world" needs 55 and stays whole at 55. Spaces at a
    // break are dropped, even a run of them, while those inside a line are kept. A word too long
    // for a line is cut wherever the width runs out, so "defghijk" at 20 becomes two pieces of
    // four characters.
    const Case cases[] = {
        {"hello world", 30, {"hello", "world"}},
        {"hello world", 55, {"hello world"}},
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"a bc defghijk", 20, {"a bc", "defg", "hijk"}},
        {"one\ntwo three", 100, {"one", "two three"}},
        {"one\n\ntwo", 100, {"one", "", "two"}},
        {"ab   cd", 15, {"ab", "cd"}},
        {"a  b", 100, {"a  b"}},
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 25, {"\xE4\xB8\xAD\xE6\x96\x87", "\xE5\xAD\x97"}},
        {"hi \xE4\xB8\xAD\xE6\x96\x87", 20, {"hi", "\xE4\xB8\xAD\xE6\x96\x87"}},
        // Narrower than one character: one a line, never an endless loop.
        {"abc", 2, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Label::wrap(c.text, 10, c.width), c.lines);
    }
    test::Rig rig;
    // The label's box width has to lead to the same breaks as the static function.
    Label* label =
        Label::create("hello world", "JLinXin.ttf", 10, Size(30, 100), TextAlignment::Left);
    EXPECT_EQ(textsOf(label), (std::vector<std::string>{"hello", "world"}));
}

TEST(Labels, LinesAreAlignedInTheBox) {
    test::Rig rig;
    // Size 10: line height 12; "ab" is 10 wide, "abcd" 20.
    struct Case {
        TextAlignment h;
        VerticalTextAlignment v;
        Point first, second;
    };
    // Origins are the lower left corners of the lines inside the 100 x 60 box. At the top the
    // first line starts at 60 - 12 = 48. Centred, the two lines leave 60 - 24 = 36 free, so the
    // lower one sits at 18 and the upper at 30, and "ab" starts at (100 - 10) / 2 = 45.
    const Case cases[] = {
        {TextAlignment::Left, VerticalTextAlignment::Top, Point(0, 48), Point(0, 36)},
        {TextAlignment::Center, VerticalTextAlignment::Center, Point(45, 30), Point(40, 18)},
        {TextAlignment::Right, VerticalTextAlignment::Bottom, Point(90, 12), Point(80, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        Label* label = Label::create("ab\nabcd", "JLinXin.ttf", 10, Size(100, 60), c.h, c.v);
        ASSERT_EQ(label->getLines().size(), 2u);
        EXPECT_EQ(label->getLines()[0].origin, c.first);
        EXPECT_EQ(label->getLines()[1].origin, c.second);
    }
    // Without dimensions lines centre on the widest by default.
    Label* free = Label::create("ab\nabcd", "JLinXin.ttf", 10);
    EXPECT_EQ(free->getLines()[0].origin, Point(5, 12));
    EXPECT_EQ(free->getLines()[1].origin, Point(0, 0));
    // Lines wholly outside a box too small for them are cut off; one partly inside stays.
    Label* cut = Label::create("a\nb\nc", "JLinXin.ttf", 10, Size(100, 20), TextAlignment::Left);
    EXPECT_EQ(textsOf(cut), (std::vector<std::string>{"a", "b"}));
}

TEST(Labels, EachChangeRendersOnceInsideTheSetter) {
    test::Rig rig;
    CountingLabel* label = CountingLabel::create("one");
    EXPECT_EQ(label->renderings, 1);
    struct Step {
        std::function<void()> change;
        // The running total after the step, not the number that the step adds.
        int renderings;
    };
    // The steps work on one label in order, so their sequence matters. Colour and opacity leave
    // the texture alone. The last step clears the text but still renders, because the 200 x 40 box
    // keeps the content from being empty.
    const Step steps[] = {
        {[&] { label->setString("two"); }, 2},
        {[&] { label->setString("two"); }, 2},  // no change, no rendering
        {[&] { label->setFontName("Magneto.ttf"); }, 3},
        {[&] { label->setFontSize(30); }, 4},
        {[&] { label->setFontSize(30); }, 4},
        {[&] { label->setColor(Color3(10, 20, 30)); }, 4},
        {[&] { label->setOpacity(100); }, 4},
        {[&] { label->setDimensions(Size(200, 40)); }, 5},
        {[&] { label->setString(""); }, 6},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(label->renderings, s.renderings);
    }
    // Each rendering is a new texture, sized for its text.
    EXPECT_NE(label->textures[0], label->textures[1]);
    EXPECT_EQ(label->getTexture(), label->textures.back());
    EXPECT_EQ(label->getContentSize(), Size(200, 40));
    // Dropping the texture goes through setTexture as well and brings the count to 7, which is the
    // figure expected after the first release below.
    label->setDimensions(Size());
    EXPECT_EQ(label->getTexture(), nullptr);  // empty text, no box: nothing to show
    EXPECT_EQ(label->getContentSize(), Size(0, 0));

    // Held, changes render once, at the last release, as they would have one by one.
    label->holdRendering();
    label->holdRendering();
    label->setString("held text");
    label->setFontSize(10);
    label->setDimensions(Size(30, 0));
    label->releaseRendering();
    EXPECT_EQ(label->renderings, 7);
    label->releaseRendering();
    EXPECT_EQ(label->renderings, 8);
    EXPECT_EQ(textsOf(label), Label::wrap("held text", 10, 30));
    EXPECT_EQ(label->getContentSize().width, 30);
    label->releaseRendering();  // unbalanced: nothing
    label->holdRendering();
    label->releaseRendering();  // nothing changed: no rendering
    EXPECT_EQ(label->renderings, 8);
}

TEST(Labels, DrawTheLaidOutLinesAndTheRigReadsTheText) {
    test::Rig rig;
    Scene* scene = rig.runScene();
    Label* label = Label::create("ab\nabcd", "JLinXin.ttf", 10);
    label->setPosition(Point(100, 100));  // content 20 x 24, anchor at its centre
    label->setColor(Color3(255, 0, 0));
    scene->addChild(label);
    Node* button = Node::create();
    scene->addChild(button);
    button->addChild(Node::create());
    button->addChild(Label::create("OK", "JLinXin.ttf", 20));

    std::vector<DrawItem> labels;
    for (const DrawItem& item : rig.drawItems())
        if (item.kind == DrawKind::Label) labels.push_back(item);
    ASSERT_EQ(labels.size(), 2u);
    const DrawItem& item = labels[0];
    EXPECT_EQ(item.node, label);
    EXPECT_EQ(item.lines, (std::vector<std::string>{"ab", "abcd"}));
    ASSERT_EQ(item.points.size(), 2u);
    // A 20 x 24 content centred on (100, 100) has its lower left corner at (90, 88). Adding the
    // line origins (5, 12) and (0, 0) gives the two points.
    EXPECT_EQ(item.points[0], Point(95, 100));
    EXPECT_EQ(item.points[1], Point(90, 88));
    EXPECT_EQ(item.worldBox(), Rect(90, 88, 20, 24));
    EXPECT_EQ(item.color, Color3(255, 0, 0));
    EXPECT_EQ(item.textureKey, label->getTexture()->getKey());

    EXPECT_EQ(rig.textOf(label), "ab\nabcd");
    EXPECT_EQ(rig.textOf(button), "OK");
    // The scene holds two labels, and the text read is that of the first one, not both joined.
    EXPECT_EQ(rig.textOf(scene), "ab\nabcd");
    EXPECT_EQ(rig.textOf(Node::create()), "");
    EXPECT_TRUE(rig.isDrawn(label));

    // An empty label draws nothing, and fades like any colourable node.
    label->setString("");
    label->runAction(FadeTo::create(0.1f, 0));
    // Eight frames leave room for the 0.1 second fade to reach its end.
    rig.stepFrames(8);
    EXPECT_EQ(label->getOpacity(), 0);
    for (const DrawItem& i : rig.drawItems()) EXPECT_NE(i.node, label);
}

TEST(Labels, SizesOutOfIntRangeClampTheTextureInsteadOfOverflowing) {
    test::Rig rig;
    // The height is above the largest int, 2147483647, and converting such a float to int is
    // undefined in C++, so it has to be limited before the conversion.
    Label* tall = Label::create("a", "JLinXin.ttf", 20, Size(2, 4214748480.f), TextAlignment::Left);
    ASSERT_NE(tall->getTexture(), nullptr);
    EXPECT_EQ(tall->getTexture()->getPixelsWide(), 2);
    EXPECT_EQ(tall->getTexture()->getPixelsHigh(), 2147483647);
    Label* huge = Label::create("ab", "JLinXin.ttf", 1e10f);
    ASSERT_NE(huge->getTexture(), nullptr);
    EXPECT_EQ(huge->getTexture()->getPixelsWide(), 2147483647);
    EXPECT_EQ(huge->getTexture()->getPixelsHigh(), 2147483647);

    // Advances and kernings that each fit an int are summed wide.
    rig.addFile("wide.png", test::pngHeader(4, 4));
    rig.addFile("wide.fnt",
                "common lineHeight=10\npage id=0 file=\"wide.png\"\n"
                "char id=65 xadvance=2147483647\nchar id=66 xadvance=-2147483648\n"
                "kerning first=65 second=65 amount=2147483647\n");
    // Two advances and the kerning between them come to three times 2147483647, which an int sum
    // could not hold. The comparison is approximate because a float cannot represent that total
    // exactly.
    BitmapLabel* wide = BitmapLabel::create("AA", "wide.fnt");
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->getContentSize().width, 3.0f * 2147483647);
    // Two advances of -2147483648 sum to a negative width, and the content width stops at 0
    // instead.
    wide->setString("BB");
    EXPECT_FLOAT_EQ(wide->getContentSize().width, 0);  // nothing wider than an empty line
}
