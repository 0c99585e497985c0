// The story player: script reading, positions, talk text, page turns, skip, the end and the stack
// of playing scenes, on fixture scripts and the virtual clock.
#include <gtest/gtest.h>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Story/ZyAdvActionWnd.h"
#include "Story/ZyStoryLayer.h"
#include "Story/ZyStoryManager.h"
#include "Story/ZyStoryScript.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"
#include "engine/text/Label.h"

namespace {

using engine::Point;

// Counts the end callbacks it gets.
struct Caller : engine::Object {
    int ends = 0;
    void ended() { ++ends; }
    engine::VoidSelector sel() { return engine::selector<engine::VoidSelector>(&Caller::ended); }
};

std::string scene(const std::string& body, const std::string& start = "") {
    return "<Scene" + (start.empty() ? "" : " StartAct=\"" + start + "\"") + ">" + body +
           "</Scene>";
}

struct StoryTest : ::testing::Test {
    engine::test::Rig rig;
    ZyLayer* root = nullptr;
    engine::RefPtr<Caller> caller = new Caller();

    void SetUp() override {
        caller->release();  // the RefPtr holds the one reference
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/Story");
        rig.addFile("hero.png", engine::test::pngHeader(200, 300));
        rig.addFile("castle.png", engine::test::pngHeader(640, 960));
        rig.addFile("portrait_hero.png", engine::test::pngHeader(150, 150));
        rig.addFile("portrait_sage.png", engine::test::pngHeader(150, 150));
        rig.addFile("talkwnd_1.png", engine::test::pngHeader(500, 200));
        rig.addFile("talkwnd_1046.png", engine::test::pngHeader(400, 160));
        CGameData::sharedInstance()->ParseDisStrData(
            "<DisStr><Str ID=\"414\" Desp=\"Skip\"/></DisStr>");
        root = ZyLayer::create();
        SceneManager::sharedInstance()->pushLayer(root);
        rig.stepFrames(1);
        ZyStoryManager::sharedInstance()->init();
    }

    ZyStoryLayer* playing() const {
        const auto& scenes = ZyStoryLayer::playingScenes();
        return scenes.empty() ? nullptr : scenes.back();
    }

    ZyStoryLayer* play(const std::string& name, const std::string& bytes = "",
                       bool skippable = true) {
        if (!bytes.empty()) rig.addFile(name, bytes);
        EXPECT_TRUE(ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile(name, skippable, caller,
                                                                          caller->sel()));
        rig.stepFrames(1);
        return playing();
    }

    // A tap in the lower half, away from the skip label.
    void tapPage() { rig.tap(Point(320, 200)); }
};

}  // namespace

TEST_F(StoryTest, AStepTakesTheFirstEffectOfItsNameAndEachStepItsOwn) {
    rig.addFile("twice.xml",
                "<Table><Effect Name=\"In\"><Move OriPos=\"1,1\" DesPos=\"2,2\" Time=\"3\"/>"
                "</Effect><Effect Name=\"Out\"><Alpha OriAlpha=\"255\" DesAlpha=\"0\" "
                "Time=\"4\"/></Effect><Effect Name=\"In\"><Alpha OriAlpha=\"0\" "
                "DesAlpha=\"9\" Time=\"9\"/></Effect></Table>");
    ZyStoryManager::sharedInstance()->LoadAdvEffectFile("twice.xml");
    ZyStoryScene s;
    ASSERT_TRUE(ZyStoryScript::ParseScript(
        scene("<Action><TalkWnd Effect=\"In\"/><TalkWnd Effect=\"Out\"/>"
              "<TalkWnd Effect=\"In\"/><TalkWnd Effect=\"None\"/></Action>"),
        ZyStoryManager::sharedInstance()->GetEffectXml(), s));
    ASSERT_EQ(s.pages.size(), 1u);
    std::vector<int> kinds;
    for (const XMLEffect& step : s.pages[0].steps) kinds.push_back(step.actionKind);
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(s.pages[0].steps[0].moveTime, 3);
    EXPECT_EQ(s.pages[0].steps[1].alphaTime, 4);
}

