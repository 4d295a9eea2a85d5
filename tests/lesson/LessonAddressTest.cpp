#include <trefoilknots/lesson/LessonAddress.h>

#include <trefoilknots/lesson/LessonDocument.h>

#include <gtest/gtest.h>

#include <string>

using namespace trefoil;

namespace {

std::string everyByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

// Any bytes come back as they went, from every length remainder; the fragment uses only what a
// browser keeps in an address unescaped.
TEST(LessonAddressTest, AnyTextComesBack) {
    const std::string texts[] = {"",
                                 "{",
                                 "{}",
                                 "{\"format\": \"trefoil knots lesson\", \"version\": 1}\n",
                                 everyByte(),
                                 everyByte().substr(1),
                                 everyByte().substr(2),
                                 "Kn\xc3\xb6tchen \xe2\x88\x9e",
                                 std::string(1000, '\xff')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const std::string fragment = LessonAddress::fragment(text);
        ASSERT_EQ(fragment.substr(0, LessonAddress::PREFIX.size()), LessonAddress::PREFIX);
        const std::string code = fragment.substr(LessonAddress::PREFIX.size());
        EXPECT_EQ(code.size(), (text.size() * 4 + 2) / 3);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-_"),
                  std::string::npos);
        std::string read = "before";
        std::string error;
        ASSERT_TRUE(LessonAddress::text(fragment, read, error)) << error;
        EXPECT_EQ(read, text);
    }
}

// The standard's own examples, in the URL alphabet (62 and 63 as '-' and '_'), unpadded: what
// another base64url decoder, a user's or a browser's, reads the same.
TEST(LessonAddressTest, TheEncodingIsBase64Url) {
    const std::pair<std::string, std::string> cases[] = {
        {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},     {"foob", "Zm9vYg"},
        {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "-_8"}, {"\x3e\x3f", "Pj8"},
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(LessonAddress::fragment(text), "lesson=" + code);
    }
}

// A broken or hostile fragment is refused with what is wrong, and leaves the text as it was.
TEST(LessonAddressTest, ABrokenFragmentIsRefused) {
    const std::size_t most = LessonDocument::MAX_TEXT_BYTES;
    const std::string largest = LessonAddress::fragment(std::string(most, 'x'));
    struct Case {
        std::string name, fragment, error;
    };
    const Case cases[] = {
        {"empty", "", "it holds no lesson (it does not begin with \"lesson=\")"},
        {"another fragment", "top", "it holds no lesson (it does not begin with \"lesson=\")"},
        {"prefix in other case", "Lesson=Zm9v",
         "it holds no lesson (it does not begin with \"lesson=\")"},
        {"standard alphabet", "lesson=+/8", "at character 8: '+' is not in base64url"},
        {"padding", "lesson=Zg==", "at character 10: '=' is not in base64url"},
        {"escaped", "lesson=Zm9v%20", "at character 12: '%' is not in base64url"},
        {"control byte", std::string("lesson=Zm\x01v"),
         "at character 10: byte 0x01 is not in base64url"},
        {"high byte", "lesson=Zm\xc3\xa9", "at character 10: byte 0xC3 is not in base64url"},
        {"one left over", "lesson=Zm9vY", "1 character too many for base64url"},
        {"one left over after a wrong one", "lesson=Zm9v*",
         "at character 12: '*' is not in base64url"},
        {"too large", largest + "AAAA", "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "before";
        std::string error;
        EXPECT_FALSE(LessonAddress::text(c.fragment, text, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, "before");
    }
    // The largest text that a lesson may be still comes through.
    std::string text;
    std::string error;
    EXPECT_TRUE(LessonAddress::text(largest, text, error)) << error;
    EXPECT_EQ(text.size(), most);
}

} // namespace
