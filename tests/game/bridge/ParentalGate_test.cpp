/*
 * Tests the question that stands between a child and the pages the game can open, from the number
 * words up to taps on the drawn pad. The first tests press digits straight into a ParentalGate,
 * with seeded generators so that each run asks the same questions. The later ones open a
 * ParentalGateLayer through the bridge calls, turn world points into platform taps and read the
 * outcome from the open gate, the log and a touch-counting layer underneath. Answers have three
 * digits and are judged on the third, and a wrong one brings a new question, so the tests read the
 * current answer again before each attempt.
 */
#include "Classes/crossplatformapi/ParentalGate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Base/KeypadDelegate.h"
#include "Classes/crossplatformapi/CAndJava.h"
#include "Classes/crossplatformapi/NumberWords.h"
#include "Classes/crossplatformapi/ParentalGateLayer.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/scene/Layer.h"
#include "game/bridge/BridgeDirectorFixture.h"
#include "scenario/Resources.h"
#include "support/FailureListener.h"

namespace {

using State = ParentalGate::State;

// Most significant digit first, the order in which they are pressed: 647 gives 6, 4, 7. The number
// must not be negative, since a minus sign would be turned into a digit as well.
std::vector<int> digitsOf(int number) {
    std::vector<int> digits;
    for (char c : std::to_string(number)) {
        digits.push_back(c - '0');
    }
    return digits;
}

// Another number with as many digits.
int wrongFor(int answer) {
    // Adding one to the highest answer would give a number out of range, so that case wraps to the
    // lowest.
    return answer == ParentalGate::HIGHEST ? ParentalGate::LOWEST : answer + 1;
}

}  // namespace

TEST(NumberWords, WritesNumbersAsTheyAreSaid) {
    // The cases cover a plain digit, a teen, round tens, a hyphenated pair and the "and" after the
    // hundreds. 1000 and -3 lie on either side of the range written in words and come back as
    // numerals.
    const std::pair<int, const char*> cases[] = {
        {0, "zero"},
        {7, "seven"},
        {13, "thirteen"},
        {20, "twenty"},
        {47, "forty-seven"},
        {90, "ninety"},
        {100, "one hundred"},
        {105, "one hundred and five"},
        {110, "one hundred and ten"},
        {647, "six hundred and forty-seven"},
        {999, "nine hundred and ninety-nine"},
        {1000, "1000"},
        {-3, "-3"},
    };
    for (const auto& [number, words] : cases) {
        EXPECT_EQ(numberInWords(number), words) << number;
    }
}

TEST(ParentalGate, OnlyTheRightDigitsPassAndWrongOnesAskAgain) {
    struct Case {
        const char* name;
        // The digits to press, given the answer asked at the time of each press.
        std::function<std::vector<int>(int answer)> digits;
        bool closeFirst;
        State state;
        int wrongAnswers;
    };
    const Case cases[] = {
        {"right digits", digitsOf, false, State::Passed, 0},
        {"two digits so far",
         [](int a) {
             // The first two of three digits: 647 / 100 is 6, and 647 / 10 % 10 is 4. The gate has
             // to go on waiting without counting a wrong answer.
             return std::vector<int>{a / 100, a / 10 % 10};
         },
         false, State::Asking, 0},
        {"a wrong answer", [](int a) { return digitsOf(wrongFor(a)); }, false, State::Asking, 1},
        {"digits that are not digits",
         [](int a) {
             // -1 and 10 come ahead of the right digits and must be ignored. Were either taken as
             // an entry, the third digit would complete a wrong answer and the case could not end
             // as passed with no wrong answers.
             std::vector<int> d{-1, 10};
             for (int digit : digitsOf(a))
                 d.push_back(digit);
             return d;
         },
         false, State::Passed, 0},
        {"closed, then the right digits", digitsOf, true, State::Closed, 0},
    };
    for (const Case& c : cases) {
        // The same seed for each case, so all of them are asked the same number. The 0 is the
        // previous answer; it lies outside the range and so rules nothing out.
        engine::Random random(11);
        ParentalGate gate(random, 0);
        // Kept before any press, because a wrong answer replaces the gate's own answer and the
        // checks below compare the two.
        const int asked = gate.getAnswer();
        EXPECT_EQ(gate.getQuestion(), numberInWords(asked)) << c.name;
        if (c.closeFirst) {
            gate.close();
        }
        for (int digit : c.digits(asked)) {
            gate.pressDigit(digit);
        }
        EXPECT_EQ(gate.getState(), c.state) << c.name;
        EXPECT_EQ(gate.getWrongAnswers(), c.wrongAnswers) << c.name;
        // After a wrong answer the number, its words and the entered digits must all have moved on
        // together. Leftover digits would spoil the next attempt.
        if (c.wrongAnswers > 0) {
            EXPECT_NE(gate.getAnswer(), asked) << c.name << ": the same question again";
            EXPECT_EQ(gate.getQuestion(), numberInWords(gate.getAnswer())) << c.name;
            EXPECT_EQ(gate.getEntered(), "") << c.name;
        }
    }
}

