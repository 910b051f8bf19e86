// A value read from an XML property list (dictionaries, arrays, strings, integers, reals,
// booleans): the format of the particle descriptions and of sprite atlases.
#pragma once

#include <string>
#include <vector>

namespace engine {

class PropertyList {
public:
    enum class Type { NONE, STRING, INTEGER, REAL, BOOLEAN, ARRAY, DICTIONARY };

    // A NONE value, with `error` set when given, for text that is not a property list.
    static PropertyList parse(const std::string& text, std::string* error = nullptr);
    // Reads a packaged name or full path; a NONE value when it is missing or malformed.
    static PropertyList load(const std::string& name, std::string* error = nullptr);

    Type getType() const { return _type; }
    bool isNone() const { return _type == Type::NONE; }
    bool isNumber() const { return _type == Type::INTEGER || _type == Type::REAL; }
    bool isString() const { return _type == Type::STRING; }
    bool isBoolean() const { return _type == Type::BOOLEAN; }
    bool isArray() const { return _type == Type::ARRAY; }
    bool isDictionary() const { return _type == Type::DICTIONARY; }
    // Scalars as their text; "" for containers.
    const std::string& asString() const { return _text; }
    // Numbers and booleans as a number; 0 for anything else.
    double asReal() const;
    bool asBool() const { return _type == Type::BOOLEAN && _text == "true"; }

    // Array elements, or the values of a dictionary in document order.
    const std::vector<PropertyList>& items() const { return _items; }
    // Dictionary keys, in document order, matching items().
    const std::vector<std::string>& keys() const { return _keys; }
    // The value of a dictionary key; null when absent or when this is no dictionary.
    const PropertyList* find(const std::string& key) const;

private:
    friend class PropertyListBuilder;

    Type _type = Type::NONE;
    std::string _text;
    std::vector<std::string> _keys;
    std::vector<PropertyList> _items;
};

}  // namespace engine
