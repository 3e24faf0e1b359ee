/*
 * Translates between element shapes and their eight-slot rows, and formats the lines of the list
 * text. Reading goes from slots to a shape and its kept nodes by counting repeats and zeros;
 * writing looks up a node index per slot, and the resulting slots go to the row formatter. The
 * functions hold no state and do no file access, so callers handle the reading and writing of
 * text.
 */
#include "runtime/model/element_list_file.h"

#include "platform/numbers.h"

namespace tovrix {

int ListShapeNodes(ListShape shape) {
    switch (shape) {
        case ListShape::Bar:
            return 2;
        case ListShape::Triangle:
            return 3;
        case ListShape::Quad:
        case ListShape::Tet:
            return 4;
        case ListShape::Pyramid:
            return 5;
        case ListShape::Wedge:
            return 6;
        case ListShape::Hex:
            return 8;
        default:
            return 0;
    }
}

// A repeat is judged against the slot just before, not the last kept number. 1 2 3 3 0 0 0 0 keeps
// three nodes with one repeat and four zeros: a triangle. kept needs room for eight and is written
// even when the result is None.
ListShape DecodeElementListSlots(const int64_t slots[8], int64_t kept[8]) {
    int n = 0, repeats = 0, zeros = 0;
    kept[n++] = slots[0];
    for (int k = 1; k < 8; ++k) {
        if (slots[k] == 0)
            ++zeros;
        else if (slots[k] == slots[k - 1])
            ++repeats;
        else
            kept[n++] = slots[k];
    }
    struct Row {
        int r, z;
        ListShape shape;
    };
    static const Row kRows[] = {{0, 0, ListShape::Hex}, {2, 0, ListShape::Wedge}, {3, 0, ListShape::Pyramid},
                                {4, 0, ListShape::Tet}, {0, 4, ListShape::Quad},  {1, 4, ListShape::Triangle},
                                {0, 6, ListShape::Bar}};
    // Only the counts are compared, not where the repeats or zeros stand in the row.
    for (const Row& row : kRows)
        if (row.r == repeats && row.z == zeros)
            return n == ListShapeNodes(row.shape) ? row.shape : ListShape::None;
    return ListShape::None;
}

bool ElementListSlots(ListShape shape, const int64_t* nodes, int64_t slots[8]) {
    // Index of the node in each slot; -1 writes 0.
    static constexpr int kForm[8][8] = {
        {},
        {0, 1, -1, -1, -1, -1, -1, -1},  // bar
        {0, 1, 2, 2, -1, -1, -1, -1},    // triangle
        {0, 1, 2, 3, -1, -1, -1, -1},    // quadrilateral
        {0, 1, 2, 3, 3, 3, 3, 3},        // tetrahedron
        {0, 1, 2, 3, 4, 4, 4, 4},        // pyramid
        {0, 1, 2, 3, 4, 5, 5, 5},        // wedge
        {0, 1, 2, 3, 4, 5, 6, 7},        // hexahedron
    };
    // The enum value picks the row of kForm, so both must keep the same order. slots is left
    // untouched when false is returned.
    const int s = static_cast<int>(shape);
    if (shape == ListShape::None || s < 0 || s > 7) return false;
    for (int k = 0; k < 8; ++k) slots[k] = kForm[s][k] < 0 ? 0 : nodes[kForm[s][k]];
    return true;
}

std::string ElementListHeader(int64_t nodes, int64_t elements) {
    // The casts match %lld, as int64_t is plain long on some platforms.
    return FormatC("%lld\t%lld\n", static_cast<long long>(nodes), static_cast<long long>(elements));
}

std::string ElementListNode(int64_t number, double x, double y, double z) {
    return FormatC("%lld\t%15.10e\t%15.10e\t%15.10e\n", static_cast<long long>(number), x, y, z);
}

std::string ElementListRow(int64_t number, const int64_t slots[8], int64_t group) {
    return FormatC(
        "%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\n", static_cast<long long>(number),
        static_cast<long long>(slots[0]), static_cast<long long>(slots[1]), static_cast<long long>(slots[2]),
        static_cast<long long>(slots[3]), static_cast<long long>(slots[4]), static_cast<long long>(slots[5]),
        static_cast<long long>(slots[6]), static_cast<long long>(slots[7]), static_cast<long long>(group));
}

}  // namespace tovrix