TEST_F(StoryTest, ScriptsOpenOnlyWithASceneRootAndAPage) {
    const _xmlNode* effects = ZyStoryManager::sharedInstance()->GetEffectXml();
    struct Case {
        std::string bytes;
        bool opens;
        ZyStoryBackdrop backdrop;
    };
    const Case cases[] = {
        {"not xml at all", false, kZyStoryBackdropDim},
        {"", false, kZyStoryBackdropDim},
        {"<Story><Action/></Story>", false, kZyStoryBackdropDim},
        {scene(""), false, kZyStoryBackdropDim},
        {scene("<Action/>"), true, kZyStoryBackdropDim},
        {scene("<Action/>", "F"), true, kZyStoryBackdropNone},
        {scene("<Action/>", "B"), true, kZyStoryBackdropBlack},
        {scene("<Action/>", "b"), true, kZyStoryBackdropDim},
        // Unclosed: the recovering parser still gives the page.
        {"<Scene><Action><FeatureWnd ImgID=\"hero\">", true, kZyStoryBackdropDim},
        {scene("<Action><FeatureWnd Effect=\"NoSuchEffect\"/></Action>"), true,
         kZyStoryBackdropDim},
    };
    for (const Case& c : cases) {
        ZyStoryScene s;
        EXPECT_EQ(ZyStoryScript::ParseScript(c.bytes, effects, s), c.opens) << c.bytes;
        EXPECT_EQ(s.backdrop, c.backdrop) << c.bytes;
        EXPECT_EQ(s.pages.empty(), !c.opens) << c.bytes;
    }

    // A step naming an effect needs a usable table.
    const std::string named = scene("<Action><FeatureWnd Effect=\"SlideIn\"/></Action>");
    ZyStoryScene s;
    EXPECT_FALSE(ZyStoryScript::ParseScript(named, nullptr, s));
    EXPECT_TRUE(ZyStoryScript::ParseScript(named, effects, s));
    rig.addFile("other.xml", "<Effects><Effect Name=\"SlideIn\"/></Effects>");
    ZyStoryManager::sharedInstance()->LoadAdvEffectFile("other.xml");
    EXPECT_FALSE(
        ZyStoryScript::ParseScript(named, ZyStoryManager::sharedInstance()->GetEffectXml(), s));

    // Beyond the bounds a script does not open.
    std::string many;
    for (std::size_t i = 0; i <= ZyStoryScript::kMaxPages; ++i) many += "<Action/>";
    EXPECT_FALSE(ZyStoryScript::ParseScript(scene(many), effects, s));
    EXPECT_TRUE(s.pages.empty());
}

