// Bars that touch the blocks (Bar_Couple_Type 2): the bar cell grid of segments, the contact
// radius and stiffness of the block nodes on exposed faces, and the penalty force that pushes
// each such node out of a segment's reach. The grid is rebuilt at the renewal intervals and
// emptied by clear-all; the node tables are rebuilt at every preparation.
#include "kernel/bars/bar_contact.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "kernel/bars/bars.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"

BarCellGridData BarCellGrid;
double MinSegLength = 1e20;
double MaxSegLength = -1e20;
std::vector<uint8_t> ContactNodeFlag;
std::vector<double> ContactNodeLength;
std::vector<double> ContactNodeStiffness;

int32_t Bar_Axis_Index(int a, double x) {
    const BarCellGridData& g = BarCellGrid;
    const double range = g.UpperCorner[a] - g.LowerCorner[a];
    if (std::fabs(range) < 1e-6) return 0;
    const double q = (x - g.LowerCorner[a]) / range * (g.CellNum[a] - 1);
    if (!(q > -1e9)) return -1000000000;
    return q > 1e9 ? 1000000000 : static_cast<int32_t>(q);
}

bool Bar_Box_Cells(const double low[3], const double high[3], int32_t lo[3], int32_t hi[3]) {
    const BarCellGridData& g = BarCellGrid;
    for (int a = 0; a < 3; ++a) {
        const int32_t n = g.CellNum[a];
        if (n <= 0) return false;
        lo[a] = Bar_Axis_Index(a, low[a]);
        hi[a] = Bar_Axis_Index(a, high[a]);
        if (hi[a] < 0 || lo[a] > n - 1) return false;
        lo[a] = std::max(lo[a], 0);
        hi[a] = std::min(hi[a], n - 1);
    }
    return true;
}

bool Bar_Search_Cells(const double centre[3], double reach, int32_t lo[3], int32_t hi[3]) {
    const BarCellGridData& g = BarCellGrid;
    if (Contact_Search_Method != 1) {
        const double low[3] = {centre[0] - reach, centre[1] - reach, centre[2] - reach};
        const double high[3] = {centre[0] + reach, centre[1] + reach, centre[2] + reach};
        return Bar_Box_Cells(low, high, lo, hi);
    }
    for (int a = 0; a < 3; ++a) {
        const int32_t n = g.CellNum[a];
        const int32_t k = Bar_Axis_Index(a, centre[a]);
        if (n <= 0 || k < 0 || k >= n) return false;
        lo[a] = std::max(k - 1, 0);
        hi[a] = std::min(k + 1, n - 1);
    }
    return true;
}

void Bar_Node_Add_Force(BarNode& n, double share, const double F[3]) {
    for (int c = 0; c < 3; ++c) n.InternalForce[c] += share * F[c];
    for (const BarJunction& jn : n.JunctionNodes)
        for (int c = 0; c < 3; ++c)
            BarList[static_cast<std::size_t>(jn.Bar)]
                .Nodes[static_cast<std::size_t>(jn.Node)]
                .InternalForce[c] += share * F[c];
}

namespace {

// Cells allowed in one grid: beyond it the cell length grows until the product fits.
constexpr double kMaxCells = 1e7;

int32_t Live_Bars() {
    return BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : static_cast<int32_t>(BarList.size());
}

void Bar_CellGrid_Range() {
    BarCellGridData& g = BarCellGrid;
    for (int a = 0; a < 3; ++a) {
        g.UpperCorner[a] = -1e50;
        g.LowerCorner[a] = 1e50;
    }
    MinSegLength = 1e20;
    MaxSegLength = -1e20;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model == 0) continue;
        for (const BarSegment& s : bar.Segments) {
            MinSegLength = std::min(MinSegLength, s.Length);
            MaxSegLength = std::max(MaxSegLength, s.Length);
        }
        for (const BarNode& n : bar.Nodes)
            for (int a = 0; a < 3; ++a) {
                g.UpperCorner[a] = std::max(g.UpperCorner[a], n.Coord[a]);
                g.LowerCorner[a] = std::min(g.LowerCorner[a], n.Coord[a]);
            }
    }
    SetCellGridRangeAndSize();
    if (Bounding_Box.On)
        for (int a = 0; a < 3; ++a) {
            g.UpperCorner[a] = std::min(g.UpperCorner[a], Bounding_Box.Node_Bound_Box_Max[a]);
            g.LowerCorner[a] = std::max(g.LowerCorner[a], Bounding_Box.Node_Bound_Box_Min[a]);
        }
}

