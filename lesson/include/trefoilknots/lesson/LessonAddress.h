#pragma once

#include <string>
#include <string_view>

namespace trefoil {

// A lesson's text carried in a web address's fragment, so that copying the address shares the
// lesson: "lesson=" and the text in base64url (RFC 4648's URL alphabet, without padding), which
// a browser keeps in the address as it is, unescaped. CPU only.
class LessonAddress {
public:
    // What every fragment holding a lesson begins with.
    static constexpr std::string_view PREFIX = "lesson=";

    // The fragment (without the '#') for `text`, any bytes.
    static std::string fragment(std::string_view text);

    // The text `fragment` (without the '#') holds. False with `error` saying what is wrong ("it
    // holds no lesson", "at character 12: '*' is not in base64url", "1 character too many for
    // base64url", "larger than 1048576 bytes") for a fragment that is not one fragment() writes
    // of a text within LessonDocument::MAX_TEXT_BYTES; `text` is then as it was. The size is
    // judged from the fragment's length before anything is decoded.
    static bool text(std::string_view fragment, std::string& text, std::string& error);
};

} // namespace trefoil