TEST(ParentalGate, TheLastWrongAnswerClosesItForGood) {
    engine::Random random(3);
    ParentalGate gate(random, 0);
    for (int i = 1; i <= ParentalGate::TRIES; ++i) {
        ASSERT_EQ(gate.getState(), State::Asking) << "wrong answer " << i;
        // The answer is read afresh on each round, since the previous wrong one has changed it.
        // The loop's digits are fixed before the first press, so the change on the last digit does
        // not disturb them.
        for (int digit : digitsOf(wrongFor(gate.getAnswer()))) {
            gate.pressDigit(digit);
        }
    }
    EXPECT_EQ(gate.getState(), State::Closed);
    for (int digit : digitsOf(gate.getAnswer())) {
        EXPECT_EQ(gate.pressDigit(digit), State::Closed) << "the right answer after closing";
    }
}

TEST(ParentalGate, DrawsInRangeAndNeverThePreviousAnswer) {
    // The seeded draw, and what the same draw gives when it would repeat the previous answer.
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        // Two generators with one seed give the same draw. The first shows what it is, and the
        // second is then told that this very number was the previous answer, which forces the
        // clash on every seed.
        engine::Random first(seed);
        engine::Random second(seed);
        const int drawn = ParentalGate::drawAnswer(first, 0);
        EXPECT_GE(drawn, ParentalGate::LOWEST);
        EXPECT_LE(drawn, ParentalGate::HIGHEST);
        const int redrawn = ParentalGate::drawAnswer(second, drawn);
        EXPECT_NE(redrawn, drawn) << "seed " << seed;
        // Equal next values show that both generators have advanced equally far, so avoiding a
        // repeat costs no further draw. Seeded runs stay in step whether or not a clash occurred.
        EXPECT_EQ(first.nextUInt32(), second.nextUInt32()) << "one draw per question";
    }
    // At the top of the range the other answer is the bottom one.
    uint64_t seed = 1;
    // Looks for a seed whose first draw is the highest answer. The probe has used up that draw, so
    // a new generator is built from the seed below.
    for (;; ++seed) {
        engine::Random probe(seed);
        if (ParentalGate::drawAnswer(probe, 0) == ParentalGate::HIGHEST) {
            break;
        }
    }
    engine::Random top(seed);
    EXPECT_EQ(ParentalGate::drawAnswer(top, ParentalGate::HIGHEST), ParentalGate::LOWEST);
}

// A child pressing keys at random until the gate is over, over many openings: it gets through
// about TRIES times in 900 openings, never by pressing on and on.
TEST(ParentalGate, RandomPressesRarelyGetThrough) {
    // Separate generators, so the number of keys the child presses has no effect on which
    // questions are asked.
    engine::Random child(2026);
    engine::Random questions(7);
    constexpr int kOpenings = 20000;
    int passed = 0;
    int previous = 0;
    for (int i = 0; i < kOpenings; ++i) {
        ParentalGate gate(questions, previous);
        previous = gate.getAnswer();
        int presses = 0;
        while (gate.getState() == State::Asking) {
            gate.pressDigit(int(child.nextUInt32() % 10));
            // Each press here is a valid digit and an answer takes three, so a gate must be over
            // after at most TRIES * 3 presses. The check also keeps the loop from running forever.
            ASSERT_LE(++presses, ParentalGate::TRIES * 3) << "opening " << i << " still asking";
        }
        passed += gate.getState() == State::Passed;
    }
    // About 3 in 1000 expected (60); a gate that took a child's first digit as the whole answer,
    // or let wrong answers go on, would let hundreds through.
    EXPECT_LT(passed, kOpenings / 100) << passed << " of " << kOpenings << " random openings";
}