// Cell counts for a cell length; false when an axis exceeds the limit.
bool Size_Grid(double c) {
    BarCellGridData& g = BarCellGrid;
    for (int grow = 0; grow < 64; ++grow) {
        double product = 1.0;
        for (int a = 0; a < 3; ++a) {
            double n = (g.UpperCorner[a] - g.LowerCorner[a]) / c + 1.0;
            if (!(n >= 1.0)) n = 1.0;
            if (n > 1000000.0) return false;
            g.CellNum[a] = static_cast<int32_t>(n);
            product *= g.CellNum[a];
        }
        if (product <= kMaxCells) return true;
        c *= std::cbrt(product / kMaxCells) * 1.01;
    }
    return false;
}

}  // namespace

std::size_t Bar_Cell_Number(int32_t ix, int32_t iy, int32_t iz) {
    const BarCellGridData& g = BarCellGrid;
    return (static_cast<std::size_t>(g.CellNum[1]) * iz + iy) * g.CellNum[0] + ix;
}

void Bar_CellGrid_Clear() {
    BarCellGrid = BarCellGridData();
    MinSegLength = 1e20;
    MaxSegLength = -1e20;
    ContactNodeFlag.clear();
    ContactNodeLength.clear();
    ContactNodeStiffness.clear();
}

void Bar_CellMapping() {
    if (BarList.empty()) return;
    BarCellGridData& g = BarCellGrid;
    g.Cells.clear();
    g.Cells.shrink_to_fit();
    Bar_CellGrid_Range();
    const bool byMidpoint = Contact_Search_Method == 1;
    double c;
    if (byMidpoint) {
        // A particle meets the segments of its own cell and the 26 around it: a cell spans the
        // longest segment and the largest particle.
        c = MaxSegLength;
        for (const Ball& b : Balls)
            if (Ball_Is_Live(b) && 2.0 * b.Rad > c) c = 2.0 * b.Rad;
        if (Total_Block_Num > 0) c = std::max(c, Max_Cell_Length);
        c += Contact_Detect_Tol;
    } else {
        c = Min_Cell_Length + Contact_Detect_Tol;
    }
    if (!Size_Grid(c)) {
        for (int32_t& n : g.CellNum) n = 0;
        Kernel_MessageBox("Error! Subcell of bar for contact detection exceeds the limit!");
        if (!byMidpoint) Stop_Cal = 1;
        return;
    }
    g.Cells.resize(static_cast<std::size_t>(g.CellNum[0]) * g.CellNum[1] * g.CellNum[2]);
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model == 0) continue;
        for (int32_t l = 0; l < bar.TotalSeg; ++l) {
            const double* p = bar.Nodes[static_cast<std::size_t>(l)].Coord;
            const double* q = bar.Nodes[static_cast<std::size_t>(l) + 1].Coord;
            if (byMidpoint) {
                int32_t i[3];
                for (int a = 0; a < 3; ++a) i[a] = Bar_Axis_Index(a, (p[a] + q[a]) / 2);
                // Tested axis by axis: a mid-point outside the grid on one axis (the bounding box
                // may clip the grid) is listed nowhere, not in a cell of another row.
                bool inside = true;
                for (int a = 0; a < 3; ++a) inside = inside && i[a] >= 0 && i[a] < g.CellNum[a];
                if (inside) g.Cells[Bar_Cell_Number(i[0], i[1], i[2])].push_back({b, l});
                continue;
            }
            int32_t lo[3], hi[3];
            bool skip = false;
            for (int a = 0; a < 3; ++a) {
                lo[a] = Bar_Axis_Index(a, std::min(p[a], q[a])) - 1;
                hi[a] = Bar_Axis_Index(a, std::max(p[a], q[a])) + 1;
                if (std::fabs(g.UpperCorner[a] - g.LowerCorner[a]) < 1e-6) lo[a] = hi[a] = 0;
                if (lo[a] > g.CellNum[a] - 1 || hi[a] < 0) skip = true;
                lo[a] = std::max(lo[a], 0);
                hi[a] = std::min(hi[a], g.CellNum[a] - 1);
            }
            if (skip) continue;
            for (int32_t x = lo[0]; x <= hi[0]; ++x)
                for (int32_t y = lo[1]; y <= hi[1]; ++y)
                    for (int32_t z = lo[2]; z <= hi[2]; ++z)
                        g.Cells[Bar_Cell_Number(x, y, z)].push_back({b, l});
        }
    }
}

bool Bar_Face_Exposed(const ElemFace& face) {
    if (face.NeighborElem) return face.NeighborElem->Model == 0;
    if (face.IfFree == 0) return true;
    for (int32_t k = 0; k < face.NodeCount; ++k) {
        const ContactSpring* s = face.Springs()[k];
        if (s && (s->CrackIter >= 0 || s->InContact == 0)) return true;
    }
    return false;
}

