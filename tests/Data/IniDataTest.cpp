/*
 * Writes small texts into a temporary resource root, parses them with IniData and checks lookups
 * after parsing, a failed parse, moves and growth of a map. A key that is not in the table answers
 * with itself, which is how the tests recognise an emptied table.
 */
#include <gtest/gtest.h>

#include <string>

#include "Data/IniData.h"
#include "Util/contiguous_hash.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// The file is written relative to the resource directory but parsed under its "res/" path. Each
// call overwrites the same t.ini.
IniData parsed(const TemporaryResourceRoot& resources, const std::string& text) {
    resources.write("t.ini", text);
    IniData data;
    EXPECT_TRUE(data.parseFile("res/t.ini"));
    return data;
}

TEST(IniData, ReadsKeyValueLines) {
    TemporaryResourceRoot resources("inidata");
    // The later k=2 replaces the first k, a=b=c splits at its first equals sign, and the blank
    // before the sign in "empty =" is not part of the key.
    const IniData data =
        parsed(resources, "k = 1\r\n[section]\nplain\na=b=c\nempty =\n=x\npath=C:\\dir\nk=2");
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"k", "2"},    {"a", "b=c"}, {"plain", "plain"},  {"[section]", "[section]"},
        {"empty", ""}, {"", "x"},    {"path", "C:\\dir"}, {"missing", "missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.getValueForKey(c.key), c.value) << "key " << c.key;
    }
}

TEST(IniData, AFailedParseEmptiesTheTable) {
    TemporaryResourceRoot resources("inidata");
    IniData data = parsed(resources, "k=v");
    EXPECT_FALSE(data.parseFile("res/missing.ini"));
    EXPECT_EQ(data.getValueForKey("k"), "k");
    EXPECT_FALSE(data.parseFile(""));
}

TEST(IniData, MovedTablesKeepValidViews) {
    TemporaryResourceRoot resources("inidata");
    const std::string longText = "greeting=" + std::string(200, 'h') + "\nk=v\n";
    // Three bytes typically fit in a std::string's internal buffer, whose characters change
    // address on a move; 214 bytes live on the heap. Lookups must survive both.
    for (const std::string& text : {std::string("k=v"), longText}) {
        IniData source = parsed(resources, text);
        IniData moved(std::move(source));
        EXPECT_EQ(moved.getValueForKey("k"), "v") << text.size() << " bytes";
        IniData assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.getValueForKey("k"), "v") << text.size() << " bytes";
        EXPECT_EQ(source.getValueForKey("k"), "k");
    }
}

TEST(IniData, TablesSurviveTheGrowthOfTheMapThatHoldsThem) {
    TemporaryResourceRoot resources("inidata");
    resources.write("short.ini", "k=v");
    contiguous_hash<chash_map_config_t<unsigned, IniData>> tables;
    // Forty insertions make the map grow and relocate tables already parsed.
    for (unsigned code = 0; code < 40; ++code) {
        ASSERT_TRUE(tables[code].parseFile("res/short.ini"));
    }
    for (const auto& entry : tables) {
        EXPECT_EQ(entry.second.getValueForKey("k"), "v") << "table " << entry.first;
    }
}

}  // namespace
