/*
 * Parses small comma-separated texts and checks the resulting table, in which a line's first cell
 * is the key and the others are its values. The texts are written below a temporary resource root
 * and opened through their "res/" paths. Contents, key order and the outcome of failed parses are
 * checked separately.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Data/ConfigLoader.h"
#include "support/TemporaryResourceRoot.h"

namespace {

using Rows = std::map<std::string, std::vector<std::string>>;

Rows rowsOf(const ConfigLoader& loader) {
    Rows rows;
    for (const auto& [key, cells] : loader.getData()) {
        for (const auto& cell : cells) {
            rows[key.str()].push_back(cell.str());
        }
    }
    return rows;
}

// Keeps the loader's own order, which rowsOf cannot show because its std::map sorts again.
std::vector<std::string> keysInOrder(const ConfigLoader& loader) {
    std::vector<std::string> keys;
    for (const auto& entry : loader.getData()) {
        keys.push_back(entry.first.str());
    }
    return keys;
}

TEST(ConfigLoader, CutsLinesAtEveryLineEndAndCellsAtEveryComma) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    // In the first case "7, 10 ," gives the cells "10" and "", and the later "7,x" adds to that
    // row instead of replacing it. An empty line gives no row, while a line of blanks gives the
    // empty key with one empty cell.
    const Case cases[] = {
        {"crlf, blank line, repeated key",
         "id,price\r\n7, 10 ,\r\n\r\n7,x",
         {{"id", {"price"}}, {"7", {"10", "", "x"}}}},
        {"lf and lone cr endings", "a,1\nb,2\rc,3\n", {{"a", {"1"}}, {"b", {"2"}}, {"c", {"3"}}}},
        {"a line without a comma is its own cell", " a ", {{"a", {"a"}}}},
        {"a trailing comma gives an empty cell", "a,", {{"a", {""}}}},
        {"a leading comma gives the empty key", ",x", {{"", {"x"}}}},
        {"a line of blanks", "   ", {{"", {""}}}},
        {"no quoting or comments", "#k,\"q\";z", {{"#k", {"\"q\";z"}}}},
    };
    for (const Case& c : cases) {
        TemporaryResourceRoot resources("configloader");
        resources.write("t.csv", c.text);
        ConfigLoader loader;
        EXPECT_TRUE(loader.parseFile("res/t.csv")) << c.name;
        EXPECT_EQ(rowsOf(loader), c.rows) << c.name;
    }
}

TEST(ConfigLoader, KeysAreOrderedByBytes) {
    TemporaryResourceRoot resources("configloader");
    resources.write("t.csv", "9,a\n10,b\n\xEF\xBB\xBFz,c\nZ,d\n");
    ConfigLoader loader;
    ASSERT_TRUE(loader.parseFile("res/t.csv"));
    // Bytes compare as unsigned, so the key that begins with 0xEF comes last. Its leading bytes
    // stay part of the key.
    EXPECT_EQ(keysInOrder(loader), (std::vector<std::string>{"10", "9", "Z", "\xEF\xBB\xBFz"}));
}

TEST(ConfigLoader, AFailedParseLeavesAFilledTableEmpty) {
    TemporaryResourceRoot resources("configloader");
    resources.write("t.csv", "a,1\nb,2\n");
    resources.write("empty.csv", "");
    for (const char* failing : {"res/missing.csv", "", "res/empty.csv"}) {
        ConfigLoader loader;
        // Filled first, so that an empty table afterwards must come from the failed parse.
        ASSERT_TRUE(loader.parseFile("res/t.csv"));
        EXPECT_FALSE(loader.parseFile(failing)) << failing;
        EXPECT_TRUE(loader.getData().empty()) << failing;
    }
}

TEST(ConfigLoader, AFileOfLineEndsOnlyParsesToAnEmptyTable) {
    TemporaryResourceRoot resources("configloader");
    resources.write("t.csv", "\r\n\n\r");
    ConfigLoader loader;
    // Unlike a file of zero bytes this one has content, so parsing succeeds although no line gives
    // a row.
    EXPECT_TRUE(loader.parseFile("res/t.csv"));
    EXPECT_TRUE(loader.getData().empty());
}

}  // namespace
