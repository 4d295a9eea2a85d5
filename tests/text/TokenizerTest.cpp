/*
 * Checks how Tokenizer cuts a text at the bytes of its delimiter set, token by token with next, as
 * a remainder with rest, or all at once with split. next and rest share one position, so what one
 * uses up is gone for the other. An empty string signals the end, as runs of delimiters yield no
 * empty tokens.
 */
#include <trefoilknots/text/Tokenizer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trefoil;

TEST(TokenizerTest, DefaultDelimiterIsTheSixWhitespaceBytesInOrder) {
    EXPECT_EQ(std::string(DEFAULT_DELIMITER), std::string("\x20\x09\x0B\x0A\x0D\x0C"));
    // A default tokenizer splits at every one of them.
    Tokenizer tokenizer;
    tokenizer.setString("a b\tc\vd\ne\rf\fg");
    EXPECT_EQ(tokenizer.split(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
}

TEST(TokenizerTest, NextSkipsRunsOfDelimitersAndEndsWithEmptyTokens) {
    Tokenizer tokenizer("  one,, two ,three,", " ,");
    EXPECT_EQ(tokenizer.next(), "one");
    EXPECT_EQ(tokenizer.next(), "two");
    EXPECT_EQ(tokenizer.next(), "three");
    EXPECT_EQ(tokenizer.next(), "");
    EXPECT_EQ(tokenizer.next(), ""); // stays used up
}

TEST(TokenizerTest, EmptyAndAllDelimiterTextsYieldNothing) {
    for (const char* text : {"", " ", "\n\n\n", " \t \r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        Tokenizer tokenizer(text, DEFAULT_DELIMITER);
        EXPECT_EQ(tokenizer.next(), "");
        // Each method gets a fresh tokenizer, so an empty result cannot come from an earlier call
        // having used up the text.
        Tokenizer restTokenizer(text, DEFAULT_DELIMITER);
        EXPECT_EQ(restTokenizer.rest(), "");
        Tokenizer splitTokenizer(text, DEFAULT_DELIMITER);
        EXPECT_TRUE(splitTokenizer.split().empty());
    }
}

TEST(TokenizerTest, RestSkipsLeadingDelimitersAndKeepsInnerOnes) {
    Tokenizer tokenizer("key  value with  spaces \n", " ");
    EXPECT_EQ(tokenizer.next(), "key");
    EXPECT_EQ(tokenizer.rest(), "value with  spaces \n");
    // The first rest took everything up to the end, trailing delimiters included.
    EXPECT_EQ(tokenizer.rest(), "");
    EXPECT_EQ(tokenizer.next(), "");
}

TEST(TokenizerTest, SettersReplaceAndRewind) {
    Tokenizer tokenizer("a=b c=d", "=");
    EXPECT_EQ(tokenizer.next(), "a");

    tokenizer.setDelimiter(" "); // same text, from the start
    // Without the rewind, the "a" already taken would be missing here.
    EXPECT_EQ(tokenizer.next(), "a=b");
    EXPECT_EQ(tokenizer.next(), "c=d");

    tokenizer.setString("x y");
    EXPECT_EQ(tokenizer.split(), (std::vector<std::string>{"x", "y"}));

    tokenizer.set("1;2 3", ";");
    EXPECT_EQ(tokenizer.split(), (std::vector<std::string>{"1", "2 3"}));
}

TEST(TokenizerTest, CopiesItsText) {
    std::string text = "alpha beta";
    Tokenizer tokenizer(text, " ");
    text = "gamma";
    EXPECT_EQ(tokenizer.split(), (std::vector<std::string>{"alpha", "beta"}));
}
