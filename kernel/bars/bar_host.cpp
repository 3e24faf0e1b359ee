// Host elements of bar nodes: search, weights and the checked id lookup.
#include "kernel/bars/bar_host.h"

#include <cmath>

#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

BlockElement* Bar_Host_Element(int32_t id) {
    if (id < 1 || static_cast<std::size_t>(id) >= Elem_Id_Vector.size()) return nullptr;
    BlockElement* e = Elem_Id_Vector[static_cast<std::size_t>(id)];
    return e && e->IfUsed == 1 ? e : nullptr;
}

int32_t Bar_Find_Host_Element(const double p[3], double faceTol) {
    int32_t found = -1;
    Bar_For_Grid_Elements(p, [&](BlockElement* e) {
        if (e->IfUsed != 1 || e->Model == 0) return false;
        bool inside = true;
        for (int32_t f = 0; f < e->TotalFace && inside; ++f) {
            double v[3];
            for (int j = 0; j < 3; ++j) v[j] = e->Faces[f].Centroid()[j] - p[j];
            Normalize3(v);
            inside = Dot3(v, e->Faces[f].Normal()) > 0.0;
        }
        if (inside) {
            found = e->Id;
            return true;
        }
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (Point_Plane_Distance(p, face.Centroid(), face.Normal()) <= faceTol &&
                Elem_Face_Contains_Projection(e, f, p)) {
                found = e->Id;
                return true;
            }
        }
        return false;
    });
    return found;
}

void Bar_Host_Weights(BarNode& node, bool clearBeyond) {
    const BlockElement* e = Bar_Host_Element(node.RelaElem);
    if (!e) return;
    double w[32];
    const int32_t faces = e->TotalFace < 32 ? e->TotalFace : 32;
    double sum = 0.0;
    for (int32_t f = 0; f < faces; ++f) {
        const ElemFace& face = e->Faces[f];
        double d = Point_Plane_Distance(node.Coord, face.Centroid(), face.Normal());
        if (d < 1e-10) d = 1e-10;
        w[f] = 1.0 / d;
        sum += w[f];
    }
    double r[8] = {};
    for (int32_t f = 0; f < faces; ++f) {
        const ElemFace& face = e->Faces[f];
        const double wf = w[f] / sum;
        double fw[4] = {};
        if (face.NodeCount == 3)
            Triangle_Area_Coords(e->Nodes[face.Nodes[0]]->Coord(), e->Nodes[face.Nodes[1]]->Coord(),
                                 e->Nodes[face.Nodes[2]]->Coord(), node.Coord, fw);
        else if (face.NodeCount == 4)
            Elem_QuadFace_Weights(e, f, node.Coord, fw);
        else if (face.NodeCount == 2)
            Elem_EdgeFace_Weights(e, f, node.Coord, fw);
        else
            continue;
        for (int32_t v = 0; v < face.NodeCount; ++v)
            if (face.Nodes[v] < 8) r[face.Nodes[v]] += fw[v] * wf;
    }
    const int32_t count = e->TotalVertex < 8 ? e->TotalVertex : 8;
    for (int32_t m = 0; m < 8; ++m)
        if (m < count)
            node.ElemRatio[m] = r[m];
        else if (clearBeyond)
            node.ElemRatio[m] = 0.0;
}

int32_t Bar_Drop_Stale_Hosts() {
    int32_t dropped = 0;
    for (int32_t b = 0; b < BarCount && b < static_cast<int32_t>(BarList.size()); ++b)
        for (BarNode& node : BarList[static_cast<std::size_t>(b)].Nodes)
            if (node.RelaElem >= 0 && !Bar_Host_Element(node.RelaElem)) {
                node.RelaElem = -1;
                for (double& r : node.ElemRatio) r = 0.0;
                ++dropped;
            }
    if (dropped > 0)
        Kernel_MessageBox(
            "Bar nodes lost their host elements after the block model changed; they are uncoupled.\n");
    return dropped;
}
