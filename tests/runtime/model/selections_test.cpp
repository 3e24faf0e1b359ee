// Selection sets: set algebra, listings, class identity and the two binary records.
#include "runtime/model/selections.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host_capture.h"

namespace {

using Entries = std::vector<CNodePos>;

// The constructor sets only the kind, so entries and name are filled in separately. Entries go in
// as given, with repeats and order kept.
CSelections Sel(CSelections::ESelType type, const Entries& entries, const std::string& name = "") {
    CSelections s(type);
    s.assign(entries.begin(), entries.end());
    s.m_strName = name;
    return s;
}

// Copying to a plain vector makes a comparison cover the entries and their order only; kind and
// name are checked on their own.
Entries Of(const CSelections& s) {
    return Entries(s.begin(), s.end());
}

const CSelections::ESelType kKinds[] = {CSelections::SEL_NODES, CSelections::SEL_FACES,
                                        CSelections::SEL_ELEMS};

}  // namespace

// A holds a repeated key (2,1) and an entry (5,-1) whose local number sorts as 255.
TEST(SelectionAlgebra, UnionDifferenceIntersectionForEveryKind) {
    const Entries a = {{5, -1}, {2, 1}, {0, 3}, {2, 1}, {2, 0}};
    const Entries b = {{0, 3}, {7, 0}, {2, 0}, {7, 0}, {2, 0}, {9, 9}};
    struct Case {
        const char* name;
        Entries left;
        Entries right;
        char op;
        Entries expected;
        bool keepsName;
    };
    // For A-B, the keys (0,3) and (2,0) are removed from A, leaving (2,1) twice and (5,-1), and
    // the repeat is dropped. For A*B, walking B finds (0,3), (2,0) and (2,0) in A and skips (7,0)
    // and (9,9), so three entries result.
    const Case cases[] = {
        // union: A in order, then B's entries not in A, B's repeats kept
        {"A+B", a, b, '+', {{5, -1}, {2, 1}, {0, 3}, {2, 1}, {2, 0}, {7, 0}, {7, 0}, {9, 9}}, true},
        // difference: A's keys not in B, once each, in ascending key order
        {"A-B", a, b, '-', {{2, 1}, {5, -1}}, false},
        {"A-empty", a, {}, '-', {{0, 3}, {2, 0}, {2, 1}, {5, -1}}, false},
        // intersection: for each entry of B found in A, A's entry, B's repeats kept
        {"A*B", a, b, '*', {{0, 3}, {2, 0}, {2, 0}}, false},
        {"empty+B", {}, b, '+', b, true},
        {"empty-B", {}, b, '-', {}, false},
        {"empty*B", {}, b, '*', {}, false},
    };
    // The whole table runs once per kind, because the kind must not change which entries come out.
    for (CSelections::ESelType kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind));
            const CSelections left = Sel(kind, c.left, "left");
            const CSelections right = Sel(kind, c.right, "right");
            const CSelections r = c.op == '+' ? left + right : c.op == '-' ? left - right : left * right;
            EXPECT_EQ(Of(r), c.expected);
            EXPECT_EQ(r.m_eType, kind);
            // A union continues the left operand and keeps its name, even when the left side is
            // empty. Differences and intersections come out without a name.
            EXPECT_EQ(r.m_strName, c.keepsName ? "left" : "");
            EXPECT_EQ(Of(left), c.left) << "operands stay unchanged";
            EXPECT_EQ(Of(right), c.right);
        }
    }
}

TEST(SelectionAlgebra, MixedKindsAreRefusedWithOneLine) {
    const CSelections nodes = Sel(CSelections::SEL_NODES, {{1, 2}, {3, 4}}, "n");
    const CSelections faces = Sel(CSelections::SEL_FACES, {{1, 2}, {8, 0}});
    const struct {
        char op;
        const char* line;
    } cases[] = {{'+', "CSelections +: different types.\n"},
                 {'-', "CSelections -: different types.\n"},
                 {'*', "CSelections *: different types.\n"}};
    for (const auto& c : cases) {
        // Made anew in each pass, so the text compared below holds the message of one operator
        // only.
        HostCapture capture;
        const CSelections r = c.op == '+' ? nodes + faces : c.op == '-' ? nodes - faces : nodes * faces;
        EXPECT_EQ(HostCapture::Text(), c.line);
        // A refused operation returns the left operand complete with kind and name, for difference
        // and intersection as well as for union.
        EXPECT_EQ(Of(r), Of(nodes));
        EXPECT_EQ(r.m_eType, CSelections::SEL_NODES);
        EXPECT_EQ(r.m_strName, "n");
    }
}