TEST_F(StoryTest, PagesAndStepsReadWithEffectsExpanded) {
    std::string bytes;
    ASSERT_TRUE(engine::FileUtils::getInstance()->getFileData("walk.xml", bytes));
    ZyStoryScene s;
    ASSERT_TRUE(
        ZyStoryScript::ParseScript(bytes, ZyStoryManager::sharedInstance()->GetEffectXml(), s));
    ASSERT_EQ(s.pages.size(), 3u);
    EXPECT_EQ(s.backdrop, kZyStoryBackdropBlack);
    EXPECT_EQ(s.pages[0].autoPageTime, 2000);
    EXPECT_EQ(s.pages[2].autoPageTime, -1);
    ASSERT_EQ(s.pages[0].steps.size(), 2u);
    const XMLEffect& slide = s.pages[0].steps[0];
    EXPECT_EQ(slide.actionKind, 1);
    EXPECT_EQ(slide.oriPos, "Left");
    EXPECT_EQ(slide.desPos, "Center");
    EXPECT_EQ(slide.moveTime, 1000);
    EXPECT_FLOAT_EQ(slide.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(slide.scaleY, 1.5f);
    EXPECT_EQ(s.pages[0].steps[1].wndKind, "BackWnd");
    ASSERT_EQ(s.pages[1].steps.size(), 1u);  // the unknown element is skipped
    EXPECT_EQ(s.pages[1].steps[0].msg, "Hello [rolename]\\Welcome");

    // A Move then an Alpha: the alpha step carries the move's positions and time; a step's own
    // positions stand over the effect's.
    XMLEffect own;
    own.oriPos = "Top";
    std::vector<XMLEffect> out;
    ASSERT_TRUE(ZyStoryScript::ExplainEffect(ZyStoryManager::sharedInstance()->GetEffectXml(),
                                             "SlideAndShow", own, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].actionKind, 1);
    EXPECT_EQ(out[0].oriPos, "Top");
    EXPECT_EQ(out[0].desPos, "100,200");
    EXPECT_EQ(out[0].moveTime, 500);
    EXPECT_EQ(out[1].actionKind, 2);
    EXPECT_EQ(out[1].desPos, "100,200");
    EXPECT_EQ(out[1].moveTime, 500);
    EXPECT_EQ(out[1].desAlpha, 128);
    EXPECT_EQ(out[1].alphaTime, 400);
}

TEST(ZyStoryScript, ScaleTexts) {
    struct Case {
        const char* text;
        float x, y;
    };
    const Case cases[] = {
        {"1.5", 1.5f, 1.5f}, {"1.5,0.5", 1.5f, 0.5f}, {"2, x0.25", 2, 0.25f}, {".5", 0, 0},
        {"", 0, 0},          {"abc", 0, 0},           {"1e999", 0, 0},        {"3,", 3, 0},
        {"0", 0, 0},
    };
    for (const Case& c : cases) {
        float x = -1, y = -1;
        ZyStoryScript::ParseScale(c.text, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.text;
        EXPECT_FLOAT_EQ(y, c.y) << c.text;
    }
}

TEST(ZyAdvActionWnd, PositionOfOneText) {
    const int W = 640, H = 960, w = 200, h = 300;
    struct Case {
        const char* text;
        float x, y;
    };
    const Case cases[] = {
        {"Left", -100, 480},
        {"Right", 740, 480},
        {"Top", 320, 1110},
        {"Bottom", 320, -150},
        {"Center", 320, 480},
        {"LeftB", -200, 170},
        {"RightB", 640, 170},
        {"TopB", 220, -300},
        {"BottomB", 220, 960},
        {"CenterB", 220, 170},
        {"LeftPos", -200, 118},
        {"RightPos", 640, 118},
        {"TopPos", 74, -300},
        {"BottomPos", 74, 960},
        {"CenterPos", 74, 118},
        {"", 220, 330},
        {"left", 220, 330},
        {"Lefty", 220, 330},
        {"100,200", 100, 200},
        {"-50", -50, 0},
        {"+7, -8", 7, -8},
        {"12,abc", 12, 0},
        {"99999999999,1", 2147483647.0f, 1},
    };
    for (const Case& c : cases) {
        Point p = ZyAdvActionWnd::GetImgPos(c.text, W, H, w, h);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
}

TEST(ZyAdvActionWnd, ResolvingAPair) {
    const Point at(300, 400);
    struct Case {
        const char* origin;
        const char* destination;
        bool shown;
        Point start, dest;
    };
    const Case cases[] = {
        {"Left", "100,200", false, Point(-100, 200), Point(100, 200)},
        {"TopB", "100,200", false, Point(100, -300), Point(100, 200)},
        {"Center", "100,200", false, Point(100, 200), Point(100, 200)},
        {"5,6", "100,200", false, Point(5, 6), Point(100, 200)},
        {"Center", "Left", false, Point(320, 480), Point(-100, 480)},
        {"Bottom", "Top", false, Point(320, -150), Point(320, 1110)},
        {"Left", "Left", true, at, at},
        {"", "", true, at, at},
        {"CenterB", "RightPos", true, at, Point(640, 400)},
        {"Center", "Bottom", true, at, Point(300, -150)},
        {"Left", "Left", false, Point(-100, 480), Point(-100, 480)},
    };
    for (const Case& c : cases) {
        Point start, dest;
        ZyAdvActionWnd::ResolvePair(c.origin, c.destination, 640, 960, 200, 300,
                                    c.shown ? &at : nullptr, start, dest);
        EXPECT_EQ(start, c.start) << c.origin << " -> " << c.destination;
        EXPECT_EQ(dest, c.dest) << c.origin << " -> " << c.destination;
    }
}

TEST(ZyAdvTalkWnd, MarkupAndLines) {
    struct Markup {
        const char* text;
        const char* shown;
    };
    const Markup markups[] = {
        {"Hi [rolename]!", "Hi Ann!"},
        {"[color=0xff0000 red] ok", "red ok"},
        {"[Sword/ignored] up", "Sword up"},
        {"[plain]", "plain"},
        {"a [b [rolename] c", "a Ann c"},  // the first "]" closes the first "["
        {"open [never closed", "open [never closed"},
        {"[[rolename]]", "Ann]"},
        {"[[x]rolename]", "[xrolename]"},  // a replaced text is not scanned again
        {"[color=red]x", "x"},             // no "0x", no space: nothing shown
        {"[color=0xff00]x", "x"},
        {"[color=red big]x", "bigx"},
        {"][", "]["},
    };
    for (const Markup& m : markups)
        EXPECT_EQ(ZyAdvTalkWnd::ShowMarkup(m.text, "Ann"), m.shown) << m.text;

    using Lines = std::vector<std::string>;
    EXPECT_EQ(ZyAdvTalkWnd::SplitLines("Hello Ann\\Welcome", 400), (Lines{"Hello Ann", "Welcome"}));
    // (count + 1) x 12 over 60 ends a line after five characters.
    EXPECT_EQ(ZyAdvTalkWnd::SplitLines("abcdefghijk", 60), (Lines{"abcde", "fghij", "k"}));
    // Multi-byte characters count two.
    EXPECT_EQ(ZyAdvTalkWnd::SplitLines("\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xADxy", 60),
              (Lines{"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", "xy"}));
    // After a backslash the count starts at 1.
    EXPECT_EQ(ZyAdvTalkWnd::SplitLines("ab\\cdefg", 60), (Lines{"ab", "cdef", "g"}));
    // No room at all: one character a line, never an empty one.
    EXPECT_EQ(ZyAdvTalkWnd::SplitLines("abc", 0), (Lines{"a", "b", "c"}));
    EXPECT_TRUE(ZyAdvTalkWnd::SplitLines("", 100).empty());
}

TEST_F(StoryTest, RefusedScriptsShowNothingAndCallNobody) {
    rig.addFile("plot/wrong_root.xml", "<Story><Action/></Story>");
    rig.addFile("plot/noise.xml", "\x01\x02 garbage");
    ZyStoryManager* manager = ZyStoryManager::sharedInstance();
    for (const char* file : {"", "plot/missing.xml", "plot/wrong_root.xml", "plot/noise.xml"}) {
        EXPECT_FALSE(manager->ShowAdvDlgWndByFile(file, true, caller, caller->sel())) << file;
    }
    rig.stepFrames(2);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_TRUE(ZyStoryLayer::playingScenes().empty());
    EXPECT_EQ(caller->ends, 0);
    EXPECT_TRUE(rig.logContains("cannot play plot/noise.xml"));

    // Not ready: the tables are not loaded yet.
    ZyStoryManager::purgeInstance();
    rig.addFile("plot/good.xml", scene("<Action/>"));
    EXPECT_FALSE(ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile("plot/good.xml", true,
                                                                       caller, caller->sel()));
    ZyStoryManager::sharedInstance()->init();
    EXPECT_TRUE(ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile("plot/good.xml", true, caller,
                                                                      caller->sel()));
}

TEST_F(StoryTest, PictureTableAndUnknownPictures) {
    ZyStoryManager* manager = ZyStoryManager::sharedInstance();
    ASSERT_NE(manager->GetResFile("hero"), nullptr);
    EXPECT_EQ(*manager->GetResFile("hero"), "hero.png");
    EXPECT_EQ(manager->GetResFile("skipped"), nullptr);
    EXPECT_EQ(manager->GetResFile(""), nullptr);

    // A name the table lacks and a file that does not load leave the window empty; the scene
    // plays on and ends by tap.
    ZyStoryLayer* layer =
        play("plot/unknown.xml", scene("<Action><FeatureWnd ImgID=\"nobody\" OriPos=\"Left\"/>"
                                       "<FeatureWnd ImgID=\"lost\" Effect=\"Appear\"/></Action>"));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->pictureWnds().size(), 2u);
    EXPECT_EQ(layer->pictureWnds()[0]->getPicture(), nullptr);
    EXPECT_EQ(layer->pictureWnds()[1]->getPicture(), nullptr);
    tapPage();
    EXPECT_EQ(caller->ends, 1);
}

TEST_F(StoryTest, PictureSlidesInFromTheLeftAtTheDestinationsHeight) {
    ZyStoryLayer* layer =
        play("plot/slide.xml",
             scene("<Action><FeatureWnd ImgID=\"hero\" OriPos=\"Left\" DesPos=\"100,200\" "
                   "Effect=\"SlideIn\"/><FeatureWnd ImgID=\"castle\" Effect=\"Appear\" "
                   "Delay=\"500\"/></Action><Action><FeatureWnd ImgID=\"hero\" OriPos=\"100,200\" "
                   "DesPos=\"100,200\" Effect=\"SlideIn\"/></Action>"));
    ASSERT_NE(layer, nullptr);
    ZyAdvActionWnd* hero = layer->pictureWnds()[0];
    engine::Node* picture = hero->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(hero->getPictureWidth(), 200);
    EXPECT_EQ(picture->getPosition(), Point(-100, 200));
    rig.advance(1.5);  // a move time of 1000 lasts 3 s
    EXPECT_GT(picture->getPositionX(), -100);
    EXPECT_LT(picture->getPositionX(), 100);
    rig.advance(1.6);
    EXPECT_EQ(picture->getPosition(), Point(100, 200));

    // The fade waits for its delay; the picture starts transparent.
    auto* castle = dynamic_cast<engine::Sprite*>(layer->pictureWnds()[1]->getPicture());
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->getOpacity(), 255);
    EXPECT_FLOAT_EQ(castle->getScale(), 1.0f);

    // A move whose destination is its start adds no action.
    tapPage();
    EXPECT_EQ(picture->getPosition(), Point(100, 200));
    EXPECT_EQ(hero->handler().chainA(), nullptr);
    EXPECT_EQ(picture->numberOfRunningActions(), 0u);
}

TEST_F(StoryTest, FadesReachThePicturesChildren) {
    struct Case {
        int from, to;
        uint8_t first;  // on the first frame of the page
        uint8_t last;   // after the fade
    };
    const Case cases[] = {
        // Equal ends fade at once.
        {0, 255, 0, 255}, {255, 0, 255, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}, {90, 90, 255, 90},
    };
    for (const Case& c : cases) {
        const std::string name = "plot/fade" + std::to_string(c.from) + "_" + std::to_string(c.to);
        rig.addFile("adveffect.xml", "<Table><Effect Name=\"F\"><Alpha OriAlpha=\"" +
                                         std::to_string(c.from) + "\" DesAlpha=\"" +
                                         std::to_string(c.to) +
                                         "\" Time=\"200\"/></Effect></Table>");
        ZyStoryManager::sharedInstance()->LoadAdvEffectFile("adveffect.xml");
        ZyStoryLayer* layer =
            play(name, scene("<Action><TalkWnd ImgID=\"1\" Msg=\"Hi\" Effect=\"F\"/></Action>"));
        ASSERT_NE(layer, nullptr);
        auto* frame = dynamic_cast<engine::Sprite*>(layer->talkWnds()[0]->getPicture());
        ASSERT_NE(frame, nullptr);
        auto* line = dynamic_cast<engine::Sprite*>(frame->getChildByTag(ZyAdvTalkWnd::kLineTag));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(frame->getOpacity(), c.first) << name;
        rig.advance(0.4);
        EXPECT_EQ(frame->getOpacity(), c.last) << name;
        EXPECT_EQ(line->getOpacity(), c.last) << name;
        engine::Node* portrait = frame->getChildByTag(ZyAdvTalkWnd::kPortraitTag);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(portrait)->getOpacity(), c.last) << name;
        ZyStoryLayer::End();
    }
    EXPECT_EQ(caller->ends, 5);
}

