/*
 * Picks a language, loads its table on first use and answers lookups from the cached tables.
 * Switching back to an earlier language reads no file again.
 */
#include "Data/LocaleManager.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

LocaleManager::LocaleManager() {
    // Any device language code other than "zh" falls back to English.
    _language = engine::Application::getCurrentLanguageCode() == "zh" ? Chinese : English;
    loadText();
}

unsigned LocaleManager::getLanguageCode() const { return _language == Chinese ? 2u : 1u; }

std::string LocaleManager::getTextFileName() const {
    return std::string("res/localization/") + (_language == Chinese ? "zh" : "en") + "/text.ini";
}

bool LocaleManager::loadText() {
    const unsigned code = getLanguageCode();
    if (_texts.find(code) != _texts.end()) {
        return true;
    }
    const std::string path =
        engine::FileUtils::getInstance().fullPathForFilename(getTextFileName());
    if (path.empty()) {
        engine::log("can't found localization text file for language %u", code);
    }
    // Indexing creates the entry even when parsing fails, so the next loadText finds it and
    // neither retries nor logs again.
    _texts[code].parseFile(path);
    return true;
}

void LocaleManager::setLanguage(LanguageType language) {
    if (language == _language) {
        return;
    }
    _language = language;
    loadText();
}

std::string LocaleManager::getText(std::string key) const {
    const auto table = _texts.find(getLanguageCode());
    if (table == _texts.end()) {
        return key;
    }
    return table->second.getValueForKey(std::move(key));
}

// The index advances even when a placeholder is absent, so arguments keep their positions: "[1] of
// [0]" with {"9", "3"} gives "3 of 9".
std::string LocaleManager::getTextWithParam(std::string key,
                                            std::initializer_list<std::string> params) const {
    std::string text = getText(std::move(key));
    int index = 0;
    for (const std::string& param : params) {
        char placeholder[16];
        std::snprintf(placeholder, sizeof placeholder, "[%d]", index++);
        const size_t at = text.find(placeholder);
        if (at != std::string::npos) {
            text.replace(at, std::char_traits<char>::length(placeholder), param);
        }
    }
    return text;
}