// Keys of element indices at and above 2^24 stay distinct.
TEST(SelectionAlgebra, LargeElementIndicesKeepTheirOwnKeys) {
    // 0x1000000 is 2^24. A 32-bit key built as element times 256 plus local number would overflow
    // to 0 for it and match element 0; the difference below would then come out empty.
    const CSelections a = Sel(CSelections::SEL_ELEMS, {{0x1000000u, 0}, {0, 0}});
    const CSelections b = Sel(CSelections::SEL_ELEMS, {{0, 0}});
    EXPECT_EQ(Of(a - b), (Entries{{0x1000000u, 0}}));
    EXPECT_EQ(Of(a * b), (Entries{{0, 0}}));
}

TEST(Selections, ListingsByKind) {
    const CSelections nodes = Sel(CSelections::SEL_NODES, {{4, 2}, {7, -1}});
    std::string text;
    EXPECT_EQ(nodes.GetDetail(text), 0);
    // The local number is printed with its sign, so -1 appears as #-1 although it sorts as 255.
    EXPECT_EQ(text, "CSelections<Nodes>[2]:\r\nElem 4, Node #2\r\nElem 7, Node #-1\r\nEnd listing.");
    // The same string is reused without clearing it, so these checks also show that a listing
    // replaces the old text and does not append to it.
    Sel(CSelections::SEL_FACES, {{1, 5}}).GetDetail(text);
    EXPECT_EQ(text, "CSelections<Faces>[1]:\r\nElem 1, Face #5\r\nEnd listing.");
    Sel(CSelections::SEL_ELEMS, {{3, 0}}).GetDetail(text);
    EXPECT_EQ(text, "CSelections<Elems>[1]:\r\nElem 3\r\nEnd listing.");
    // The interface kind has no label in the header and its entries are not listed, but the count
    // is still given.
    Sel(CSelections::SEL_INTERFACES, {{3, 0}}).GetDetail(text);
    EXPECT_EQ(text, "CSelections[1]:\r\nEnd listing.");

    Sel(CSelections::SEL_ELEMS, {{1, 0}, {2, 0}, {3, 0}}).GetBref(text);
    EXPECT_EQ(text, "CSelections<Elems>[3]");
    Sel(CSelections::SEL_NONE, {}).GetBref(text);
    EXPECT_EQ(text, "CSelections[0]");
    EXPECT_STREQ(nodes.GetTypeStr(), "CSelections");
}

TEST(Selections, CopyTakesKindAndEntriesOnlyFromASelection) {
    // A minimal second class of the same base, used as a source that is not a selection. It does
    // not override Copy, so the first check below sees the base result 2.
    class Other : public CQarnObject {
    public:
        CGuid GetGuid() const override { return {}; }
        const char* GetTypeStr() const override { return "Other"; }
        int GetDetail(std::string&) const override { return 0; }
        int GetBref(std::string&) const override { return 0; }
    } other;
    EXPECT_EQ(other.Copy(other), 2);

    CSelections target = Sel(CSelections::SEL_NODES, {{1, 1}}, "mine");
    // A source of another class gives 1 and leaves the target's entries alone.
    EXPECT_EQ(target.Copy(other), 1);
    EXPECT_EQ(Of(target), (Entries{{1, 1}}));

    const CSelections source = Sel(CSelections::SEL_FACES, {{2, 3}, {4, 5}}, "theirs");
    EXPECT_EQ(target.Copy(source), 0);
    EXPECT_EQ(Of(target), Of(source));
    EXPECT_EQ(target.m_eType, CSelections::SEL_FACES);
    // Copy replaces entries and kind, but the target keeps its own name.
    EXPECT_EQ(target.m_strName, "mine");

    const CGuid g = CSelections::mstc_oGuid;
    EXPECT_EQ(g.m_aBytes[0], 0xD4);  // A1D1EED4, little-endian first field
    EXPECT_EQ(g.m_aBytes[15], 0x1C);
}

