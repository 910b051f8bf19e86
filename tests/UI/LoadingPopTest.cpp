// The loading spinner: nesting with the event dispatcher's state and the spinner's parent, its
// turn, the safety time-out of a block whose finish never comes, and a missing frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI/LoadingPop.h"
#include "UI/OverlayFixture.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

// Counted as a whole line in the tests below, so a change to the text or to the 35 seconds must be
// made here too.
constexpr const char* kSafetyLine = "LoadingPop: no finish within 35 s, input is given back";

class LoadingPopTest : public OverlayFixture {
protected:
    // The spinner on screen, or null.
    static engine::Sprite* spinner() {
        // Two or more overlay nodes also give null, so a second spinner added by mistake fails the
        // tests as if none were shown.
        return overlayNodes().size() == 1 ? dynamic_cast<engine::Sprite*>(overlayNodes().front())
                                          : nullptr;
    }
};

TEST_F(LoadingPopTest, RequestsNestAndABlockLastsUntilTheDepthIsBackToZero) {
    enum class Op { Block, Start, Finish, Clear };
    // One request with the state expected after it: whether input is enabled and whether the
    // spinner is on screen.
    struct Step {
        Op op;
        bool inputAfter;
        bool shownAfter;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the third case the depth runs 1, 2, 1, 0. The start without a block does not give input
    // back, and neither does the first finish; only the return to 0 does. Clearing drops straight
    // from 2 to 0, and the finish after it must not take the depth below 0.
    const Case cases[] = {
        {"two blocks, two finishes",
         {{Op::Block, false, true},
          {Op::Block, false, true},
          {Op::Finish, false, true},
          {Op::Finish, true, false}}},
        {"a finish at depth 0", {{Op::Finish, true, false}, {Op::Start, true, true}}},
        {"a later start without a block keeps the block",
         {{Op::Block, false, true},
          {Op::Start, false, true},
          {Op::Finish, false, true},
          {Op::Finish, true, false}}},
        {"a block under a start", {{Op::Start, true, true}, {Op::Block, false, true}}},
        {"clearing at depth 2",
         {{Op::Block, false, true},
          {Op::Start, false, true},
          {Op::Clear, true, false},
          {Op::Finish, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case starts at depth 0. Some cases end with the spinner showing,
        // so the old object must take it away when destroyed, or the next case would find two
        // overlay nodes.
        LoadingPop spinnerPop;
        int index = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(index++));
            switch (s.op) {
                case Op::Block:
                    spinnerPop.startLoading(true);
                    break;
                case Op::Start:
                    spinnerPop.startLoading(false);
                    break;
                case Op::Finish:
                    spinnerPop.finishLoading();
                    break;
                case Op::Clear:
                    spinnerPop.clear();
                    break;
            }
            step(0.016f);
            EXPECT_EQ(inputEnabled(), s.inputAfter);
            EXPECT_EQ(spinner() != nullptr, s.shownAfter);
        }
    }
}

TEST_F(LoadingPopTest, TheSpinnerTurnsThirtyDegreesEveryTenthOfASecondAtTheCentre) {
    LoadingPop spinnerPop;
    spinnerPop.startLoading(false);
    ASSERT_NE(spinner(), nullptr);
    // Half of the 852 x 640 stage.
    EXPECT_EQ(spinner()->getPosition(), engine::Vec2(426, 320));
    std::vector<float> turns;
    for (int frame = 0; frame < 6; ++frame) {
        step(0.05f);
        turns.push_back(spinner()->getRotation());
    }
    // Frames last half a tenth, so the turns fall on the first, third and fifth: the first turn
    // comes at once and not after a full tenth.
    EXPECT_EQ(turns, (std::vector<float>{30, 30, 60, 60, 90, 90}));

    // A second showing turns from where the first stopped, once per tenth again.
    spinnerPop.finishLoading();
    spinnerPop.startLoading(false);
    step(0.05f);
    // The first showing stopped at 90 degrees, and the first frame of the second adds 30.
    EXPECT_EQ(spinner()->getRotation(), 120.0f);
    // A second action left running beside the first would turn the spinner twice in every tenth.
    EXPECT_EQ(spinner()->getNumberOfRunningActions(), 1u);
}

TEST_F(LoadingPopTest, ABlockWithoutAFinishGivesInputBackAfter35SecondsOfFrames) {
    LoadingPop spinnerPop;
    LogCapture log;
    spinnerPop.startLoading(true);
    // 69 frames of 0.5 s make 34.5 s, just short of the limit; the two frames below bring it to
    // 35.5 s.
    step(0.5f, 69);
    EXPECT_FALSE(inputEnabled());
    EXPECT_NE(spinner(), nullptr);
    step(0.5f, 2);
    EXPECT_TRUE(inputEnabled());
    EXPECT_EQ(spinner(), nullptr);
    EXPECT_EQ(log.count(kSafetyLine), 1u);

    // The late finish changes nothing; the next request starts afresh.
    spinnerPop.finishLoading();
    spinnerPop.startLoading(false);
    step(0.016f);
    EXPECT_TRUE(inputEnabled());
    EXPECT_NE(spinner(), nullptr);
}

TEST_F(LoadingPopTest, TheSafetyTimeOutCountsFromTheNewestBlockAndEndsWithTheLastFinish) {
    LoadingPop spinnerPop;
    LogCapture log;
    spinnerPop.startLoading(true);
    step(0.5f, 40);
    spinnerPop.startLoading(true);
    // The first block is now 50 s old but the newest only 30 s, so input stays blocked. Eleven
    // more frames bring the newest to 35.5 s.
    step(0.5f, 60);
    EXPECT_FALSE(inputEnabled());
    step(0.5f, 11);
    EXPECT_TRUE(inputEnabled());
    // The time-out ends both open blocks together, with one line in the log.
    EXPECT_EQ(log.count(kSafetyLine), 1u);

    // A finished block leaves nothing to time out, also under a spinner that keeps turning.
    spinnerPop.startLoading(true);
    spinnerPop.finishLoading();
    spinnerPop.startLoading(false);
    // 40 s, longer than the limit, with the spinner turning all the while but no block open.
    step(0.5f, 80);
    EXPECT_EQ(log.count(kSafetyLine), 1u);
    EXPECT_NE(spinner(), nullptr);
}

TEST_F(LoadingPopTest, WithoutTheLoadingFrameNothingShowsButInputIsBlockedAndGivenBack) {
    // Taken out before the LoadingPop is made, because the constructor already reports the frame
    // as absent. The fixture loads the atlas again for the next test.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("Loading.png");
    LogCapture log;
    LoadingPop spinnerPop;
    EXPECT_TRUE(log.contains("LoadingPop: no sprite frame Loading.png"));
    spinnerPop.startLoading(true);
    spinnerPop.startLoading(true);
    step(0.016f);
    EXPECT_TRUE(overlayNodes().empty());
    EXPECT_FALSE(inputEnabled());
    spinnerPop.finishLoading();
    // The depth is still 1 here: nesting counts the same without a spinner to show.
    EXPECT_FALSE(inputEnabled());
    spinnerPop.finishLoading();
    EXPECT_TRUE(inputEnabled());
}

}  // namespace
