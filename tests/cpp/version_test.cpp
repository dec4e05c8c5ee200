/*
 * Checks rt::major_minor, which takes the leading major.minor from a version text or gives empty
 * text for junk, and rt::version_mismatch, which gives no warning for an equal major.minor and
 * otherwise a message naming both versions and the module, cut to 100 characters.
 */
#include "runtime/version.hpp"

#include <gtest/gtest.h>

TEST(Version, MajorMinorIsReadFromTheStartOfTheVersionText) {
    EXPECT_EQ(rt::major_minor("3.11.2 (main, Mar 13 2023, 12:18:29) [GCC 12.2.0]"), "3.11");
    EXPECT_EQ(rt::major_minor("3.8"), "3.8");
    EXPECT_EQ(rt::major_minor("3.12.0a1"), "3.12");
    EXPECT_EQ(rt::major_minor("junk"), "");
}

TEST(Version, SameMajorMinorNeedsNoWarning) {
    EXPECT_FALSE(rt::version_mismatch("3.11", "3.11.7 (main)", "PressControl"));
}

TEST(Version, OtherMinorWarnsWithBothVersions) {
    // 3.1 and 3.11 must not be taken for one another
    auto w = rt::version_mismatch("3.1", "3.11.2", "PressControl");
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, "compiletime version 3.1 of module 'PressControl' does not match runtime version 3.11");
}

TEST(Version, ModuleNameIsCutAtOneHundredCharacters) {
    auto w = rt::version_mismatch("3.8", "3.11.2", std::string(150, 'm'));
    ASSERT_TRUE(w);
    EXPECT_NE(w->find("'" + std::string(100, 'm') + "'"), std::string::npos);
}