TEST_F(StoryTest, TalkWindowFramePortraitAndLines) {
    ZyPlayerData* player = ZyPlayerData::create();
    player->setNickName(engine::String::create("Ann"));
    ZyDataManager::sharedInstance()->setPlayerData(player);
    ZyStoryLayer* layer = play("walk.xml");
    ASSERT_NE(layer, nullptr);
    tapPage();
    ASSERT_EQ(layer->talkWnds().size(), 1u);
    auto* talk = dynamic_cast<ZyAdvTalkWnd*>(layer->talkWnds()[0].get());
    ASSERT_NE(talk, nullptr);
    engine::Node* frame = talk->getChildByTag(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(talk->getWidthLimit(), 400);
    EXPECT_FLOAT_EQ(talk->getTextCenterY(), 116);  // odd frame: 100 + 16
    EXPECT_EQ(talk->getLines(), (std::vector<std::string>{"Hello Ann", "Welcome"}));
    std::vector<engine::Node*> lines;
    engine::Array* children = frame->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* n = dynamic_cast<engine::Node*>(children->objectAtIndex(i));
        if (n->getTag() == ZyAdvTalkWnd::kLineTag) lines.push_back(n);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(rig.textOf(lines[0]), "Hello Ann");
    EXPECT_EQ(lines[0]->getPosition(), Point(50, 132));
    EXPECT_EQ(lines[1]->getPosition(), Point(50, 100));
    engine::Node* portrait = frame->getChildByTag(ZyAdvTalkWnd::kPortraitTag);
    ASSERT_NE(portrait, nullptr);
    EXPECT_FALSE(talk->isPortraitRight());
    EXPECT_EQ(portrait->getPosition(), Point(250 - 160, 300));

    // "1 R": a second window, portrait on the right (looked at before the last page's automatic
    // end runs, on the next frame).
    rig.touchDown(1, Point(320, 200));
    rig.touchUp(1, Point(320, 200));
    ASSERT_EQ(layer->talkWnds().size(), 2u);
    auto* second = dynamic_cast<ZyAdvTalkWnd*>(layer->talkWnds()[1].get());
    EXPECT_TRUE(second->isPortraitRight());
    EXPECT_EQ(second->getChildByTag(1)->getChildByTag(ZyAdvTalkWnd::kPortraitTag)->getPosition(),
              Point(250 + 160, 300));
}

TEST_F(StoryTest, NewTextKeepsThePortraitAndAZeroIdUsesItsFrame) {
    ZyStoryLayer* layer = play(
        "plot/talk.xml", scene("<Action><TalkWnd ImgID=\"7\" Msg=\"one\"/></Action>"
                               "<Action><TalkWnd ImgID=\"7\" Msg=\"two\"/></Action>"
                               "<Action><TalkWnd ImgID=\"0\" Msg=\"three\"/><TalkWnd ImgID=\"x\" "
                               "Msg=\"four\"/></Action>"));
    ASSERT_NE(layer, nullptr);
    tapPage();
    auto* talk = dynamic_cast<ZyAdvTalkWnd*>(layer->talkWnds()[0].get());
    // No "talkwnd_7.png": no frame, and the window's steps do nothing.
    EXPECT_EQ(talk->getPicture(), nullptr);
    EXPECT_TRUE(talk->getLines().empty());
    tapPage();
    // "0" and "x" both read as 0: one window, frame 1046.
    ASSERT_EQ(layer->talkWnds().size(), 2u);
    auto* zero = dynamic_cast<ZyAdvTalkWnd*>(layer->talkWnds()[1].get());
    EXPECT_EQ(zero->getImgId(), "DEFAULT_ZERO_TAG");
    ASSERT_NE(zero->getChildByTag(ZyAdvTalkWnd::kZeroFrame), nullptr);
    EXPECT_EQ(zero->getLines(), std::vector<std::string>{"four"});
    EXPECT_FLOAT_EQ(zero->getTextCenterY(), 80);  // above 100: the middle
}

TEST_F(StoryTest, APortraitSurvivesTheNextText) {
    ZyStoryLayer* layer =
        play("plot/portrait.xml", scene("<Action><TalkWnd ImgID=\"1\" Msg=\"one\"/></Action>"
                                        "<Action><TalkWnd ImgID=\"1\" Msg=\"two\"/></Action>"));
    ASSERT_NE(layer, nullptr);
    tapPage();
    engine::Node* frame = layer->talkWnds()[0]->getPicture();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->getChildByTag(ZyAdvTalkWnd::kPortraitTag), nullptr);
    EXPECT_EQ(rig.textOf(frame->getChildByTag(ZyAdvTalkWnd::kLineTag)), "two");
}

