// Localised texts: one key=value table per language, chosen once from the device's language.
// A key without a text shows as itself.
#pragma once

#include <initializer_list>
#include <string>

#include "Data/IniData.h"
#include "Util/ISingleton.h"
#include "Util/contiguous_hash.h"

enum LanguageType : unsigned {
    English = 1,
    Chinese = 2,
};

class LocaleManager : public ISingleton<LocaleManager> {
public:
    LocaleManager();

    LanguageType getLanguage() const { return _language; }
    // Key of the text cache: 2 for Chinese, 1 for everything else.
    unsigned getLanguageCode() const;
    std::string getTextFileName() const;

    // Makes sure the current language's table is loaded; a missing file is reported once and
    // leaves an empty table, so lookups show their keys.
    bool loadText();
    void setLanguage(LanguageType language);

    std::string getText(std::string key) const;
    // The text with the first "[i]" replaced by the i-th argument, for each argument in turn.
    std::string getTextWithParam(std::string key, std::initializer_list<std::string> params) const;

private:
    LanguageType _language = English;
    contiguous_hash<chash_map_config_t<unsigned, IniData>> _texts;
};

// Text of a key in the current language (the key itself when there is none).
inline std::string lang(std::string key) {
    return LocaleManager::instance().getText(std::move(key));
}
