/*
 * Checks windows::parse_geometry on texts of the form WIDTHxHEIGHT+X+Y: a well-formed text yields
 * its four numbers, offsets may be negative, and each malformed text must throw
 * std::invalid_argument.
 */
#include "windows/geometry.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Geometry, ParsesSizeAndPosition) {
    auto g = windows::parse_geometry("1024x768+0+0");
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.height, 768);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    auto n = windows::parse_geometry("10x20-5+7");
    EXPECT_EQ(n.x, -5);
    EXPECT_EQ(n.y, 7);
}

TEST(Geometry, RefusesTextsThatAreNoGeometry) {
    // Forty thousand digits in any one field must be refused, not read as some wrapped number.
    const std::string huge(40000, '1');
    for (const std::string& bad : {std::string(""), std::string("1024x768"), std::string("widex768+0+0"),
                                   std::string("1024.5x768+0+0"), std::string("-3x4+0+0"),
                                   std::string("99999999999x1+0+0"), std::string("1x1+0+0\0", 8), huge + "x1+0+0",
                                   "1x" + huge + "+0+0", std::string("1x1+") + huge + "+0"})
        EXPECT_THROW(windows::parse_geometry(bad), std::invalid_argument) << bad.substr(0, 20);
}
