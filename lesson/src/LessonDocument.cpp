/*
 * Keeps one JSON object for checked reads and unchecked writes. Parsing empties the document
 * first, then tests text size, nesting, syntax, the root's type and the sizes of arrays and
 * strings, and stores the value once these pass. The typed reads share one failure text: as soon
 * as it is set they give their fallbacks without looking at the value, so a caller can read a
 * whole lesson and ask for the error once at the end. The set functions neither consult that
 * failure nor apply the limits.
 */
#include <trefoilknots/lesson/LessonDocument.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace trefoil {

// Defined here so that the header needs no nlohmann-json. The initial value has to be spelled out,
// because a default json is null and would be written as "null" instead of "{}".
struct LessonDocument::Json {
    nlohmann::json value = nlohmann::json::object();
};

namespace {

using nlohmann::json;

// How deep the text nests, found before parsing, so that the parser and the value it builds
// never see a nesting a program would take a long time or its stack to undo.
std::string nestingFault(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string and brackets
                // after it are not counted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The offset counts bytes from 0: nine opening brackets in a row are refused at offset
            // 8.
            if (++depth > LessonDocument::MAX_DEPTH) {
                return "nested deeper than " + std::to_string(LessonDocument::MAX_DEPTH) +
                       " at offset " + std::to_string(i);
            }
        } else if (c == ']' || c == '}') {
            // Whether a closing bracket matches its opening one is not judged here; the parser
            // stops at the first that does not.
            --depth;
        }
    }
    return "";
}

// The first array or string beyond its limit, with where it is.
std::string sizeFault(const json& value, const std::string& where) {
    // The recursion is shallow because nestingFault has already bounded the depth, so this must
    // run after it. Object members are visited in nlohmann's key order, not the text's, which
    // decides the fault named when there are several.
    if (value.is_array()) {
        if (value.size() > LessonDocument::MAX_ARRAY_VALUES) {
            return "at " + (where.empty() ? "/" : where) + ": an array of " +
                   std::to_string(value.size()) + " values, at most " +
                   std::to_string(LessonDocument::MAX_ARRAY_VALUES);
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string fault = sizeFault(value[i], where + "/" + std::to_string(i));
            if (!fault.empty()) {
                return fault;
            }
        }
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            const std::string fault = sizeFault(member, where + "/" + key);
            if (!fault.empty()) {
                return fault;
            }
        }
    } else if (value.is_string() &&
               value.get_ref<const std::string&>().size() > LessonDocument::MAX_STRING_BYTES) {
        return "at " + where + ": a text of " +
               std::to_string(value.get_ref<const std::string&>().size()) + " bytes, at most " +
               std::to_string(LessonDocument::MAX_STRING_BYTES);
    }
    return "";
}

const char* typeName(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "true or false";
    case json::value_t::string:
        return "a text";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    // Signed, unsigned and floating-point values are separate types in nlohmann-json but read the
    // same to a user.
    default:
        return "a number";
    }
}

