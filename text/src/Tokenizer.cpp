/*
 * Splits a string into tokens at any character of a delimiter set. A single position moves through
 * the buffer and is shared by next, rest and split, so each continues where the last one stopped;
 * the setters move it back to the start.
 */
#include <trefoilknots/text/Tokenizer.h>

namespace trefoil {

Tokenizer::Tokenizer() : delimiter(DEFAULT_DELIMITER) {}

Tokenizer::Tokenizer(const std::string& text, const std::string& delimiter)
    : buffer(text), delimiter(delimiter) {}

void Tokenizer::set(const std::string& text, const std::string& delimiter) {
    buffer = text;
    this->delimiter = delimiter;
    position = 0;
}

void Tokenizer::setString(const std::string& text) {
    buffer = text;
    position = 0;
}

void Tokenizer::setDelimiter(const std::string& delimiter) {
    this->delimiter = delimiter;
    position = 0;
}

bool Tokenizer::isDelimiter(char c) const {
    // find on the string itself, not strchr: a NUL in the set is a delimiter like any other.
    return delimiter.find(c) != std::string::npos;
}

// Runs of delimiters count as one, so "a,,b" split at "," yields "a", "b" and then an empty
// string. Tokens are never empty, which lets callers take an empty result as the end.
std::string Tokenizer::next() {
    if (buffer.empty()) {
        return std::string();
    }
    token.clear();
    while (position < buffer.size() && isDelimiter(buffer[position])) {
        ++position;
    }
    const std::size_t start = position;
    while (position < buffer.size() && !isDelimiter(buffer[position])) {
        ++position;
    }
    token.assign(buffer, start, position - start);
    return token;
}

// Skips leading delimiters but keeps later ones, then leaves nothing for next.
std::string Tokenizer::rest() {
    while (position < buffer.size() && isDelimiter(buffer[position])) {
        ++position;
    }
    std::string remainder(buffer, position);
    position = buffer.size();
    return remainder;
}

std::vector<std::string> Tokenizer::split() {
    std::vector<std::string> tokens;
    for (std::string t = next(); !t.empty(); t = next()) {
        tokens.push_back(t);
    }
    return tokens;
}

} // namespace trefoil
