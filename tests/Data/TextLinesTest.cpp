// The packaged text tables that cannot be read, or read as no UTF-8 text, are logged once each,
// naming the file and its fault; the readers return what they returned before.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Data/ConfigLoader.h"
#include "Data/DailySignTreasure.h"
#include "Data/IniData.h"
#include "Data/LevelInfo.h"
#include "engine/Log.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// Loads broken and sound text tables from a temporary resource root and compares the captured log
// with the exact lines expected. The table test loads each file three times under one capture, so
// a repeated report would show up as a second line. The names already reported are remembered
// across the whole process, so the fixture forgets them on both sides of a test, and the same name
// can be reported again later.
class TextLinesTest : public ::testing::Test {
protected:
    // Other tests of this program may have logged the same names already.
    void SetUp() override { engine::forgetResourceFailures(); }
    void TearDown() override { engine::forgetResourceFailures(); }

    TemporaryResourceRoot resources_{"textlines"};
};

bool parseCsv(const char* path) { return ConfigLoader().parseFile(path); }
bool parseIni(const char* path) { return IniData().parseFile(path); }

TEST_F(TextLinesTest, AFileThatCannotBeReadOrIsGarbledIsLoggedOnceWithItsNameAndFault) {
    struct Case {
        const char* file;                  // under the resource root
        std::optional<std::string> bytes;  // none: there is no such file
        std::function<bool()> load;
        bool loaded;
        const char* line;
    };
    const Case cases[] = {
        {"configuration/LevelInfo.csv", std::nullopt, [] { return LevelInfo().init(); }, false,
         "ConfigLoader: cannot read res/configuration/LevelInfo.csv: file not found"},
        {"configuration/Sign.csv", "", [] { return DailySignTreasure().init(); }, false,
         "ConfigLoader: cannot read res/configuration/Sign.csv: the file is empty"},
        {"utf16.csv",
         std::string("\xFF\xFE"
                     "1\0,\0"
                     "2\0",
                     8),
         [] { return parseCsv("res/utf16.csv"); }, true,
         "ConfigLoader: res/utf16.csv is garbled: no UTF-8 text at line 1"},
        {"missing.ini", std::nullopt, [] { return parseIni("res/missing.ini"); }, false,
         "IniData: cannot read res/missing.ini: file not found"},
        {"empty.ini", "", [] { return parseIni("res/empty.ini"); }, false,
         "IniData: cannot read res/empty.ini: the file is empty"},
        {"latin1.ini", "a=1\r\nb=2\r\nc=caf\xE9\r\n", [] { return parseIni("res/latin1.ini"); },
         true, "IniData: res/latin1.ini is garbled: no UTF-8 text at line 3"},
        {"nul.ini", std::string("a=1\rb=\0\n", 8), [] { return parseIni("res/nul.ini"); }, true,
         "IniData: res/nul.ini is garbled: no UTF-8 text at line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.bytes) {
            resources_.write(c.file, *c.bytes);
        }
        LogCapture log;
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Garbled text still loads as true and is only reported; a missing or empty file
            // answers false.
            EXPECT_EQ(c.load(), c.loaded);
        }
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.line});
    }
}

TEST_F(TextLinesTest, UnicodeTextAndAnEmptyPathLogNothing) {
    // A byte order mark, a three-byte and a four-byte character are all valid UTF-8, so none may
    // be reported.
    resources_.write("zh.ini", "\xEF\xBB\xBFtitle=\xE7\x90\x83\nsmile=\xF0\x9F\x98\x80\n");
    LogCapture log;
    IniData texts;
    EXPECT_TRUE(texts.parseFile("res/zh.ini"));
    EXPECT_EQ(texts.getValueForKey("smile"), "\xF0\x9F\x98\x80");
    // An empty path fails like a missing file but must leave no line.
    EXPECT_FALSE(texts.parseFile(""));
    EXPECT_FALSE(ConfigLoader().parseFile(""));
    EXPECT_TRUE(log.texts().empty());
}

}  // namespace