TEST_F(StoryTest, AutomaticTurnsAfterTheLongestWindow) {
    ZyStoryLayer* layer = play("walk.xml");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->currentPage(), 1u);
    // The slide lasts 3 s, then 2 s of waiting.
    rig.advance(4.9);
    EXPECT_EQ(layer->currentPage(), 1u);
    rig.advance(0.2);
    EXPECT_EQ(layer->currentPage(), 2u);
    rig.touchDown(1, Point(320, 200));
    rig.touchUp(1, Point(320, 200));
    EXPECT_EQ(layer->currentPage(), 3u);
    // The last page's -1 ends the scene by itself, on the next frame.
    EXPECT_EQ(caller->ends, 0);
    rig.stepFrames(2);
    EXPECT_EQ(caller->ends, 1);
    EXPECT_TRUE(ZyStoryLayer::playingScenes().empty());
    EXPECT_EQ(root->getChildrenCount(), 0u);
    rig.stepFrames(5);
    EXPECT_EQ(caller->ends, 1);
}

TEST_F(StoryTest, ATapBeforeTheAutomaticTurnDoesNotAlsoSkipTheNextPage) {
    ZyStoryLayer* layer = play("walk.xml");
    ASSERT_NE(layer, nullptr);
    rig.advance(1);
    tapPage();
    EXPECT_EQ(layer->currentPage(), 2u);
    rig.advance(6);  // past when the first page would have turned by itself
    EXPECT_EQ(layer->currentPage(), 2u);
    EXPECT_EQ(caller->ends, 0);
}