std::string shown(double value) {
    // A stream's default is six significant digits, so 0.1234567 shows as 0.123457 and 1048576 as
    // 1.04858e+06.
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

LessonDocument::LessonDocument() : json(std::make_unique<Json>()) {}
// The destructor and the moves are defaulted here, where Json is complete, as unique_ptr needs
// that to delete it. A document that was moved from holds no Json and may only be assigned to or
// destroyed.
LessonDocument::~LessonDocument() = default;
LessonDocument::LessonDocument(LessonDocument&&) noexcept = default;
LessonDocument& LessonDocument::operator=(LessonDocument&&) noexcept = default;

bool LessonDocument::parse(std::string_view text) {
    // Cleared before any check, so that each early return leaves an empty object and a document
    // can be parsed into again after a failure.
    json->value = json::object();
    failure.clear();
    if (text.size() > MAX_TEXT_BYTES) {
        fail("the text is " + std::to_string(text.size()) + " bytes, at most " +
             std::to_string(MAX_TEXT_BYTES));
        return false;
    }
    std::string fault = nestingFault(text);
    if (!fault.empty()) {
        fail(fault);
        return false;
    }
    nlohmann::json parsed;
    try {
        parsed = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 9: ...": the words.
        const std::string what = e.what();
        const std::size_t mark = what.find("] ");
        fail(mark == std::string::npos ? what : what.substr(mark + 2));
        return false;
    }
    // A lone number or array is valid JSON too, but the members are looked up by name from the
    // root.
    if (!parsed.is_object()) {
        fail(std::string("the text is ") + typeName(parsed) + ", not an object");
        return false;
    }
    fault = sizeFault(parsed, "");
    if (!fault.empty()) {
        fail(fault);
        return false;
    }
    json->value = std::move(parsed);
    return true;
}

void LessonDocument::fail(const std::string& what) {
    // Later failures are dropped, as they may only follow from the first. An empty text records
    // nothing and leaves the document ok.
    if (failure.empty()) {
        failure = what;
    }
}

bool LessonDocument::has(const std::string& pointer) const {
    // A malformed pointer, such as one without its leading slash, makes json_pointer throw and
    // counts as a missing value. The reads call this before at(), so they give the fallback there.
    try {
        return json->value.contains(json::json_pointer(pointer));
    } catch (const json::exception&) {
        return false;
    }
}

bool LessonDocument::expectArray(const std::string& pointer, std::size_t size) {
    if (!ok() || !has(pointer)) {
        return false;
    }
    const nlohmann::json& value = json->value.at(json::json_pointer(pointer));
    // Only the count is judged; the elements are checked when they are read, by pointers such as
    // "/a/0". False alone does not tell a missing array from a wrong one, but ok() does.
    if (!value.is_array() || value.size() != size) {
        fail("at " + pointer + ": " +
             (value.is_array() ? "an array of " + std::to_string(value.size()) + " values"
                               : std::string(typeName(value))) +
             " where an array of " + std::to_string(size) + " numbers belongs");
        return false;
    }
    return true;
}

double LessonDocument::number(const std::string& pointer, double fallback, double least,
                              double most) {
    if (!ok() || !has(pointer)) {
        return fallback;
    }
    const nlohmann::json& value = json->value.at(json::json_pointer(pointer));
    if (!value.is_number()) {
        fail("at " + pointer + ": " + typeName(value) + " where a number belongs");
        return fallback;
    }
    const double x = value.get<double>();
    // Must come before the range test: both comparisons are false for not-a-number, which would
    // let it through.
    if (!std::isfinite(x)) {
        fail("at " + pointer + ": a number that is not finite");
        return fallback;
    }
    if (x < least || x > most) {
        fail("at " + pointer + ": " + shown(x) + " is out of the range " + shown(least) + " to " +
             shown(most));
        return fallback;
    }
    return x;
}

int LessonDocument::integer(const std::string& pointer, int fallback, int least, int most) {
    // A double holds every 32-bit int exactly, so reading through number() loses nothing and
    // shares its type and range checks.
    const double x = number(pointer, fallback, least, most);
    if (ok() && x != std::floor(x)) {
        fail("at " + pointer + ": " + shown(x) + " where a whole number belongs");
        return fallback;
    }
    // number() has already kept x between two ints, so the cast cannot overflow. 2.0 is accepted
    // as 2, while 2.5 has failed above.
    return ok() ? static_cast<int>(x) : fallback;
}

bool LessonDocument::boolean(const std::string& pointer, bool fallback) {
    if (!ok() || !has(pointer)) {
        return fallback;
    }
    const nlohmann::json& value = json->value.at(json::json_pointer(pointer));
    if (!value.is_boolean()) {
        fail("at " + pointer + ": " + typeName(value) + " where true or false belongs");
        return fallback;
    }
    return value.get<bool>();
}

std::string LessonDocument::text(const std::string& pointer, const std::string& fallback) {
    if (!ok() || !has(pointer)) {
        return fallback;
    }
    const nlohmann::json& value = json->value.at(json::json_pointer(pointer));
    if (!value.is_string()) {
        fail("at " + pointer + ": " + typeName(value) + " where a text belongs");
        return fallback;
    }
    return value.get<std::string>();
}

void LessonDocument::setNumber(const std::string& pointer, double value) {
    // Missing steps are created on the way, and a numeric step below a missing value makes an
    // array: "/a/0" in an empty document gives {"a":[value]}. A path through an existing number or
    // text throws. An infinity or not-a-number is written out as null, which number() refuses when
    // read back.
    json->value[json::json_pointer(pointer)] = value;
}

void LessonDocument::setInteger(const std::string& pointer, int value) {
    json->value[json::json_pointer(pointer)] = value;
}

void LessonDocument::setBoolean(const std::string& pointer, bool value) {
    json->value[json::json_pointer(pointer)] = value;
}

void LessonDocument::setText(const std::string& pointer, const std::string& value) {
    json->value[json::json_pointer(pointer)] = value;
}

std::string LessonDocument::dump() const {
    // nlohmann-json throws here when a stored text is not valid UTF-8; dumpLine() does the same.
    return json->value.dump(2) + "\n";
}

namespace {

// Goes down only where both sides hold an object. Against {"a":{"x":1,"y":5},"b":3}, the value
// {"a":{"x":1,"y":2},"b":3} shrinks to {"a":{"y":2}}. `value` must be an object, since key()
// throws for an array.
void dropSame(nlohmann::json& value, const nlohmann::json& base) {
    for (auto member = value.begin(); member != value.end();) {
        const auto there = base.find(member.key());
        if (there != base.end()) {
            if (member->is_object() && there->is_object()) {
                dropSame(*member, *there);
                if (member->empty()) {
                    // erase() returns the member after the removed one, so the loop must skip its
                    // own step or it would pass over a member.
                    member = value.erase(member);
                    continue;
                }
            } else if (*member == *there) {
                member = value.erase(member);
                continue;
            }
        }
        ++member;
    }
}

} // namespace

void LessonDocument::dropSameAs(const LessonDocument& base) {
    dropSame(json->value, base.json->value);
}

std::string LessonDocument::dumpLine() const {
    return json->value.dump();
}

} // namespace trefoil
