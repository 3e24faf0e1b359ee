// List reading and the atof-style piece reading of the binding kit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bindings/kit/binding_kit.h"

namespace {

TEST(ListReading, FixedListsFillMissingPositionsAndIgnoreExtraPieces) {
    struct Case {
        const char* text;
        double expected[3];
    };
    const Case cases[] = {
        {"1,2", {1, 2, 0}}, {"1,2,3,4", {1, 2, 3}}, {"1,2,3", {1, 2, 3}}, {"a,2", {0, 2, 0}},
        {"5", {5, 0, 0}},   {"1 2 3", {1, 0, 0}},   {"", {0, 0, 0}},      {" -1.5e2x, +.5 ,", {-150, 0.5, 0}},
    };
    for (const Case& c : cases) {
        double out[3] = {9, 9, 9};
        bkit::ReadFixedList(c.text, out, 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], c.expected[k]) << '"' << c.text << "\" position " << k;
    }
}

TEST(ListReading, OpenListsHaveOneValuePerPiece) {
    EXPECT_EQ(bkit::ReadOpenList(""), std::vector<double>({0}));
    EXPECT_EQ(bkit::ReadOpenList("1,2,3"), std::vector<double>({1, 2, 3}));
    EXPECT_EQ(bkit::ReadOpenList("1,,x"), std::vector<double>({1, 0, 0}));
}

TEST(ListReading, PiecesAreReadAsTheCLibraryReadsThem) {
    struct Case {
        const char* piece;
        double expected;
    };
    const Case cases[] = {
        {"  42", 42}, {"3.5abc", 3.5}, {"-.25", -0.25}, {"1e3", 1000}, {"1e", 1},   {"2E-2", 0.02},
        {"e5", 0},    {".", 0},        {"+-1", 0},      {"-", 0},      {"0x10", 0}, {"7.", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bkit::ReadLeadingNumber(c.piece), c.expected) << '"' << c.piece << '"';
    EXPECT_TRUE(std::isinf(bkit::ReadLeadingNumber("1e999")));
    EXPECT_EQ(bkit::ReadLeadingNumber("1e-999"), 0.0);
}

TEST(ListReading, PairTablesNeedAnEvenCountOfAtLeastTheMinimum) {
    bkit::PairTable t;
    EXPECT_TRUE(bkit::ReadPairTable("0,1,10,2", 4, t));
    EXPECT_EQ(t.times, std::vector<double>({0, 10}));
    EXPECT_EQ(t.values, std::vector<double>({1, 2}));
    for (const char* text : {"0,1", "0,1,2", "", "1,2,3,4,5"})
        EXPECT_FALSE(bkit::ReadPairTable(text, 4, t)) << text;
    EXPECT_TRUE(bkit::ReadPairTable("x,,3,4", 4, t));  // pieces without a number read 0
    EXPECT_EQ(t.times, std::vector<double>({0, 3}));
}

}  // namespace
