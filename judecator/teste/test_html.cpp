// The judge's text made safe for its pages and their JSON (html.cpp alone): what a solution or a
// student wrote, invalid bytes and control characters in it, shown and never read as markup or
// as one of JSON's escapes.
#include "html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    std::string text, html, json;
};

TEST(Html, TextShownSafely) {
    const std::vector<Case> cases = {
        {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;", "\"a\\u003cb>&\\\"'\""},
        {"ă ș\n\tx", "ă ș\n\tx", "\"ă ș\\n\\tx\""},
        {"\x01\x1b[2J\x7f", "^A^[[2J^?", "\"^A^[[2J^?\""},
        // Not UTF-8: a lone byte, a character cut short, a surrogate, an overlong form.
        {"a\xff", "a\\xFF", "\"a\\\\xFF\""},
        {"\xC3", "\\xC3", "\"\\\\xC3\""},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80", "\"\\\\xED\\\\xA0\\\\x80\""},
        {"\xC0\x80", "\\xC0\\x80", "\"\\\\xC0\\\\x80\""},
        {"back\\slash", "back\\slash", "\"back\\\\slash\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judecator::esc(c.text), c.html) << c.text;
        EXPECT_EQ(judecator::json(c.text), c.json) << c.text;
    }
}

TEST(Html, KindsInWords) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"OK", "toate testele bune"},  {"RG", "răspuns greșit"},
        {"EC", "eroare de compilare"}, {"EI", "evaluarea nu s-a putut face"},
        {"<b>", "&lt;b&gt;"},
    };
    for (const auto& [kind, words] : cases)
        EXPECT_EQ(judecator::kind_words(kind), words) << kind;
}

} // namespace
