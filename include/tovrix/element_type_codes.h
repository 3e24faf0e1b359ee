// The three numberings of element types and how they map onto each other:
//   kernel   - the block kernel's element type code (3 triangle ... 8 hexahedron);
//   runtime  - DemV::CVirtualElem::GetType of the runtime model's element classes;
//   store    - the meshing plug-in's mesh store type (1 mass point ... 10 hexahedron).
// kNoElementCode marks a shape that a numbering does not have.
#pragma once

namespace tovrix {

inline constexpr int kNoElementCode = -1000;

struct ElementTypeRow {
    const char* shape;
    int kernel;
    int runtime;
    int store;
    int nodes;  // 0: set per element
    // The store's particle kinds all become the runtime's one-particle element, and that element
    // does not go back to the store: such rows are used from store to runtime only.
    bool storeToRuntimeOnly;
};

inline constexpr ElementTypeRow kElementTypeTable[] = {
    {"hexahedron", 8, 0, 10, 8, false},
    {"tetrahedron", 5, 1, 7, 4, false},
    {"wedge", 7, 2, 8, 6, false},
    {"triangle", 3, 3, 5, 3, false},
    {"quadrilateral", 4, 4, 6, 4, false},
    {"pyramid", 6, 20, 9, 5, false},
    {"bar", kNoElementCode, 5, 4, 2, false},
    {"crack segment", kNoElementCode, -1, kNoElementCode, 2, false},
    {"mass point", kNoElementCode, 6, 1, 1, true},
    {"two-dimensional particle", kNoElementCode, 6, 2, 1, true},
    {"three-dimensional particle", kNoElementCode, 6, 3, 1, true},
    {"1 particle", kNoElementCode, 6, kNoElementCode, 1, false},
    {"2 particles", kNoElementCode, 7, kNoElementCode, 2, false},
    {"3 particles", kNoElementCode, 8, kNoElementCode, 3, false},
    {"4 particles", kNoElementCode, 9, kNoElementCode, 4, false},
    {"5 particles", kNoElementCode, 10, kNoElementCode, 5, false},
    {"6 particles", kNoElementCode, 11, kNoElementCode, 6, false},
    {"8 particles", kNoElementCode, 12, kNoElementCode, 8, false},
    {"n particles", kNoElementCode, 13, kNoElementCode, 0, false},
};

enum class ElementNumbering { Kernel, Runtime, Store };

constexpr int ElementCodeOf(const ElementTypeRow& row, ElementNumbering numbering) {
    switch (numbering) {
        case ElementNumbering::Kernel:
            return row.kernel;
        case ElementNumbering::Runtime:
            return row.runtime;
        default:
            return row.store;
    }
}

// Maps a code of one numbering onto another; kNoElementCode when the target has no such element.
constexpr int MapElementCode(int code, ElementNumbering from, ElementNumbering to) {
    if (code == kNoElementCode) return kNoElementCode;
    const bool storeToRuntime = from == ElementNumbering::Store && to == ElementNumbering::Runtime;
    for (const ElementTypeRow& row : kElementTypeTable)
        if ((!row.storeToRuntimeOnly || storeToRuntime) && ElementCodeOf(row, from) == code)
            return ElementCodeOf(row, to);
    return kNoElementCode;
}

constexpr int RuntimeFromKernel(int code) {
    return MapElementCode(code, ElementNumbering::Kernel, ElementNumbering::Runtime);
}
constexpr int KernelFromRuntime(int code) {
    return MapElementCode(code, ElementNumbering::Runtime, ElementNumbering::Kernel);
}
constexpr int RuntimeFromStore(int code) {
    return MapElementCode(code, ElementNumbering::Store, ElementNumbering::Runtime);
}
constexpr int StoreFromRuntime(int code) {
    return MapElementCode(code, ElementNumbering::Runtime, ElementNumbering::Store);
}
constexpr int KernelFromStore(int code) {
    return MapElementCode(code, ElementNumbering::Store, ElementNumbering::Kernel);
}
constexpr int StoreFromKernel(int code) {
    return MapElementCode(code, ElementNumbering::Kernel, ElementNumbering::Store);
}

}  // namespace tovrix