TEST(SelectionRecords, WriteThenReadRestoresEntriesAndKindButNotName) {
    // The element index has four different bytes, so the stored order is visible, and the negative
    // local number shows up as the single byte 0xFE.
    const CSelections s = Sel(CSelections::SEL_FACES, {{0x01020304u, -2}, {7, 5}}, "named");
    std::ostringstream out;
    EXPECT_EQ(s.Write(out), 0);
    const std::string bytes = out.str();
    // The count takes 4 bytes, each entry 5 (element 4, local number 1), then come a flag byte, a
    // 4-byte kind and a closing byte, 20 in all.
    ASSERT_EQ(bytes.size(), 4u + 5 * 2 + 1 + 4 + 1);
    // The explicit length 9 is needed because the literal contains zero bytes, and without it the
    // string would end at the first one.
    EXPECT_EQ(bytes.substr(0, 9), std::string("\x02\0\0\0\x04\x03\x02\x01\xFE", 9));
    EXPECT_EQ(bytes[14], 1);  // flag
    EXPECT_EQ(bytes[15], 1);  // kind, little-endian
    EXPECT_EQ(bytes.back(), 0);

    // The reader starts with a different kind and a name of its own, so the checks can tell what
    // Read replaces from what it leaves.
    CSelections r(CSelections::SEL_NODES);
    r.m_strName = "kept";
    std::istringstream in(bytes);
    EXPECT_EQ(r.Read(in), 0);
    EXPECT_EQ(Of(r), Of(s));
    EXPECT_EQ(r.m_eType, CSelections::SEL_FACES);
    EXPECT_EQ(r.m_strName, "kept");
}

TEST(SelectionRecords, ReadWithZeroFlagKeepsKind) {
    CSelections r(CSelections::SEL_ELEMS);
    // Count 1, element 9, local number 0 and a zero flag make 4 + 5 + 1 = 10 bytes. No kind
    // follows such a flag, so the reader keeps the one it had.
    std::istringstream in(std::string("\x01\0\0\0\x09\0\0\0\x00\x00", 10));
    EXPECT_EQ(r.Read(in), 0);
    EXPECT_EQ(Of(r), (Entries{{9, 0}}));
    EXPECT_EQ(r.m_eType, CSelections::SEL_ELEMS);
}

TEST(SelectionRecords, DumpCutsLongNamesAndRestores) {
    const std::string longName(300, 'x');
    const CSelections s = Sel(CSelections::SEL_NODES, {{3, 1}, {3, 2}}, longName);
    std::ostringstream out;
    EXPECT_EQ(s.Dump(out), 0);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 4u + 1 + 255 + 4 + 10 + 1);
    // The name length is stored in one byte, so 255 is the longest name that fits and the other 45
    // characters are cut.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 255u);

    CSelections r;
    std::istringstream in(bytes);
    EXPECT_EQ(r.Restore(in), 0);
    // Unlike Read, Restore brings the name back, in its shortened form.
    EXPECT_EQ(r.m_strName, std::string(255, 'x'));
    EXPECT_EQ(r.m_eType, CSelections::SEL_NODES);
    EXPECT_EQ(Of(r), Of(s));
}

// A damaged count must not size the selection: the record is refused and nothing changes.
TEST(SelectionRecords, TruncatedRecordsAreRefusedAndChangeNothing) {
    const CSelections original = Sel(CSelections::SEL_ELEMS, {{1, 0}}, "orig");
    std::ostringstream dump;
    Sel(CSelections::SEL_FACES, {{5, 1}, {6, 2}}, "other").Dump(dump);
    std::ostringstream record;
    Sel(CSelections::SEL_FACES, {{5, 1}, {6, 2}}).Write(record);
    // The count reads as 0x7FFFFFFF, over two billion entries, but only the 5 bytes of one entry
    // follow.
    const std::string hugeCount("\xFF\xFF\xFF\x7F\x01\0\0\0\0", 9);

    // The dump is 25 bytes long. The cuts end inside the first field, inside the field after the
    // name, and one byte before the end. The last one shows that nothing may be stored in the
    // selection until the whole record has been read.
    for (std::size_t cut : {std::size_t(3), std::size_t(12), dump.str().size() - 1}) {
        CSelections r = original;
        std::istringstream in(dump.str().substr(0, cut));
        EXPECT_EQ(r.Restore(in), 101) << cut;
        EXPECT_EQ(Of(r), Of(original));
        EXPECT_EQ(r.m_strName, "orig");
        EXPECT_EQ(r.m_eType, CSelections::SEL_ELEMS);
    }
    // The record is 20 bytes long: 10 bytes end inside the second entry, and 16 end after the
    // first byte of the kind.
    for (const std::string& bytes : {record.str().substr(0, 10), record.str().substr(0, 16), hugeCount}) {
        // Each input gets a fresh copy, so a change made by one failed read cannot carry over into
        // the next check.
        CSelections r = original;
        std::istringstream in(bytes);
        EXPECT_EQ(r.Read(in), 101);
        EXPECT_EQ(Of(r), Of(original));
        EXPECT_EQ(r.m_eType, CSelections::SEL_ELEMS);
    }
}