namespace {

// Raises `slot` to `value`; the largest value wins whatever the order of the writers.
void Raise_To(double& slot, double value) {
    std::atomic_ref<double> a(slot);
    double seen = a.load(std::memory_order_relaxed);
    while (seen < value && !a.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

}  // namespace

namespace {

// The contact tables of the block nodes (by node id - 1) from the exposed faces: flag, radius and
// stiffness, sized to Node_Vector.
void Contact_Tables(std::vector<uint8_t>& flag, std::vector<double>& length, std::vector<double>& stiffness) {
    const std::size_t nodes = Node_Vector.size();
    flag.assign(nodes, 0);
    length.assign(nodes, -1e20);
    stiffness.assign(nodes, -1e20);
    // Every write is a flag set to 1 or a maximum, so the tables do not depend on the order in
    // which the workers reach the shared nodes.
    const long count = static_cast<long>(Elem_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Light_Items))
    for (long i = 0; i < count; ++i) {
        const BlockElement* e = Elem_Vector[static_cast<std::size_t>(i)];
        if (e->IfUsed != 1) continue;
        const bool solid = e->ElemType > 4;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (!Bar_Face_Exposed(face)) continue;
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                const BlockNode* n = e->Nodes[face.Nodes[k]];
                const std::size_t j = static_cast<std::size_t>(n->Id) - 1;
                if (j >= nodes) continue;
                const double s = face.NodeArea()[k];
                const double b = solid ? std::sqrt(s) : s;
                if (!(b > 0.0)) continue;
                std::atomic_ref<uint8_t>(flag[j]).store(1, std::memory_order_relaxed);
                Raise_To(length[j], b);
                Raise_To(stiffness[j], s * e->Young / b);
            }
        }
    }
}

}  // namespace

void Bar_Block_Contact_Prepare() {
    if (BarList.empty() || Node_Vector.empty()) return;
    Contact_Tables(ContactNodeFlag, ContactNodeLength, ContactNodeStiffness);
    Bar_Block_Node_Contact();
}

// The penalty force of one node on one segment: false when there is no contact.
bool Bar_Node_Segment_Force(const double p[3], double h, double k, const double A[3], const double B[3],
                            double F[3], double* shareA) {
    const double t = Contact_Detect_Tol;
    double a[3], q[3], r[3], w[3];
    for (int j = 0; j < 3; ++j) {
        a[j] = A[j] - B[j];
        q[j] = p[j] - A[j];
    }
    Normalize3(a);
    Normalize3(q);
    Cross3(a, q, r);
    if (!(Dot3(r, r) > 0.0)) return false;  // on the segment's line: no frame
    Normalize3(r);
    Cross3(r, a, w);
    Normalize3(w);
    const double sigma = Dot3(q, w) < 0.0 ? -1.0 : 1.0;
    double frame[9];
    for (int j = 0; j < 3; ++j) {
        frame[j] = sigma * r[j];
        frame[3 + j] = sigma * a[j];
        frame[6 + j] = sigma * w[j];
    }
    const double delta = Point_Plane_Distance(p, A, frame + 6);
    if (!(delta < t + h)) return false;
    double X[3];
    Project_Point_To_Plane(p, A, frame, X);
    const double eA = Distance3(X, A), eB = Distance3(X, B), l = Distance3(A, B);
    if (!(std::fabs((eA + eB - l) / l) <= 0.001)) return false;
    const double f = (t + h - delta) * k;
    for (int j = 0; j < 3; ++j) F[j] = f * frame[6 + j];
    *shareA = eB / l;
    return true;
}

namespace {

// Every contact of a flagged block node (the tables by node id - 1) with the segments listed
// around it in the bar cell grid, in node order: visit(node, nA, nB, F, shareA) with the penalty
// force F on the node and the share of it that segment end nA takes (the entry names the segment).
template <class Visit>
void Visit_Node_Contacts(const std::vector<uint8_t>& flag, const std::vector<double>& length,
                         const std::vector<double>& stiffness, Visit&& visit) {
    const BarCellGridData& g = BarCellGrid;
    if (g.Cells.empty()) return;
    const double t = Contact_Detect_Tol;
    std::vector<BarCellEntry> met;
    for (std::size_t j = 0; j < Node_Vector.size() && j < flag.size(); ++j) {
        BlockNode* node = Node_Vector[j];
        if (node->NeighborElemCount() <= 0 || !flag[j]) continue;
        const double* p = node->Coord();
        const double h = length[j], k = stiffness[j];
        int32_t lo[3], hi[3];
        if (!Bar_Search_Cells(p, h + 2 * t, lo, hi)) continue;
        met.clear();
        For_Cell_Segments(lo, hi, [&](const BarCellEntry& entry, BarNode& nA, BarNode& nB) {
            double F[3], shareA;
            if (!Bar_Node_Segment_Force(p, h, k, nA.Coord, nB.Coord, F, &shareA)) return;
            // A segment listed in several cells (search by box) meets the node once: the
            // segments met so far are the node's few contacts.
            if (Contact_Search_Method != 1) {
                if (std::find_if(met.begin(), met.end(), [&](const BarCellEntry& m) {
                        return m.Bar == entry.Bar && m.Seg == entry.Seg;
                    }) != met.end())
                    return;
                met.push_back(entry);
            }
            visit(node, entry, nA, nB, F, shareA);
        });
    }
}

}  // namespace

