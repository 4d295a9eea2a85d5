#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace trefoil {

// A lesson file's text: a JSON object whose values are read and written by JSON pointer
// ("/knots/left/sectors"), through nlohmann-json. It checks what a hostile or broken file could
// hold before the program takes anything from it: the whole text is at most MAX_TEXT_BYTES
// (the caller refuses a larger file before reading it), nested at most MAX_DEPTH deep, no array
// holds more than MAX_ARRAY_VALUES values and no string more than MAX_STRING_BYTES. Each read
// names what it expects and where; a value that is missing takes the fallback given, so that a
// lesson written before a field existed reads with the program's own value for it. The first
// failure is kept (error) and later reads give their fallbacks. CPU only; one thread.
class LessonDocument {
public:
    static constexpr std::size_t MAX_TEXT_BYTES = 1u << 20;
    static constexpr int MAX_DEPTH = 8;
    static constexpr std::size_t MAX_ARRAY_VALUES = 64;
    static constexpr std::size_t MAX_STRING_BYTES = 256u << 10;

    // An empty object, to be filled with the set functions.
    LessonDocument();
    ~LessonDocument();
    LessonDocument(LessonDocument&&) noexcept;
    LessonDocument& operator=(LessonDocument&&) noexcept;

    // Parses `text`. False with error() set ("line 3, column 14: ...", "nested deeper than 8
    // at offset 120", "at /a: an array of 100 values, at most 64") when it is not one JSON
    // object within the limits above; the document is then empty.
    bool parse(std::string_view text);

    // Checked reads. A number must be finite and within [least, most] (integers also whole);
    // a missing value gives `fallback`. After a failure every read gives its fallback.
    double number(const std::string& pointer, double fallback, double least, double most);
    int integer(const std::string& pointer, int fallback, int least, int most);
    bool boolean(const std::string& pointer, bool fallback);
    std::string text(const std::string& pointer, const std::string& fallback);
    // Fails unless the value at `pointer`, where there is one, is an array of `size` values.
    // True when there is such an array.
    bool expectArray(const std::string& pointer, std::size_t size);
    // Whether the document holds a value at `pointer` (of any type).
    bool has(const std::string& pointer) const;

    // Writes, creating the objects on the way.
    void setNumber(const std::string& pointer, double value);
    void setInteger(const std::string& pointer, int value);
    void setBoolean(const std::string& pointer, bool value);
    void setText(const std::string& pointer, const std::string& value);

    // Removes every value that `base` holds alike in the same place, an object's members one by
    // one (an object left empty goes too), anything else whole: what is left, read over `base`'s
    // values, gives this document's.
    void dropSameAs(const LessonDocument& base);

    // The document as indented JSON text, ending with a newline.
    std::string dump() const;
    // The document as JSON on one line, without any space or newline.
    std::string dumpLine() const;

    bool ok() const { return failure.empty(); }
    // The first failure: what and where. Empty while ok.
    const std::string& error() const { return failure; }
    // Records a failure found by the caller (a value that the document alone cannot judge).
    void fail(const std::string& what);

private:
    struct Json;
    std::unique_ptr<Json> json;
    std::string failure;
};

} // namespace trefoil
