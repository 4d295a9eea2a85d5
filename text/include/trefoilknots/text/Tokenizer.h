#pragma once

#include <trefoilknots/text/Export.h>

#include <cstddef>
#include <string>
#include <vector>

namespace trefoil {

// Whitespace as the descriptor parse splits it: space, horizontal tab, vertical tab, line feed,
// carriage return, form feed. A constant array, so it exists before any constructor runs.
inline constexpr char DEFAULT_DELIMITER[] = " \t\v\n\r\f";

// Splits a text into tokens separated by runs of delimiter characters. Every character of the
// delimiter set is a delimiter on its own; consecutive delimiters never yield empty tokens, so
// an empty token always means the text is used up. The tokenizer owns a copy of its text.
class TREFOILKNOTS_TEXT_EXPORT Tokenizer {
public:
    Tokenizer();
    Tokenizer(const std::string& text, const std::string& delimiter);

    // Each setter moves the read position back to the start of the text.
    void set(const std::string& text, const std::string& delimiter);
    void setString(const std::string& text);
    void setDelimiter(const std::string& delimiter);

    // The next token, or an empty string when none is left.
    std::string next();
    // Skips delimiters, then returns everything up to the end of the text (delimiters inside
    // included) and moves the position to the end; empty when nothing is left.
    std::string rest();
    // All remaining tokens in order.
    std::vector<std::string> split();

private:
    bool isDelimiter(char c) const;

    std::string buffer;
    std::string token;
    std::string delimiter;
    std::size_t position = 0;
};

} // namespace trefoil