namespace {

// Counts the touches that reach the screen under the gate.
class CountingLayer : public engine::Layer {
public:
    // The layer is autoreleased, so the caller has to add it to a parent, which then keeps it
    // alive.
    static CountingLayer* create() {
        auto* layer = new CountingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch.
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Puts a touch-counting screen under the gate and supplies the taps and typing that the tests
// share. The log capture is a member, so it is in place before SetUp() runs and covers the whole
// test.
class GateLayerTest : public BridgeDirectorTest {
public:
    using BridgeDirectorTest::step;

    void SetUp() override {
        BridgeDirectorTest::SetUp();
        scenario::useGameFiles();
        // In this mode a page is named in a "would open" log line, which is what the tests count
        // to learn whether a gate let someone through.
        DesktopServices::getInstance()->setHeadless(true);
        m_screen = CountingLayer::create();
        m_screen->setTouchEnabled(true);
        m_screen->setTouchPriority(-128);
        m_scene->addChild(m_screen);
        step();
    }
    void TearDown() override {
        // A route set by a test can refer to that test's locals, so it is dropped here. The base
        // class goes last because it clears the stage and destroys the platform.
        ParentalGateLayer::setBackKeyRoute(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({});
        BridgeDirectorTest::TearDown();
    }

    // Null when no gate is up. Any tap may close the gate, so callers ask again after each one and
    // do not keep the pointer.
    static ParentalGateLayer* gate() { return ParentalGateLayer::getOpenGate(); }

    // A tap at a world point, through the platform as a finger would: in frame pixels, y down.
    void tapWorld(engine::Vec2 point, int id = 1) {
        // The frame stepped after the tap lets callers read the gate's new state straight away.
        const engine::Vec2 frame = worldToFrame(point);
        m_platform->tap(frame.x, frame.y, id);
        step();
    }
    // The view's mapping is a scale and a shift on each axis; this undoes it.
    static engine::Vec2 worldToFrame(engine::Vec2 point) {
        const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        // Two probe points are enough to find the shift and the scale of each axis. Say (0, 0)
        // maps to (0, 1024) and (1, 1) to (1, 1023): the world point (10, 10) then gives x = 10 /
        // 1 = 10 and y = (10 - 1024) / -1 = 1014.
        const engine::Vec2 zero = view->convertFramePointToWorld({0, 0});
        const engine::Vec2 one = view->convertFramePointToWorld({1, 1});
        return {(point.x - zero.x) / (one.x - zero.x), (point.y - zero.y) / (one.y - zero.y)};
    }
    void typeNumber(int number) {
        for (int digit : digitsOf(number)) {
            // This ASSERT leaves just the helper, and the calling test runs on. It also keeps the
            // next line from using a null gate.
            ASSERT_NE(gate(), nullptr) << "the gate closed before " << number << " was typed";
            tapWorld(gate()->getKeyWorldCentre(digit));
        }
    }
    // Needs an open gate. The wrong number is worked out once, before the first key, so one call
    // spends exactly one try.
    void typeWrongAnswer() { typeNumber(wrongFor(gate()->getGate().getAnswer())); }

    CountingLayer* m_screen = nullptr;
    engine::ScopedLogCapture m_log;
};

}  // namespace

TEST_F(GateLayerTest, TheRightAnswerOpensTheShippedPage) {
    struct Case {
        std::function<void()> open;
        const char* page;
        bool wrongFirst;
    };
    const Case cases[] = {
        {[] { CAndJava::cOpenUrl(); }, "/Resources/privacy.html", false},
        {[] { PemInternalLibManager::getInstance()->showMoreGames(); }, "/Resources/moregames.html",
         true},
    };
    for (const Case& c : cases) {
        // Starts the "would open" count again for each page.
        m_log.clear();
        c.open();
        ASSERT_NE(gate(), nullptr) << c.page;
        // The second request is refused while a gate is up, and the first gate keeps its question.
        EXPECT_FALSE(CAndJava::cOpenUrl()) << "a second gate over the first";
        if (c.wrongFirst) {
            typeWrongAnswer();
            ASSERT_NE(gate(), nullptr) << "one wrong answer closed the gate";
        }
        // Read after the wrong attempt, which has changed the answer. For 647 the next step types
        // 64, and the last key, 647 % 10 = 7, is tapped on its own to show that the page waits for
        // it.
        const int answer = gate()->getGate().getAnswer();
        typeNumber(answer / 10);
        EXPECT_NE(gate(), nullptr) << "the gate closed before the last digit";
        EXPECT_FALSE(m_log.contains("would open"));
        tapWorld(gate()->getKeyWorldCentre(answer % 10));
        EXPECT_EQ(m_log.count("would open"), 1) << c.page;
        EXPECT_TRUE(m_log.contains(std::string("would open ") + MOSSGROVE_SOURCE_DIR + c.page))
            << c.page;
        EXPECT_EQ(gate(), nullptr);
    }
    EXPECT_EQ(m_screen->began, 0) << "a touch on the pad reached the screen under the gate";

    // Nothing outside the game's resources, even when asked directly.
    testsupport::ExpectedErrors expectedErrors({"refusing to open",
                                                "may not climb out of the resource root",
                                                "is not shipped with the game"});
    // One absolute path and one that climbs out with "..", both passed in without going through a
    // gate.
    EXPECT_FALSE(DesktopServices::getInstance()->openShippedPage("/etc/hostname"));
    EXPECT_FALSE(DesktopServices::getInstance()->openShippedPage("../CMakeLists.txt"));
    EXPECT_FALSE(m_log.contains("would open /etc"));
}

TEST_F(GateLayerTest, WaysOutCloseItWithoutOpeningThePage) {
    // The back key as the game routes it: to the gate while it is up.
    std::vector<engine::Ref*> routed;
    // Stands in for the game's list of back key receivers: a gate is added when it opens and taken
    // out when it closes. An entry left behind would show up in the routed.empty() check below.
    ParentalGateLayer::setBackKeyRoute([&routed](engine::Ref* gate, bool open) {
        if (open) {
            routed.push_back(gate);
        } else {
            std::erase(routed, gate);
        }
    });
    struct Case {
        const char* name;
        std::function<void(GateLayerTest&)> act;
    };
    const Case cases[] = {
        {"wrong answers, to the last",
         [](GateLayerTest& t) {
             for (int i = 0; i < ParentalGate::TRIES; ++i) {
                 t.typeWrongAnswer();
             }
         }},
        {"close button, halfway through the answer",
         [](GateLayerTest& t) {
             // Leaves two of the three digits entered, so closing is tried with an answer under
             // way.
             t.typeNumber(gate()->getGate().getAnswer() / 10);
             t.tapWorld(gate()->getCloseWorldCentre());
         }},
        {"tap off the board",
         [](GateLayerTest& t) {
             t.tapWorld({10, 10});
         }},
        {"back key",
         [&routed](GateLayerTest& t) {
             ASSERT_EQ(routed.size(), 1u);
             ASSERT_EQ(routed.back(), gate());
             // The route hands over a plain Ref, so the cast finds its keypad side. No tap is
             // involved here, which is why the frame is stepped by hand afterwards.
             dynamic_cast<::KeypadDelegate*>(routed.back())->onBackKey();
             t.step();
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CAndJava::cOpenUrl()) << c.name;
        step();
        c.act(*this);
        EXPECT_EQ(gate(), nullptr) << c.name;
        EXPECT_TRUE(routed.empty()) << c.name << ": the closed gate still takes the back key";
        EXPECT_FALSE(m_log.contains("would open")) << c.name;
    }
    EXPECT_EQ(m_screen->began, 0) << "a touch on the gate reached the screen under it";

    // A tap on the board between the keys keeps the gate; once closed, the screen takes touches.
    ASSERT_TRUE(CAndJava::cOpenUrl());
    const engine::Vec2 one = gate()->getKeyWorldCentre(1);
    const engine::Vec2 two = gate()->getKeyWorldCentre(2);
    // Halfway between keys 1 and 2 on the same row, so the tap lands on the board without hitting
    // a key: the gate stays and no digit is entered.
    tapWorld({(one.x + two.x) / 2, one.y});
    EXPECT_NE(gate(), nullptr);
    EXPECT_EQ(gate()->getGate().getEntered(), "");
    tapWorld(gate()->getCloseWorldCentre());
    ASSERT_EQ(gate(), nullptr);
    // The same point that closed a gate earlier now reaches the screen. This also proves that the
    // zero count above was not due to a screen that takes no touches.
    tapWorld({10, 10});
    EXPECT_EQ(m_screen->began, 1) << "the screen does not take touches again";
}

// A child hammering the pad: seeded taps anywhere on the keys and between them until the gate
// closes, opening after opening. The page never opens and the gate never outlasts its tries.
TEST_F(GateLayerTest, RandomTapsOnThePadDoNotGetThrough) {
    engine::Random child(4711);
    for (int opening = 0; opening < 5; ++opening) {
        ASSERT_TRUE(CAndJava::cOpenUrl());
        step();
        // Keys 1, 9 and 0 mark the pad's left and top, right, and bottom edges.
        const engine::Vec2 topLeft = gate()->getKeyWorldCentre(1);
        const engine::Vec2 bottomRight = gate()->getKeyWorldCentre(9);
        const engine::Vec2 zero = gate()->getKeyWorldCentre(0);
        int taps = 0;
        while (gate()) {
            // Over the pad's box, a little past its outer keys' centres.
            const float x = topLeft.x - 60 + child.nextFloat() * (bottomRight.x - topLeft.x + 120);
            // World y grows upwards, so the row of key 0 is the low end of the range. The 120 is
            // the 60 points of margin on both sides.
            const float y = zero.y - 60 + child.nextFloat() * (topLeft.y - zero.y + 120);
            tapWorld({x, y}, 1 + int(child.nextUInt32() % 3));
            ASSERT_LT(++taps, 400) << "opening " << opening << " never closed";
        }
        // A tap enters at most one digit and each try takes three, so a gate closed sooner was
        // closed by something other than wrong answers.
        EXPECT_GE(taps, ParentalGate::TRIES * 3) << "closed before its tries were used";
    }
    EXPECT_FALSE(m_log.contains("would open"));
    // One such line for each of the five openings: none of them ended by a stray tap off the board
    // or on the close button.
    EXPECT_EQ(m_log.count("gate closed after too many wrong answers"), 5);
    EXPECT_EQ(m_screen->began, 0);
}

TEST_F(GateLayerTest, AsksANewQuestionEachTimeFromTheSeededSource) {
    auto questions = [this](uint64_t seed) {
        // Gates opened through the bridge draw from the shared generator, so seeding it fixes the
        // whole run of questions.
        engine::Random::shared().setSeed(seed);
        std::vector<std::string> asked;
        for (int i = 0; i < 8; ++i) {
            CAndJava::cOpenUrl();
            asked.push_back(gate()->getGate().getQuestion());
            // Closed without an answer, so each new question comes from a new opening and not from
            // a wrong try.
            tapWorld(gate()->getCloseWorldCentre());
        }
        return asked;
    };
    const std::vector<std::string> first = questions(7);
    // Neighbours must differ, but a number may come back later in the run.
    for (size_t i = 1; i < first.size(); ++i) {
        EXPECT_NE(first[i], first[i - 1]) << "gate " << i << " asked the same again";
    }
    EXPECT_NE(questions(8), first) << "the questions do not come from the seeded source";
}

TEST_F(GateLayerTest, TheQuestionIsDrawnAndRedrawnWithEachNewNumber) {
    // Ink pixels (dark, on the light board) inside the question's box, and a fingerprint of them.
    struct Drawn {
        int ink = 0;
        std::vector<bool> mask;
    };
    auto drawnQuestion = [this] {
        step();
        // Asked for on each call, because another number can have words of another width.
        const engine::Rect box = gate()->getQuestionWorldRect();
        engine::Image* screen = m_platform->readScreen();
        Drawn drawn;
        for (int y = int(box.origin.y); y < int(box.origin.y + box.size.height); ++y) {
            for (int x = int(box.origin.x); x < int(box.origin.x + box.size.width); ++x) {
                // The image has its top row first while world y grows upwards, hence 1023 - y: the
                // point (100, 900) is in row 123, at byte (123 * 768 + 100) * 4 = 378256. World
                // points serve as pixels because frame and design area are both 768 x 1024.
                const uint8_t* p = screen->getData() + (size_t(1023 - y) * 768 + x) * 4;
                // Dark means an average below 128 over the three colour channels.
                const bool ink = p[0] + p[1] + p[2] < 3 * 128;
                drawn.ink += ink;
                drawn.mask.push_back(ink);
            }
        }
        return drawn;
    };
    ASSERT_TRUE(CAndJava::cOpenUrl());
    const engine::Rect box = gate()->getQuestionWorldRect();
    ASSERT_GT(box.size.width, 100) << "the question has no size";
    // Together with the next check this keeps the box within the frame's width, so the pixel index
    // does not run into a neighbouring row.
    ASSERT_GE(box.origin.x, 0);
    ASSERT_LE(box.origin.x + box.size.width, 768);
    const Drawn first = drawnQuestion();
    // Bold letters cover a good share of their box; an undrawn label leaves the board bare.
    EXPECT_GT(first.ink, int(box.size.width * box.size.height) / 40);

    typeWrongAnswer();
    ASSERT_NE(gate(), nullptr);
    const Drawn afterWrong = drawnQuestion();
    EXPECT_GT(afterWrong.ink, 0);
    // Masks of different sizes count as different too, so a changed box is enough.
    EXPECT_NE(first.mask, afterWrong.mask) << "a wrong answer left the old question on the board";
    tapWorld(gate()->getCloseWorldCentre());

    ASSERT_TRUE(CAndJava::cOpenUrl());
    const Drawn reopened = drawnQuestion();
    EXPECT_GT(reopened.ink, 0);
    EXPECT_NE(afterWrong.mask, reopened.mask) << "a new gate drew the same pixels";
}

namespace {

// A landscape frame: the design area's full width is shown, so only 576 of its 1024 points of
// height are visible.
class WideGateTest : public GateLayerTest {
protected:
    // The frame is 1024 pixels wide for 768 points, a scale of 4/3, and 768 pixels of height
    // divided by 4/3 leave 576 points.
    scenario::StageOptions stageOptions() const override { return {1024, 768, 768, 1024}; }
};

}  // namespace

TEST_F(WideGateTest, TheBoardShrinksIntoViewAndItsKeysStillAnswer) {
    ASSERT_TRUE(CAndJava::cOpenUrl());
    step();
    const engine::Director* director = engine::Director::getInstance();
    const engine::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    const engine::Rect board = gate()->getBoardWorldRect();
    // Guards the premise: in a view of 840 points or more the board would need no shrinking and
    // the checks below would prove little.
    ASSERT_LT(visible.size.height, 840) << "the frame shows the whole board unscaled";
    EXPECT_GE(board.getMinY(), visible.getMinY());
    EXPECT_LE(board.getMaxY(), visible.getMaxY());
    EXPECT_GE(board.getMinX(), visible.getMinX());
    EXPECT_LE(board.getMaxX(), visible.getMaxX());
    for (int digit = 0; digit <= 9; ++digit) {
        EXPECT_TRUE(board.containsPoint(gate()->getKeyWorldCentre(digit))) << digit;
    }

    // Off the board but inside the view closes it; the answer, typed on the smaller keys, opens.
    tapWorld({visible.getMinX() + 4, visible.getMinY() + 4});
    EXPECT_EQ(gate(), nullptr) << "a tap off the shrunk board";
    ASSERT_TRUE(CAndJava::cOpenUrl());
    step();
    typeWrongAnswer();
    ASSERT_NE(gate(), nullptr);
    typeNumber(gate()->getGate().getAnswer());
    // Exactly one page for a wrong answer followed by the right one.
    EXPECT_EQ(m_log.count("would open"), 1);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(m_screen->began, 0);
}