void Bar_Block_Node_Contact() {
    // One ordered loop: the bar nodes that many block nodes reach sum in the same order on
    // every thread count.
    Visit_Node_Contacts(
        ContactNodeFlag, ContactNodeLength, ContactNodeStiffness,
        [](BlockNode* node, const BarCellEntry&, BarNode& nA, BarNode& nB, const double F[3], double shareA) {
            for (int c = 0; c < 3; ++c) node->InternalForce()[c] -= F[c];
            Bar_Node_Add_Force(nA, shareA, F);
            Bar_Node_Add_Force(nB, 1.0 - shareA, F);
        });
}

void Bar_Contact_Step_Sums(NodeStepSums* block, std::vector<std::vector<double>>* barRows) {
    if (BarList.empty() || Node_Vector.empty()) return;
    std::vector<uint8_t> flag;
    std::vector<double> length, stiffness;
    Contact_Tables(flag, length, stiffness);
    // The box of the bars the grid lists and their longest segment.
    double lower[3] = {INFINITY, INFINITY, INFINITY}, upper[3] = {-INFINITY, -INFINITY, -INFINITY};
    double longest = 0.0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model == 0) continue;
        for (const BarSegment& s : bar.Segments) longest = std::max(longest, s.Length);
        for (const BarNode& n : bar.Nodes)
            for (int a = 0; a < 3; ++a) {
                lower[a] = std::min(lower[a], n.Coord[a]);
                upper[a] = std::max(upper[a], n.Coord[a]);
            }
    }
    if (!(lower[0] <= upper[0])) return;
    // The contacts made now: per block node their count, per bar node their row sum. A contact
    // of stiffness k whose segment ends take the shares s and 1 - s is bounded by 2 k on the block
    // node and 2 k s, 2 k (1 - s) on the ends.
    std::vector<uint32_t> made(Node_Vector.size(), 0);
    std::vector<std::vector<double>> now(static_cast<std::size_t>(Live_Bars()));
    for (int32_t b = 0; b < Live_Bars(); ++b)
        now[static_cast<std::size_t>(b)].assign(BarList[static_cast<std::size_t>(b)].Nodes.size(), 0.0);
    Visit_Node_Contacts(
        flag, length, stiffness,
        [&](BlockNode* node, const BarCellEntry& entry, BarNode&, BarNode&, const double*, double shareA) {
            const std::size_t j = static_cast<std::size_t>(node->Id) - 1;
            ++made[j];
            if (entry.Bar >= Live_Bars()) return;
            std::vector<double>& rows = now[static_cast<std::size_t>(entry.Bar)];
            const double k = 2.0 * stiffness[j];
            rows[static_cast<std::size_t>(entry.Seg)] += k * shareA;
            rows[static_cast<std::size_t>(entry.Seg) + 1] += k * (1.0 - shareA);
        });
    // The block nodes a bar may meet: on an exposed face, within their reach of the bars' box
    // and a segment's length more. Each takes its contacts of now, at least one; each bar node
    // at least a full contact of the stiffest of them through each of its segments.
    const double t = Contact_Detect_Tol;
    double stiffest = 0.0;
    for (std::size_t j = 0; j < Node_Vector.size() && j < flag.size(); ++j) {
        const BlockNode* node = Node_Vector[j];
        if (!flag[j] || node->NeighborElemCount() <= 0 || !(stiffness[j] > 0.0)) continue;
        const double reach = length[j] + t + longest;
        bool near = true;
        for (int a = 0; a < 3 && near; ++a)
            near = node->Coord()[a] >= lower[a] - reach && node->Coord()[a] <= upper[a] + reach;
        if (!near) continue;
        stiffest = std::max(stiffest, stiffness[j]);
        if (block) block->AddStiffness(node, 2.0 * stiffness[j] * std::max<uint32_t>(made[j], 1));
    }
    if (!barRows) return;
    // A node where two segments meet may be met through both at once.
    for (std::size_t b = 0; b < now.size() && b < barRows->size(); ++b) {
        std::vector<double>& rows = (*barRows)[b];
        const std::size_t last = rows.size() - 1;
        for (std::size_t k = 0; k < rows.size() && k < now[b].size(); ++k) {
            const double segments = k == 0 || k == last ? 1.0 : 2.0;
            rows[k] += std::max(now[b][k], 2.0 * stiffest * segments);
        }
    }
}
