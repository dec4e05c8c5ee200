/*
 * Checks rt::bind_call, which matches a call's positional count and keyword names against an
 * rt::Signature of name, parameters and count of trailing defaults. Each parameterized case
 * expects the exact error text the interpreter gives, or empty text when the call fits, and a last
 * test checks where each parameter's value comes from.
 */
#include "runtime/signature.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// C.f(self, a, b, c=None)
rt::Signature f() { return {"C.f", {"self", "a", "b", "c"}, 1}; }

// One call to bind: the signature, how many positionals are passed, which keyword names, and the
// expected error, empty when binding succeeds.
struct Case {
    const char* what;
    rt::Signature sig;
    std::size_t nargs;
    std::vector<std::string> keywords;
    std::string error;
};

// Printed as its description, not as bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class BindErrors : public testing::TestWithParam<Case> {};

TEST_P(BindErrors, UseTheInterpretersWording) {
    const Case& c = GetParam();
    EXPECT_EQ(rt::bind_call(c.sig, c.nargs, c.keywords).error, c.error) << c.what;
}

// With f() taking self, a, b and an optional c, a keyword error is reported before a wrong
// positional count, as the two cases with six positionals show.
INSTANTIATE_TEST_SUITE_P(
    Python, BindErrors,
    testing::Values(
        Case{"fits", f(), 3, {}, ""},
        Case{"one missing", f(), 2, {}, "C.f() missing 1 required positional argument: 'b'"},
        Case{"two missing", f(), 1, {}, "C.f() missing 2 required positional arguments: 'a' and 'b'"},
        Case{"three missing", f(), 0, {}, "C.f() missing 3 required positional arguments: 'self', 'a', and 'b'"},
        Case{"too many with defaults", f(), 5, {}, "C.f() takes from 3 to 4 positional arguments but 5 were given"},
        Case{"too many without defaults", {"C.g", {"self", "a"}, 0}, 3, {},
             "C.g() takes 2 positional arguments but 3 were given"},
        Case{"one taken, one given", {"h", {"a"}, 0}, 2, {}, "h() takes 1 positional argument but 2 were given"},
        Case{"none taken", {"k", {}, 0}, 1, {}, "k() takes 0 positional arguments but 1 was given"},
        Case{"unknown keyword", f(), 3, {"x"}, "C.f() got an unexpected keyword argument 'x'"},
        Case{"twice", f(), 3, {"a"}, "C.f() got multiple values for argument 'a'"},
        Case{"keyword error before count error", f(), 6, {"a"}, "C.f() got multiple values for argument 'a'"},
        Case{"unknown keyword before count error", f(), 6, {"x"}, "C.f() got an unexpected keyword argument 'x'"},
        Case{"keywords fill the rest", f(), 1, {"b", "a"}, ""}),
    // Test names from the case descriptions: "one missing" -> one_missing.
    [](const testing::TestParamInfo<Case>& info) {
        // Every character that is not a letter or digit becomes an underscore, since a test name
        // may hold only those.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(Bind, SourcesNamePositionalsKeywordsAndDefaults) {
    auto b = rt::bind_call(f(), 2, {"b"});
    ASSERT_TRUE(b.ok());
    // Positionals are indexed first, then keywords: self and a take 0 and 1, b takes 2 (the one
    // keyword after two positionals), and c its default.
    EXPECT_EQ(b.source, (std::vector<int>{0, 1, 2, rt::Binding::kDefault}));
}

}  // namespace
