/*
 * Checks that names made from a fixed start value are repeatable and that each kind of name uses
 * up a known number of random draws. A helper sets the language and restarts the shared generator
 * before it collects names, so the next value taken from that generator shows how many draws were
 * used. That value is compared with the C library's own sequence from the same start value. The
 * language is shared state as well, so the fixture puts it back after a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Data/LocaleManager.h"
#include "UI/RandomName.h"
#include "Util/Random48.h"

namespace {

class RandomNameTest : public ::testing::Test {
protected:
    void TearDown() override { LocaleManager::instance().setLanguage(previous_); }

    std::vector<std::string> namesFrom(long startValue, LanguageType language, int count) {
        LocaleManager::instance().setLanguage(language);
        Random48::shared().restart(startValue);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back(generator_.getNextName());
        }
        return names;
    }

    // The value the shared generator would give after `draws` draws from `startValue`.
    static long libraryValueAfter(long startValue, int draws) {
        // The library functions work on one hidden state. Seeding it again on entry makes the
        // result depend on the two arguments alone, whatever ran before.
        srand48(startValue);
        for (int i = 0; i < draws; ++i) {
            lrand48();
        }
        return lrand48();
    }

    // Read while the fixture is being constructed, before a test body switches the language, so
    // TearDown has the right value to restore.
    const LanguageType previous_ = LocaleManager::instance().getLanguage();
    RandomName generator_;
};

TEST_F(RandomNameTest, AFixedStartValueGivesTheSameNamesEveryTime) {
    const std::vector<std::string> english = {"Joseph", "Aiden", "Eliana", "Connor"};
    const std::vector<std::string> chinese = {"无爱单身狗", "颜王巧克力", "装丶水蜜桃", "浅夏巫师"};
    EXPECT_EQ(namesFrom(2027, English, 4), english);
    EXPECT_EQ(namesFrom(2027, Chinese, 4), chinese);
    // The English run comes again after the Chinese one to show that neither the language switch
    // nor the earlier draws leave anything behind.
    EXPECT_EQ(namesFrom(2027, English, 4), english);
}

TEST_F(RandomNameTest, EnglishNamesDrawTwiceAndComeFromTheEnglishList) {
    const std::set<std::string> known(std::begin(RandomName::__standaloneNamesEN),
                                      std::end(RandomName::__standaloneNamesEN));
    // A set drops duplicates, so this counts distinct names.
    EXPECT_EQ(known.size(), 152u);
    for (const std::string& name : namesFrom(77, English, 300)) {
        EXPECT_EQ(known.count(name), 1u) << name;
    }
    // Restarts from 77 and takes one name, so the next value must be the third of the sequence,
    // the one after two skipped draws.
    namesFrom(77, English, 1);
    EXPECT_EQ(Random48::shared().next(), libraryValueAfter(77, 2));
}

TEST_F(RandomNameTest, AFirstDrawOfOneModuloFortyGivesAStandaloneChineseName) {
    // From start value 30 the first draw leaves 1 modulo 40.
    EXPECT_EQ(namesFrom(30, Chinese, 1), std::vector<std::string>{"僵尸王子"});
    // Two draws are gone: the one that chose the standalone kind and one more for the name itself.
    EXPECT_EQ(Random48::shared().next(), libraryValueAfter(30, 2));
}

TEST_F(RandomNameTest, OtherChineseNamesJoinADrawnPrefixAndSuffix) {
    const std::set<std::string> prefixes(std::begin(RandomName::__prefixCH),
                                         std::end(RandomName::__prefixCH));
    const std::set<std::string> suffixes(std::begin(RandomName::__suffixCH),
                                         std::end(RandomName::__suffixCH));
    EXPECT_EQ(namesFrom(2027, Chinese, 1).front(),
              std::string(RandomName::__prefixCH[10]) + RandomName::__suffixCH[30]);
    // A joined name costs one draw more than a standalone one: three are skipped here, against two
    // above.
    EXPECT_EQ(Random48::shared().next(), libraryValueAfter(2027, 3));
    const std::set<std::string> standalone(std::begin(RandomName::__standaloneNamesCH),
                                           std::end(RandomName::__standaloneNamesCH));
    int standaloneCount = 0;
    for (const std::string& name : namesFrom(5, Chinese, 400)) {
        bool joined = false;
        // The border between prefix and suffix isn't marked in the name, so every prefix is tried
        // and what remains must be a known suffix.
        for (const std::string& prefix : prefixes) {
            joined = joined || (name.compare(0, prefix.size(), prefix) == 0 &&
                                suffixes.count(name.substr(prefix.size())) == 1);
        }
        standaloneCount += standalone.count(name);
        EXPECT_TRUE(joined || standalone.count(name) == 1) << name;
    }
    // About one name in forty stands alone.
    EXPECT_GT(standaloneCount, 0);
    // Of 400 names about 400 / 40 = 10 are expected. The start value is fixed, so the wide bounds
    // don't make the outcome vary between runs.
    EXPECT_LT(standaloneCount, 40);
}

}  // namespace