TEST_F(StoryTest, WithoutAnAutomaticEndATapAfterTheLastPageEnds) {
    ZyStoryLayer* layer = play("plot/two.xml", scene("<Action/><Action/>", "F"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildByTag(ZyStoryLayer::kBackdropTag), nullptr);
    tapPage();
    rig.advance(10);
    EXPECT_EQ(caller->ends, 0);
    tapPage();
    EXPECT_EQ(caller->ends, 1);
}

TEST_F(StoryTest, SkipLabelHighlightsInItsAreaAndEndsOnce) {
    ZyStoryLayer* layer = play("walk.xml");
    ASSERT_NE(layer, nullptr);
    engine::Label* skip = layer->getSkipLabel();
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(rig.textOf(skip), "Skip");
    const Point rest = skip->getPosition();
    const engine::Size size = skip->getContentSize();
    EXPECT_FLOAT_EQ(rest.x, 640 - size.width - 32);
    EXPECT_FLOAT_EQ(rest.y, 960 - size.height - 64);
    auto* backdrop =
        dynamic_cast<engine::ColorLayer*>(layer->getChildByTag(ZyStoryLayer::kBackdropTag));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getOpacity(), 255);

    const Point inside(rest.x - 30, rest.y - 30);  // within the 35-point margin
    rig.touchDown(1, inside);
    EXPECT_EQ(skip->getColor(), engine::Color3(255, 214, 135));
    EXPECT_EQ(skip->getPosition(), Point(rest.x, rest.y - 3));
    rig.touchMove(1, Point(rest.x - 40, rest.y));
    EXPECT_EQ(skip->getColor(), engine::Color3(255, 255, 255));
    EXPECT_EQ(skip->getPosition(), rest);
    rig.touchMove(1, inside);
    rig.touchCancel(1);
    EXPECT_EQ(skip->getPosition(), rest);
    EXPECT_EQ(caller->ends, 0);

    rig.touchDown(2, inside);
    rig.touchUp(2, inside);
    rig.stepFrames(1);
    EXPECT_EQ(caller->ends, 1);
    EXPECT_TRUE(ZyStoryLayer::playingScenes().empty());
    rig.advance(6);  // the page's automatic turn went with the scene
    EXPECT_EQ(caller->ends, 1);
}

