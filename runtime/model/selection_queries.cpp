// Geometric selection queries of the runtime model: one linear scan over the elements (or the
// topology face list) that appends every candidate whose tested point or points pass the shape's
// test. The queries only read the model.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "runtime/model/model.h"

namespace DemV {

namespace {

using Point = real3<double>;
using PointTest = std::function<bool(const Point&)>;
// An exact group to match, or none for every element.
using GroupFilter = std::optional<int>;

// Turns the -1 wildcard into an empty filter. An int handed directly to a GroupFilter parameter
// becomes an engaged filter instead, so on those paths -1 matches only elements whose group number
// really is -1.
GroupFilter AnyWhenMinusOne(int group) {
    return group == -1 ? GroupFilter() : GroupFilter(group);
}

// The empty check has to come first: it accepts the element at once and keeps the filter from
// being dereferenced when it holds no number.
bool InGroup(const CVirtualElem& elem, const GroupFilter& group) {
    return !group || elem.GetGroupNo() == *group;
}

Point Sub(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Point& a, const Point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point Cross(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Norm(const Point& a) {
    return std::sqrt(Dot(a, a));
}

// The bounds are inclusive, so a point lying on a wall passes. Bounds in reversed order leave no
// value that satisfies both comparisons, and the test then rejects every point. The captures are
// copies because the returned test outlives this call.
PointTest BoxTest(double x0, double x1, double y0, double y1, double z0, double z1) {
    return [=](const Point& p) {
        return x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1 && z0 <= p.z && p.z <= z1;
    };
}

// The projected point (column-major matrix, divided by w) inside the rectangle; depth is free.
PointTest RectTest(double left, double right, double bottom, double top, const double* m) {
    // The capture copies the pointer m, not the sixteen numbers behind it, so the matrix must stay
    // alive and unchanged for as long as the test is used. The queries below finish their scan
    // before they return, which meets that condition.
    return [=](const Point& p) {
        // The elements 3, 7, 11 and 15 form the bottom row of the column-major matrix. With an
        // identity matrix w is 1 and the point keeps its own x and y. With w equal to 0 the
        // quotients become infinite or NaN, and finite bounds reject both.
        const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        const double x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
        const double y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
        return left <= x && x <= right && bottom <= y && y <= top;
    };
}

// Keeps points whose distance from the centre lies between r1 and r2, both ends included. With r1
// = 2 and r2 = 5, a point at distance 5 passes and one at 1.9 does not; r1 = 0 gives a full ball.
PointTest ShellTest(double cx, double cy, double cz, double r1, double r2) {
    const Point c{cx, cy, cz};
    return [=](const Point& p) {
        const double d = Norm(Sub(p, c));
        return r1 <= d && d <= r2;
    };
}

// Distance from the axis through A and B between the radii (taken in ascending order) and the
// point between the two end planes.
PointTest CylinderTest(double x1, double y1, double z1, double x2, double y2, double z2, double r1,
                       double r2) {
    const Point a{x1, y1, z1}, b{x2, y2, z2};
    // Must run before the lambda copies the radii, otherwise a reversed pair would describe an
    // empty range.
    if (r1 > r2) std::swap(r1, r2);
    const Point ab = Sub(b, a);
    const double half = Norm(ab) / 2;
    return [=](const Point& p) {
        // Half the cross product is the area of triangle A, B, P, which equals the distance from
        // the axis times half the axis length. Comparing it with r * half avoids a division by
        // that length. For A = (0,0,0), B = (0,0,4), P = (3,0,1), half is 2 and area is 6, so the
        // distance is 3; radii 2 and 5 give 4 <= 6 <= 10.
        const double area = Norm(Cross(Sub(p, a), ab)) / 2;
        // The two dot products keep P on the B side of the plane through A and on the A side of
        // the plane through B. Points on either end plane pass.
        return r1 * half <= area && area <= r2 * half && Dot(ab, Sub(p, a)) >= 0 &&
               Dot(Sub(a, b), Sub(p, b)) >= 0;
    };
}

// Only the sign of the offset along the normal counts, so the normal need not have unit length.
// The comparisons are strict: a point exactly on the plane belongs to neither side, and a zero
// normal selects nothing.
PointTest PlaneSideTest(double x, double y, double z, double nx, double ny, double nz, bool positive) {
    const Point n{nx, ny, nz};
    const double offset = Dot(n, {x, y, z});
    return [=](const Point& p) {
        const double d = Dot(n, p) - offset;
        return positive ? d > 0 : d < 0;
    };
}

// Dividing by the normal's length makes the tolerance a true distance for a normal of any length.
// With n = (0,0,2) through z = 1, a point at z = 1.5 gives |3 - 2| / 2 = 0.5. A zero normal gives
// NaN, which fails the comparison, so nothing is selected.
PointTest PlaneDistanceTest(double x, double y, double z, double nx, double ny, double nz, double tolerance) {
    const Point n{nx, ny, nz};
    const double offset = Dot(n, {x, y, z});
    const double length = Norm(n);
    return [=](const Point& p) { return std::fabs(Dot(n, p) - offset) / length <= tolerance; };
}

// Compares exactly, without a tolerance. It guards cylinder queries against coincident axis ends,
// where every term in CylinderTest becomes zero and all its inequalities hold for any finite
// point.
bool SamePoint(double x1, double y1, double z1, double x2, double y2, double z2) {
    return x1 == x2 && y1 == y2 && z1 == z2;
}

// The scans shared by the members.
class CSelectionScan {
public:
    explicit CSelectionScan(const ZOzi& model) : m_model(model) {}

    // Translates an element's local node number into a pointer into the model's node array, or
    // null when the stored index is out of range. The local number itself is not checked here, so
    // the caller must keep it within the element's nodes.
    const Point* NodeOf(CVirtualElem& elem, unsigned local) const {
        const unsigned n = elem.GetNode()[local];
        return n < m_model.m_aNodes.size() ? &m_model.m_aNodes[n] : nullptr;
    }
    // A node that cannot be resolved fails whatever the shape, so broken connectivity never adds a
    // node entry.
    bool Passes(CVirtualElem& elem, unsigned local, const PointTest& test) const {
        const Point* p = NodeOf(elem, local);
        return p && test(*p);
    }

    // An entry names an element and its local node, not a global node. A node shared by three
    // matching elements therefore yields three entries.
    CSelections Nodes(const GroupFilter& group, const PointTest& test) const {
        CSelections sel(CSelections::SEL_NODES);
        ForElems(group, [&](CVirtualElem& e, std::uint32_t i) {
            for (unsigned j = 0; j < e.GetNodeCount(); ++j)
                if (Passes(e, j, test)) sel.push_back({i, static_cast<std::int8_t>(j)});
        });
        return sel;
    }

    // Faces whose every node passes (allNodes) or whose centroid passes.
    CSelections Faces(const PointTest& test, bool allNodes) const {
        // Works element by element rather than from the topology list, so a face shared by two
        // elements can be reported twice, once from each side.
        CSelections sel(CSelections::SEL_FACES);
        ForElems({}, [&](CVirtualElem& e, std::uint32_t i) {
            for (unsigned f = 0; f < e.GetFaceCount(); ++f)
                if (allNodes ? FacePasses(e, f, test) : CentroidPasses(e, FaceLocals(e, f), test))
                    sel.push_back({i, static_cast<std::int8_t>(f)});
        });
        return sel;
    }

    // Elements whose every vertex passes (allVertices) or whose centroid passes.
    CSelections Elems(const GroupFilter& group, const PointTest& test, bool allVertices) const {
        // The entry's local number is a node or vertex count, not a position. An element with 8
        // vertices and 20 nodes is stored as (i, 8) in vertex mode and (i, 20) in centroid mode.
        // The selection operators compare both fields, so they see these as different entries.
        CSelections sel(CSelections::SEL_ELEMS);
        ForElems(group, [&](CVirtualElem& e, std::uint32_t i) {
            bool pass = true;
            if (allVertices) {
                // Relies on the vertices being the first local node numbers of the element. The
                // loop stops at the first failure, and an element without vertices keeps pass
                // true.
                for (unsigned j = 0; j < e.GetVertexCount() && pass; ++j) pass = Passes(e, j, test);
                if (pass) sel.push_back({i, static_cast<std::int8_t>(e.GetVertexCount())});
                return;
            }
            // Lists every local node from 0 up, so the centroid is the plain average of all nodes
            // and not just of the vertices.
            std::vector<unsigned> locals(e.GetNodeCount());
            for (unsigned j = 0; j < locals.size(); ++j) locals[j] = j;
            if (CentroidPasses(e, locals, test))
                sel.push_back({i, static_cast<std::int8_t>(e.GetNodeCount())});
        });
        return sel;
    }

    // Walks the topology face list with the two group filters; calls take(record, side) for every
    // record taken whose reported side's face passes. bothInFirst: the case g1 = g2 takes the
    // records between two elements of g1 (else it takes none).
    template <class Take>
    void Interfaces(int g1, int g2, const PointTest& test, bool bothInFirst, Take take) const {
        // Without the auxiliary data there is no face list to walk, so take is never called and
        // the callers end up with an empty result.
        if (!m_model.m_pAux) return;
        const std::size_t elems = m_model.m_aElems.size();
        const auto& faces = m_model.m_pAux->m_aFaces;
        for (std::size_t r = 0; r < faces.size(); ++r) {
            const CFaceInfo& face = faces[r];
            // The first side must refer to an existing element, since its group is read below
            // without a further check.
            if (face.m_oFirst.m_uElem >= elems || !m_model.m_aElems[face.m_oFirst.m_uElem]) continue;
            // A record counts as two-sided only if its second element really exists. One of kind 2
            // whose second element is gone is handled like a face with a single element.
            const bool hasB = face.m_cKind >= 2 && face.m_oSecond.m_uElem < elems &&
                              m_model.m_aElems[face.m_oSecond.m_uElem];
            const int ga = m_model.m_aElems[face.m_oFirst.m_uElem]->GetGroupNo();
            // The 0 is only a placeholder. Group 0 may be a real group, so a branch that reads gb
            // must test hasB first, as those below do.
            const int gb = hasB ? m_model.m_aElems[face.m_oSecond.m_uElem]->GetGroupNo() : 0;
            const CNodePos* side = nullptr;
            // With both filters at -1 only faces that have a single element are taken, whatever
            // its group.
            if (g1 == -1 && g2 == -1) {
                if (!hasB) side = &face.m_oFirst;
            } else if (g1 == -1) {
                // Takes the faces between g2 and any other group and reports the side that is not
                // in g2. With g2 = 3, ga = 3 and gb = 5, the second side is reported.
                if (hasB && ga != gb && (ga == g2 || gb == g2))
                    side = ga == g2 ? &face.m_oSecond : &face.m_oFirst;
            } else if (g2 == -1) {
                // Here -1 as the second filter means no neighbour: only the single-element faces
                // of g1 qualify, not its borders with other groups.
                if (!hasB && ga == g1) side = &face.m_oFirst;
            } else if (g1 != g2) {
                // The record may store the two groups in either order, but the reported side is
                // the one in g1. With g1 = 5, g2 = 3, ga = 3 and gb = 5, that is the second side.
                if (hasB && ((ga == g1 && gb == g2) || (ga == g2 && gb == g1)))
                    side = ga == g1 ? &face.m_oFirst : &face.m_oSecond;
            } else if (bothInFirst && hasB && ga == g1 && gb == g1) {
                side = &face.m_oFirst;
            }
            if (!side) continue;
            CVirtualElem& e = *m_model.m_aElems[side->m_uElem];
            // Rejects a local face number the element does not have, before it is used to look up
            // face nodes.
            if (side->m_cLocal < 0 || static_cast<unsigned>(side->m_cLocal) >= e.GetFaceCount()) continue;
            // Only the nodes of the reported side are tested, and all of them must pass. The
            // record index goes along because the interface queries store it, while the face
            // queries store the side.
            if (FacePasses(e, static_cast<unsigned>(side->m_cLocal), test)) take(r, *side);
        }
    }

    // Turns the records taken into face entries, one per record, so a shared face appears once
    // here. Equal groups other than -1 yield nothing because bothInFirst is false.
    CSelections GroupFaces(int g1, int g2, const PointTest& test) const {
        CSelections sel(CSelections::SEL_FACES);
        Interfaces(g1, g2, test, false, [&](std::size_t, const CNodePos& side) { sel.push_back(side); });
        return sel;
    }

private:
    template <class Visit>
    void ForElems(const GroupFilter& group, Visit visit) const {
        // Empty slots in the element array are skipped but still counted, so the index handed to
        // visit is the element's real position in that array.
        for (std::size_t i = 0; i < m_model.m_aElems.size(); ++i) {
            CVirtualElem* e = m_model.m_aElems[i];
            if (e && InGroup(*e, group)) visit(*e, static_cast<std::uint32_t>(i));
        }
    }
    // The numbers returned are local to the element, not global node indices; NodeOf makes that
    // second step.
    std::vector<unsigned> FaceLocals(CVirtualElem& e, unsigned f) const {
        std::vector<unsigned> locals(e.GetFaceNodeCount(static_cast<int>(f)));
        for (unsigned k = 0; k < locals.size(); ++k)
            locals[k] = static_cast<unsigned>(e.GetFaceNodes(static_cast<int>(f), static_cast<int>(k)));
        return locals;
    }
    // Stops at the first node that fails or cannot be resolved. A face with no nodes passes here,
    // whereas CentroidPasses rejects an empty list.
    bool FacePasses(CVirtualElem& e, unsigned f, const PointTest& test) const {
        for (unsigned local : FaceLocals(e, f))
            if (!Passes(e, local, test)) return false;
        return true;
    }
    bool CentroidPasses(CVirtualElem& e, const std::vector<unsigned>& locals, const PointTest& test) const {
        // Without this check an empty list would lead to a division of zero by zero.
        if (locals.empty()) return false;
        // The sums start from this default-constructed value, so the code depends on it being the
        // origin.
        Point c;
        for (unsigned local : locals) {
            const Point* p = NodeOf(e, local);
            // One unresolved node rejects the whole candidate; averaging only the others would
            // shift the centroid.
            if (!p) return false;
            c.x += p->x;
            c.y += p->y;
            c.z += p->z;
        }
        const double n = static_cast<double>(locals.size());
        // Each node weighs the same: corners (0,0,0), (2,0,0), (2,2,0) and (0,2,0) give (1,1,0).
        return test({c.x / n, c.y / n, c.z / n});
    }

    // Held by reference, so a scan must not outlive its model. Each query creates one as a
    // temporary and drops it at the end of the statement.
    const ZOzi& m_model;
};

}  // namespace

CSelections ZOzi::SelectNearNodes(double x, double y, double z) const {
    return SelectNearNodesIn(x, y, z, {});
}

// The group is taken literally here; the overload below is the one that treats -1 as every
// element.
CSelections ZOzi::SelectNearNodesM(double x, double y, double z, int group) const {
    return SelectNearNodesIn(x, y, z, group);
}

CSelections ZOzi::SelectNearNodes(double x, double y, double z, int group) const {
    return group == -1 ? SelectNearNodes(x, y, z) : SelectNearNodesM(x, y, z, group);
}

// Keeps all entries tied for the smallest distance, so a nearest node shared by several elements
// is listed once for each. Squared distances suffice because they sort in the same order as the
// distances. The result is empty when no matching element has a valid node.
CSelections ZOzi::SelectNearNodesIn(double x, double y, double z, std::optional<int> group) const {
    CSelections sel(CSelections::SEL_NODES);
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < m_aElems.size(); ++i) {
        CVirtualElem* e = m_aElems[i];
        if (!e || !InGroup(*e, group)) continue;
        for (unsigned j = 0; j < e->GetNodeCount(); ++j) {
            const unsigned n = e->GetNode()[j];
            if (n >= m_aNodes.size()) continue;
            const Point& p = m_aNodes[n];
            const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + (p.z - z) * (p.z - z);
            // A closer node discards the ties gathered so far and then falls through to the next
            // test, which adds it. Squared distances 9, 4, 4, 16 leave the two entries with 4.
            if (d < best) {
                best = d;
                sel.clear();
            }
            if (d <= best) sel.push_back({static_cast<std::uint32_t>(i), static_cast<std::int8_t>(j)});
        }
    }
    return sel;
}

CSelections ZOzi::SelectBoxNodes(double x0, double x1, double y0, double y1, double z0, double z1) const {
    // Written as a negated condition so that NaN bounds are refused together with flat and
    // reversed boxes.
    if (!(x0 < x1 && y0 < y1 && z0 < z1)) return CSelections(CSelections::SEL_NODES);
    return CSelectionScan(*this).Nodes({}, BoxTest(x0, x1, y0, y1, z0, z1));
}

CSelections ZOzi::SelectBoxNodesM(double x0, double x1, double y0, double y1, double z0, double z1,
                                  int group) const {
    if (!(x0 < x1 && y0 < y1 && z0 < z1)) return CSelections(CSelections::SEL_NODES);
    return CSelectionScan(*this).Nodes(group, BoxTest(x0, x1, y0, y1, z0, z1));
}

CSelections ZOzi::SelectBoxNodes(double x0, double x1, double y0, double y1, double z0, double z1,
                                 int group) const {
    return group == -1 ? SelectBoxNodes(x0, x1, y0, y1, z0, z1)
                       : SelectBoxNodesM(x0, x1, y0, y1, z0, z1, group);
}

CSelections ZOzi::SelectBoxNodes(double left, double right, double bottom, double top,
                                 const double* matrix) const {
    // Only a rectangle of zero width or height is caught here. Reversed edges go through the scan,
    // where RectTest accepts no point.
    if (left == right || bottom == top) return CSelections(CSelections::SEL_NODES);
    return CSelectionScan(*this).Nodes({}, RectTest(left, right, bottom, top, matrix));
}

CSelections ZOzi::SelectBoxNodesM(double left, double right, double bottom, double top, const double* matrix,
                                  int group) const {
    if (left == right || bottom == top) return CSelections(CSelections::SEL_NODES);
    return CSelectionScan(*this).Nodes(group, RectTest(left, right, bottom, top, matrix));
}

CSelections ZOzi::SelectBoxNodes(double left, double right, double bottom, double top, const double* matrix,
                                 int group) const {
    return group == -1 ? SelectBoxNodes(left, right, bottom, top, matrix)
                       : SelectBoxNodesM(left, right, bottom, top, matrix, group);
}

CSelections ZOzi::SelectBoxFaces(double left, double right, double bottom, double top,
                                 const double* matrix) const {
    if (left == right || bottom == top) return CSelections(CSelections::SEL_FACES);
    // Every node of a face has to project inside the rectangle, in contrast to the 3D box query,
    // which looks at the centroid.
    return CSelectionScan(*this).Faces(RectTest(left, right, bottom, top, matrix), true);
}

CSelections ZOzi::SelectBoxFaces(double left, double right, double bottom, double top, const double* matrix,
                                 int g1, int g2) const {
    // Equal groups are refused, except for the pair -1 and -1, which asks for faces with a single
    // element.
    if (left == right || bottom == top || (g1 == g2 && g1 != -1)) return CSelections(CSelections::SEL_FACES);
    return CSelectionScan(*this).GroupFaces(g1, g2, RectTest(left, right, bottom, top, matrix));
}

// Appends indices into the topology face list to out without clearing it first. Since bothInFirst
// is true, g1 = g2 selects the faces between two elements of that group. The return value is 0
// even for an empty rectangle.
int ZOzi::SelectBoxInterfaces(double left, double right, double bottom, double top, const double* matrix,
                              int g1, int g2, std::vector<std::uint32_t>& out) const {
    if (left == right || bottom == top) return 0;
    CSelectionScan(*this).Interfaces(
        g1, g2, RectTest(left, right, bottom, top, matrix), true,
        [&](std::size_t r, const CNodePos&) { out.push_back(std::uint32_t(r)); });
    return 0;
}

CSelections ZOzi::SelectBoxFaces(double x0, double x1, double y0, double y1, double z0, double z1) const {
    // No check for a flat box here: with x0 = x1 a centroid lying exactly on that plane can still
    // pass.
    return CSelectionScan(*this).Faces(BoxTest(x0, x1, y0, y1, z0, z1), false);
}

CSelections ZOzi::SelectBoxFaces(double x0, double x1, double y0, double y1, double z0, double z1, int g1,
                                 int g2) const {
    if (x0 == x1 || y0 == y1 || z0 == z1 || (g1 == g2 && g1 != -1))
        return CSelections(CSelections::SEL_FACES);
    return CSelectionScan(*this).GroupFaces(g1, g2, BoxTest(x0, x1, y0, y1, z0, z1));
}

int ZOzi::SelectBoxInterfaces(double x0, double x1, double y0, double y1, double z0, double z1, int g1,
                              int g2, std::vector<std::uint32_t>& out) const {
    // The order of the two checks decides the result: a flat box returns 0 even when the groups
    // are equal, and only a box with some extent reaches the return of 1.
    if (x0 == x1 || y0 == y1 || z0 == z1) return 0;
    if (g1 == g2 && g1 != -1) return 1;
    CSelectionScan(*this).Interfaces(
        g1, g2, BoxTest(x0, x1, y0, y1, z0, z1), false,
        [&](std::size_t r, const CNodePos&) { out.push_back(std::uint32_t(r)); });
    return 0;
}

CSelections ZOzi::SelectBoxElems(double left, double right, double bottom, double top, const double* matrix,
                                 int group) const {
    if (left == right || bottom == top) return CSelections(CSelections::SEL_ELEMS);
    return CSelectionScan(*this).Elems(AnyWhenMinusOne(group), RectTest(left, right, bottom, top, matrix),
                                       true);
}

CSelections ZOzi::SelectBoxElems(double x0, double x1, double y0, double y1, double z0, double z1,
                                 int group) const {
    // Judges the element by its centroid, so part of it may reach outside the box.
    return CSelectionScan(*this).Elems(AnyWhenMinusOne(group), BoxTest(x0, x1, y0, y1, z0, z1), false);
}

CSelections ZOzi::SelectSphereNodes(double x, double y, double z, double r1, double r2) const {
    // Equal radii are refused too, so a shell without thickness selects no nodes.
    if (r1 >= r2) return CSelections(CSelections::SEL_NODES);
    return CSelectionScan(*this).Nodes({}, ShellTest(x, y, z, r1, r2));
}

CSelections ZOzi::SelectSphereNodes(double x, double y, double z, double r1, double r2, int group) const {
    if (r1 >= r2) return CSelections(CSelections::SEL_NODES);
    return CSelectionScan(*this).Nodes(group, ShellTest(x, y, z, r1, r2));
}

CSelections ZOzi::SelectSphereFaces(double x, double y, double z, double r1, double r2) const {
    if (r1 >= r2) return CSelections(CSelections::SEL_FACES);
    return CSelectionScan(*this).Faces(ShellTest(x, y, z, r1, r2), false);
}

CSelections ZOzi::SelectSphereFaces(double x, double y, double z, double r1, double r2, int g1,
                                    int g2) const {
    if (r1 >= r2 || (g1 == g2 && g1 != -1)) return CSelections(CSelections::SEL_FACES);
    return CSelectionScan(*this).GroupFaces(g1, g2, ShellTest(x, y, z, r1, r2));
}

CSelections ZOzi::SelectSphereElems(double x, double y, double z, double r1, double r2) const {
    // Nothing is checked beforehand: r1 > r2 simply matches no centroid, and r1 = r2 matches only
    // one at exactly that distance.
    return CSelectionScan(*this).Elems({}, ShellTest(x, y, z, r1, r2), false);
}

CSelections ZOzi::SelectSphereElems(double x, double y, double z, double r1, double r2, int group) const {
    return CSelectionScan(*this).Elems(group, ShellTest(x, y, z, r1, r2), false);
}

CSelections ZOzi::SelectCylinderNodes(double x1, double y1, double z1, double x2, double y2, double z2,
                                      double r1, double r2) const {
    // The radii may come in either order, as CylinderTest sorts them.
    return CSelectionScan(*this).Nodes({}, CylinderTest(x1, y1, z1, x2, y2, z2, r1, r2));
}

CSelections ZOzi::SelectCylinderNodesM(double x1, double y1, double z1, double x2, double y2, double z2,
                                       double r1, double r2, int group) const {
    return CSelectionScan(*this).Nodes(group, CylinderTest(x1, y1, z1, x2, y2, z2, r1, r2));
}

CSelections ZOzi::SelectCylinderNodes(double x1, double y1, double z1, double x2, double y2, double z2,
                                      double r1, double r2, int group) const {
    return group == -1 ? SelectCylinderNodes(x1, y1, z1, x2, y2, z2, r1, r2)
                       : SelectCylinderNodesM(x1, y1, z1, x2, y2, z2, r1, r2, group);
}

CSelections ZOzi::SelectCylinderFaces(double x1, double y1, double z1, double x2, double y2, double z2,
                                      double r1, double r2) const {
    return CSelectionScan(*this).Faces(CylinderTest(x1, y1, z1, x2, y2, z2, r1, r2), false);
}

CSelections ZOzi::SelectCylinderFaces(double x1, double y1, double z1, double x2, double y2, double z2,
                                      double r1, double r2, int g1, int g2) const {
    // On this path the radii must already be ascending, because a reversed pair is refused before
    // CylinderTest could sort it.
    if (r1 >= r2 || SamePoint(x1, y1, z1, x2, y2, z2) || (g1 == g2 && g1 != -1))
        return CSelections(CSelections::SEL_FACES);
    return CSelectionScan(*this).GroupFaces(g1, g2, CylinderTest(x1, y1, z1, x2, y2, z2, r1, r2));
}

int ZOzi::SelectCylinderInterfaces(double x1, double y1, double z1, double x2, double y2, double z2,
                                   double r1, double r2, int g1, int g2,
                                   std::vector<std::uint32_t>& out) const {
    // A return of 1 means the arguments were refused and out is untouched. After a scan the result
    // is 0, even if no record matched.
    if (r1 >= r2 || SamePoint(x1, y1, z1, x2, y2, z2) || (g1 == g2 && g1 != -1)) return 1;
    CSelectionScan(*this).Interfaces(
        g1, g2, CylinderTest(x1, y1, z1, x2, y2, z2, r1, r2), false,
        [&](std::size_t r, const CNodePos&) { out.push_back(std::uint32_t(r)); });
    return 0;
}

CSelections ZOzi::SelectCylinderElems(double x1, double y1, double z1, double x2, double y2, double z2,
                                      double r1, double r2) const {
    return CSelectionScan(*this).Elems({}, CylinderTest(x1, y1, z1, x2, y2, z2, r1, r2), false);
}

CSelections ZOzi::SelectCylinderElems(double x1, double y1, double z1, double x2, double y2, double z2,
                                      double r1, double r2, int group) const {
    return CSelectionScan(*this).Elems(AnyWhenMinusOne(group), CylinderTest(x1, y1, z1, x2, y2, z2, r1, r2),
                                       false);
}

// The type of the last argument tells the overloads apart: a bool picks a side of the plane, a
// double gives a distance tolerance.
CSelections ZOzi::SelectPlaneNodes(double x, double y, double z, double nx, double ny, double nz,
                                   bool side) const {
    return CSelectionScan(*this).Nodes({}, PlaneSideTest(x, y, z, nx, ny, nz, side));
}

CSelections ZOzi::SelectPlaneFaces(double x, double y, double z, double nx, double ny, double nz,
                                   bool side) const {
    return CSelectionScan(*this).Faces(PlaneSideTest(x, y, z, nx, ny, nz, side), false);
}

CSelections ZOzi::SelectPlaneElems(double x, double y, double z, double nx, double ny, double nz,
                                   bool side) const {
    return CSelectionScan(*this).Elems({}, PlaneSideTest(x, y, z, nx, ny, nz, side), false);
}

CSelections ZOzi::SelectPlaneNodes(double x, double y, double z, double nx, double ny, double nz,
                                   double tolerance) const {
    return CSelectionScan(*this).Nodes({}, PlaneDistanceTest(x, y, z, nx, ny, nz, tolerance));
}

// Selects by the centroid's distance, so a tilted face crossing the plane can be chosen although
// its nodes lie farther away than the tolerance.
CSelections ZOzi::SelectPlaneFaces(double x, double y, double z, double nx, double ny, double nz,
                                   double tolerance) const {
    return CSelectionScan(*this).Faces(PlaneDistanceTest(x, y, z, nx, ny, nz, tolerance), false);
}

CSelections ZOzi::SelectPlaneElems(double x, double y, double z, double nx, double ny, double nz,
                                   double tolerance) const {
    return CSelectionScan(*this).Elems({}, PlaneDistanceTest(x, y, z, nx, ny, nz, tolerance), false);
}

}  // namespace DemV
