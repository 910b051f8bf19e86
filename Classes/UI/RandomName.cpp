/*
 * Makes nicknames by picking entries from fixed tables with the shared random generator. The
 * constructor restarts that generator. getNextName() draws one number before anything else, then
 * chooses the table by language and, when the language is not English, by that number. Each
 * further draw becomes an index through drawFrom().
 */
#include "UI/RandomName.h"

#include <ctime>

#include "Data/LocaleManager.h"
#include "Util/Random48.h"

namespace {

// Count is deduced from the array, so the index range follows the table's declared size.
template <std::size_t Count>
const char* drawFrom(const char* const (&names)[Count]) {
    // The cast to unsigned keeps the remainder from being negative, which would index before the
    // array. A draw of 85 from 40 names gives index 5.
    return names[static_cast<unsigned long>(Random48::shared().next()) % Count];
}

}  // namespace

// The header fixes the size at 40. Fewer strings would still compile but leave null entries at the
// end, which drawFrom() could return; more would not compile. The same holds for the other tables.
// Prefixes carry their own joining marks, since nothing is put between the two parts.
const char* const RandomName::__prefixCH[40] = {
    "可爱的", "不败的",   "酷炫的", "野兽般的", "smile.",   "叽里呱啦", "弃疗的",   "萌面",
    "颜王",   "天使",     "无爱",   "浅夏",     "无尽",     "迷糊の",   "醉倒的",   "吃素的",
    "90后丶", "闪闪德丶", "苍白的", "落泪",     "装丶",     "恒心@",    "四裤全输", "繁花·",
    "简单の", "逆流",     "真诚的", "传统的",   "泪妆~",    "回忆丶",   "陌あ",     "有野心的",
    "坚强的", "浮华",     "霸气的", "诚实的",   "蛇精病的", "爱de",     "慷慨的",   "殇す",
};

const char* const RandomName::__suffixCH[40] = {
    "米奇",   "桃子",   "橙子",   "大西瓜", "蚊子",   "指环王", "葫芦娃", "黑猫警长",
    "痞爷",   "甜姐",   "水蜜桃", "冰淇淋", "比诺曹", "霹雳火", "霸王花", "霸王龙",
    "小恐龙", "花痴",   "太阳",   "葫芦娃", "靓仔",   "黑猫",   "樱花",   "梦影",
    "壁咚",   "懒猫猫", "熊猫",   "叫兽",   "虎",     "至尊",   "单身狗", "石头",
    "怪蜀黍", "巫师",   "魔法师", "大烟枪", "巧克力", "doge",   "moon",   "外星人",
};

const char* const RandomName::__standaloneNamesCH[13] = {
    "桔子王国",       "打听幸福的下落", "青蛙独行侠", "人生若只如初见", "西瓜盖子",
    "执手何须问年华", "嘴里挑灯看剑",   "板牙先锋",   "僵尸王子",       "盏茶淡抿",
    "香蕉独行侠",     "泪奔风暴",       "且听风吟",
};

const char* const RandomName::__standaloneNamesEN[152] = {
    "Emma",      "Olivia",   "Ava",       "Sophia",   "Isabella",  "Mia",         "Amelia",
    "Harper",    "Evelyn",   "Abigail",   "Emily",    "Ella",      "Elizabeth",   "Camila",
    "Luna",      "Sofia",    "Avery",     "Mila",     "Aria",      "Scarlett",    "Penelope",
    "Layla",     "Chloe",    "Victoria",  "Madison",  "Eleanor",   "Grace",       "Nora",
    "Riley",     "Zoey",     "Hannah",    "Hazel",    "Lily",      "Ellie",       "Violet",
    "Lillian",   "Zoe",      "Stella",    "Aurora",   "Natalie",   "Emilia",      "Everly",
    "Leah",      "Aubrey",   "Willow",    "Addison",  "Lucy",      "Audrey",      "Bella",
    "Nova",      "Brooklyn", "Paisley",   "Savannah", "Claire",    "Skylar",      "Isla",
    "Genesis",   "Naomi",    "Elena",     "Caroline", "Eliana",    "Anna",        "Maya",
    "Valentina", "Ruby",     "Kennedy",   "Ivy",      "Ariana",    "Aaliyah",     "Cora",
    "Madelyn",   "Alice",    "Kinsley",   "Hailey",   "Gabriella", "Allison",     "Liam",
    "Noah",      "William",  "James",     "Oliver",   "Benjamin",  "Elijah",      "Lucas",
    "Mason",     "Logan",    "Alexander", "Ethan",    "Jacob",     "Michael",     "Daniel",
    "Henry",     "Jackson",  "Sebastian", "Aiden",    "Matthew",   "Samuel",      "David",
    "Joseph",    "Carter",   "Owen",      "Wyatt",    "John",      "Jack",        "Luke",
    "Jayden",    "Dylan",    "Grayson",   "Levi",     "Isaac",     "Gabriel",     "Julian",
    "Mateo",     "Anthony",  "Jaxon",     "Lincoln",  "Joshua",    "Christopher", "Andrew",
    "Theodore",  "Caleb",    "Ryan",      "Asher",    "Nathan",    "Thomas",      "Leo",
    "Isaiah",    "Charles",  "Josiah",    "Hudson",   "Christian", "Hunter",      "Connor",
    "Eli",       "Ezra",     "Aaron",     "Landon",   "Adrian",    "Jonathan",    "Nolan",
    "Jeremiah",  "Easton",   "Elias",     "Colton",   "Cameron",   "Carson",      "Robert",
    "Angel",     "Maverick", "Nicholas",  "Dominic",  "Jaxson",
};

// The restart affects every user of the shared generator, and two restarts within the same second
// begin the same sequence.
RandomName::RandomName() { Random48::shared().restart(static_cast<long>(std::time(nullptr))); }

std::string RandomName::getNextName() {
    // Drawn before the language is checked, so an English name uses up this number as well; moving
    // it below the check would change which English names a given sequence yields.
    const unsigned long first = static_cast<unsigned long>(Random48::shared().next());
    if (LocaleManager::instance().getLanguageCode() == English) {
        return drawFrom(__standaloneNamesEN);
    }
    // True for 1, 41, 81 and so on; the draw only decides the kind of name, and drawFrom() takes a
    // fresh one for the index.
    if (first % 40 == 1) {
        return drawFrom(__standaloneNamesCH);
    }
    // The prefix is drawn in its own statement so that it always comes before the suffix. In a
    // single + expression the two draws could happen in either order, and the same sequence could
    // give different names.
    std::string name = drawFrom(__prefixCH);
    return name + drawFrom(__suffixCH);
}
