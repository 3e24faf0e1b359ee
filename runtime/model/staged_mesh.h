// A mesh read or generated in full before any model record exists: nodes and elements with
// the numbers of their file, element types in the block kernel's codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tovrix/block_element_codes.h"

struct StagedNode {
    int32_t Id = 0;
    double Coord[3] = {};
    int32_t Line = 0;  // the file line that defines it; 0 when it comes from no file
};

struct StagedElement {
    int32_t Id = 0;
    int32_t Line = 0;  // as for StagedNode
    int32_t Type = 0;  // ElementTypeCode
    int32_t Group = 1;
    int32_t Tag = 0;  // the file's own first tag where the format has one (Gmsh: the physical tag)
    int32_t NodeCount = 0;
    int32_t NodeIds[Max_Elem_Vertex] = {};
};

struct StagedPhysicalName {
    int32_t Tag = 0;
    std::string Name;
};

struct StagedMesh {
    std::vector<StagedNode> Nodes;
    std::vector<StagedElement> Elements;
    std::vector<StagedPhysicalName> PhysicalNames;  // Gmsh: in file order
    std::string Notice;  // a message about what the reader left out; the import goes on
};