TEST_F(StoryTest, UnskippableScenesHaveNoSkipLabel) {
    ZyStoryLayer* layer = play("plot/one.xml", scene("<Action/>"), /*skippable=*/false);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSkipLabel(), nullptr);
    auto* backdrop =
        dynamic_cast<engine::ColorLayer*>(layer->getChildByTag(ZyStoryLayer::kBackdropTag));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getOpacity(), 150);
    rig.tap(Point(600, 900));
    EXPECT_EQ(caller->ends, 1);
}

TEST_F(StoryTest, TheStackOfScenesDropsWhatGoes) {
    ZyStoryLayer* first = play("plot/a.xml", scene("<Action/>"));
    ZyStoryLayer* second = play("plot/b.xml", scene("<Action/>"));
    ASSERT_EQ(ZyStoryLayer::playingScenes().size(), 2u);
    EXPECT_EQ(ZyStoryLayer::playingScenes().back(), second);
    ZyStoryLayer::End();
    EXPECT_TRUE(second != nullptr);
    ASSERT_EQ(ZyStoryLayer::playingScenes().size(), 1u);
    EXPECT_EQ(ZyStoryLayer::playingScenes().back(), first);
    EXPECT_EQ(caller->ends, 1);

    // The screen goes while its story plays: the entry goes with the layer, and a later End
    // finds nothing instead of a freed layer.
    SceneManager::sharedInstance()->replaceLayer(ZyLayer::create());
    rig.stepFrames(2);
    EXPECT_TRUE(ZyStoryLayer::playingScenes().empty());
    ZyStoryLayer::End();
    EXPECT_EQ(caller->ends, 1);
}

