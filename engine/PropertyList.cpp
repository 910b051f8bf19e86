/*
 * Parses property-list XML with pugixml and turns its element tree into nested PropertyList
 * values. PropertyList::load resolves a name to a path and hands the file's text to parse, which
 * runs a PropertyListBuilder over the first node inside <plist>. The builder recurses through
 * containers, fills each value in place and keeps the message of the first failure. The caller
 * gets either the complete tree or a NONE value, so a half-built result stays inside parse.
 */
#include "engine/PropertyList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/FileUtils.h"

namespace engine {

// Turns the XML elements into values; the first problem found ends the build.
class PropertyListBuilder {
public:
    // Recurses through dictionaries and arrays; any other element name goes to buildScalar, which
    // rejects the ones it doesn't know. On false, `value` may be partly filled and must be
    // dropped.
    bool build(const pugi::xml_node& element, PropertyList& value) {
        const char* name = element.name();
        if (std::strcmp(name, "dict") == 0) {
            return buildDictionary(element, value);
        }
        if (std::strcmp(name, "array") == 0) {
            value._type = PropertyList::Type::ARRAY;
            for (const pugi::xml_node& child : element.children()) {
                if (child.type() != pugi::node_element) {
                    continue;
                }
                // The child is built where it will live, which avoids copying subtrees. The
                // reference from back() stays valid because the recursion appends to the child's
                // own items, not to this vector.
                value._items.emplace_back();
                if (!build(child, value._items.back())) {
                    return false;
                }
            }
            return true;
        }
        return buildScalar(element, value);
    }

    std::string error;

private:
    // Reads key and value elements in pairs. For <key>a</key><integer>1</integer> the result has
    // _keys {"a"} and _items {INTEGER "1"}. Two keys in a row fail as well: the second is taken
    // for a value, and buildScalar reports it as an unknown element.
    bool buildDictionary(const pugi::xml_node& element, PropertyList& value) {
        value._type = PropertyList::Type::DICTIONARY;
        pugi::xml_node child = element.first_child();
        for (; child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0) {
                error = std::string("expected <key> in <dict>, found <") + child.name() + ">";
                return false;
            }
            pugi::xml_node entry = child.next_sibling();
            while (entry && entry.type() != pugi::node_element) {
                entry = entry.next_sibling();
            }
            if (!entry) {
                error = std::string("key ") + child.text().get() + " has no value";
                return false;
            }
            // One key and one item are appended together, so index i means the same entry in both
            // vectors; find relies on this. A repeated key is stored again, not merged.
            value._keys.push_back(child.text().get());
            value._items.emplace_back();
            if (!build(entry, value._items.back())) {
                return false;
            }
            // Continue from the value, so that the loop's own step moves on to the next key.
            child = entry;
        }
        return true;
    }

    // Keeps the number's text unconverted; asReal converts it when asked.
    bool buildScalar(const pugi::xml_node& element, PropertyList& value) {
        const char* name = element.name();
        value._text = element.text().get();
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
            std::strcmp(name, "data") == 0) {
            value._type = PropertyList::Type::STRING;
        } else if (std::strcmp(name, "integer") == 0) {
            value._type = PropertyList::Type::INTEGER;
        } else if (std::strcmp(name, "real") == 0) {
            value._type = PropertyList::Type::REAL;
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            value._type = PropertyList::Type::BOOLEAN;
            // These elements carry their value in their name, and asBool compares the stored text
            // with "true".
            value._text = name;
        } else {
            error = std::string("unknown element <") + name + ">";
            return false;
        }
        return true;
    }
};

namespace {

constexpr char kBlanks[] = " \t\r\n";

// What stopped the XML parser and on which line; a stop with nothing but blanks after it means
// the text was cut short.
std::string describeXmlError(const std::string& text, const pugi::xml_parse_result& parsed) {
    if (text.find_first_not_of(kBlanks) == std::string::npos) {
        return "the file is empty";
    }
    // Clamped so that the iterator below can't pass the end of the text.
    const std::size_t at = std::min(static_cast<std::size_t>(parsed.offset), text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + at, '\n');
    // The search starts after the character at the stop itself. When the stop is at the end of the
    // text, the start lies past it and the search finds nothing, which also counts as cut short.
    const bool cutShort = text.find_first_not_of(kBlanks, at + 1) == std::string::npos;
    return std::string(cutShort ? "truncated" : "malformed") + " at line " + std::to_string(line) +
           " (" + parsed.description() + ")";
}

}  // namespace

PropertyList PropertyList::parse(const std::string& text, std::string* error) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    PropertyListBuilder builder;
    PropertyList value;
    // Missing nodes come back as null handles, so this is harmless before the result is checked.
    // An absent or empty <plist> gives a null root, which the element test below turns away.
    const pugi::xml_node root = document.child("plist").first_child();
    if (!parsed) {
        builder.error = describeXmlError(text, parsed);
    } else if (root.type() != pugi::node_element) {
        builder.error = "no <plist> holding a value";
    } else if (builder.build(root, value)) {
        return value;
    }
    // Written on failure alone; after a success the caller's string keeps its old content.
    if (error) {
        *error = builder.error;
    }
    return PropertyList();
}

PropertyList PropertyList::load(const std::string& name, std::string* error) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        if (error) {
            *error = "file not found";
        }
        return PropertyList();
    }
    return parse(FileUtils::getInstance().getStringFromFile(path), error);
}

// The type decides, not the text: a STRING holding "12" gives 0, an INTEGER holding "12" gives 12.
double PropertyList::asReal() const {
    if (_type == Type::BOOLEAN) {
        return asBool() ? 1.0 : 0.0;
    }
    return isNumber() ? std::strtod(_text.c_str(), nullptr) : 0.0;
}

// A linear scan, so the first of several equal keys wins. The pointer leads into this value's own
// items and lasts no longer than they do.
const PropertyList* PropertyList::find(const std::string& key) const {
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        if (_keys[i] == key) {
            return &_items[i];
        }
    }
    return nullptr;
}

}  // namespace engine
