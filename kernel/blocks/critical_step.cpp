#include "kernel/blocks/critical_step.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/vector_math.h"

namespace {

constexpr double No_Height = 1e20;

bool FaceHasNode(const ElemFace& face, int32_t local) {
    for (int32_t k = 0; k < face.NodeCount; ++k)
        if (face.Nodes[k] == local) return true;
    return false;
}

}  // namespace

double Elem_Critical_Height(const BlockElement* e) {
    double h = No_Height;
    if (!e->Nodes) return h;
    // Each face's geometry read once, without making its record: the least distance is the
    // same in any order.
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        FaceCold scratch;
        const FaceCold& geometry = Face_Cold_Values(face, scratch);
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            const BlockNode* node = e->Nodes[i];
            if (!node || FaceHasNode(face, i)) continue;
            const double d = Point_Plane_Distance(node->Coord(), geometry.Centroid, geometry.Normal());
            if (d < h) h = d;  // a distance that is not a number never lowers it
        }
    }
    return h;
}

double Elem_Critical_Step(const BlockElement* e) {
    const double modulus = 4.0 / 3.0 * e->Shear + e->Bulk;
    if (!(e->Density > 0.0) || !(modulus > 0.0)) return NAN;  // unset material: no term
    return Elem_Critical_Height(e) / std::sqrt(modulus / e->Density);
}

double Elem_Stiffness_Per_Volume(const BlockElement* e, double height) {
    return (e->Shear * 4.0 / 3.0 + e->Bulk) / (height * height);
}