TEST_F(StoryTest, TutorialStepsCompleteOnceWhenTheirSceneEnds) {
    struct Case {
        ZyTutorialStep step;
        bool completes;
    };
    const Case cases[] = {{206, true}, {506, true}, {510, true}, {512, true}, {205, false}};
    for (const Case& c : cases) {
        ZyTutorialManager::sharedInstance()->setCurrentStep(c.step);
        play("walk.xml");
        ZyStoryLayer::End();
        EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep() != c.step, c.completes)
            << c.step;
    }
}

TEST(ZyStorySamples, TheGamesScriptsOpenWithItsTables) {
    engine::test::Rig rig;
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
    ZyStoryManager::sharedInstance()->init();
    ASSERT_NE(ZyStoryManager::sharedInstance()->GetEffectXml(), nullptr);
    for (const char* name : {"tutorial01s", "tutorial01o", "tutorial02s", "tutorial02o",
                             "tutorial03s", "tutorial03o", "tutorial03o1", "tutorial03o2"}) {
        std::string bytes;
        ASSERT_TRUE(engine::FileUtils::getInstance()->getFileData(
            std::string("plot/") + name + ".xml", bytes))
            << name;
        ZyStoryScene s;
        EXPECT_TRUE(
            ZyStoryScript::ParseScript(bytes, ZyStoryManager::sharedInstance()->GetEffectXml(), s))
            << name;
        for (const AdvAction& page : s.pages)
            for (const XMLEffect& step : page.steps) {
                const std::string id = step.imgId.substr(0, step.imgId.find(' '));
                EXPECT_NE(ZyStoryManager::sharedInstance()->GetResFile(id), nullptr) << name;
            }
    }
}
