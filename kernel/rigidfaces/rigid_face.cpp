/*
 * Builds and empties the global set of rigid faces and derives each face's centroid, frame and
 * extent from its vertices. RigidFaceCreate checks the caller's data and hands it to
 * RigidFace_Add_Face, which stores the face, computes its geometry and then rebuilds the search
 * cells. The geometry is stored, not computed on demand, so RigidFace_Update_Geometry has to run
 * again after vertices change, or contacts would use an old centroid and normal.
 */
#include "kernel/rigidfaces/rigid_face.h"

#include <cmath>
#include <string>

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/vector_math.h"
#include "kernel/rigidfaces/block_contact_search.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "platform/numbers.h"

RigidFaceSet Rigid_Face_Set;

// A face of another type or with too few vertices gets a new centroid but keeps its old frame and
// extent. With no vertices the loop below does not run, so nothing is divided by zero.
int RigidFace_Update_Geometry(RigidFaceSet& set, std::size_t index) {
    RigidFace& f = set.Faces[index];
    const std::size_t m = f.Vertices.size();
    for (double& c : f.Centroid) c = 0.0;
    for (const Vec3& v : f.Vertices)
        for (int k = 0; k < 3; ++k) f.Centroid[k] += v[k] / static_cast<double>(m);
    double t1[3] = {}, t2[3] = {}, n[3] = {};
    if (f.Type == 1 && m >= 2) {
        const Vec3& p0 = f.Vertices[0];
        const Vec3& p1 = f.Vertices[1];
        const double e[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        f.Extent = std::sqrt(Dot3(e, e));
        for (int k = 0; k < 3; ++k) t1[k] = e[k];
        Unit3(t1);  // a zero-length segment keeps a zero frame
        // The in-plane normal is t1 x z, to the right of the direction from the first vertex to
        // the second: a segment from (0, 0) to (2, 0) gets n = (0, -1, 0).
        t2[2] = 1.0;
        Cross3(t1, t2, n);
        Unit3(n);
    } else if (f.Type == 2 && m >= 3) {
        const Vec3& p0 = f.Vertices[0];
        double e1[3], e2[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = f.Vertices[1][k] - p0[k];
            e2[k] = f.Vertices[2][k] - p0[k];
        }
        Unit3(e1);
        Unit3(e2);
        // The order of the vertices sets the side of the normal: (0,0,0), (1,0,0), (1,1,0) give
        // +z, and the reverse order gives -z. The edges need not be perpendicular, so t2 is built
        // from n and e1 to complete a right-handed frame.
        Cross3(e1, e2, n);
        Unit3(n);  // collinear first vertices: zero normal, no point is ever inside
        Cross3(n, e1, t2);
        Unit3(t2);
        for (int k = 0; k < 3; ++k) t1[k] = e1[k];
        // The area is summed over the triangles between the centroid and each edge; a unit square
        // gives 4 * 0.25 = 1.
        f.Extent = 0.0;
        for (std::size_t k = 0; k < m; ++k) {
            const Vec3& a = f.Vertices[k];
            const Vec3& b = f.Vertices[(k + 1) % m];
            const double u[3] = {a[0] - f.Centroid[0], a[1] - f.Centroid[1], a[2] - f.Centroid[2]};
            const double v[3] = {b[0] - f.Centroid[0], b[1] - f.Centroid[1], b[2] - f.Centroid[2]};
            double w[3];
            Cross3(u, v, w);
            f.Extent += 0.5 * std::sqrt(Dot3(w, w));
        }
    } else {
        return 0;
    }
    for (int k = 0; k < 3; ++k) {
        f.LocalCoordSystem[k] = t1[k];
        f.LocalCoordSystem[3 + k] = t2[k];
        f.LocalCoordSystem[6 + k] = n[k];
    }
    return 0;
}

int RigidFace_Add_Face(RigidFaceSet& set, int32_t type, int32_t group, const std::vector<Vec3>& vertices) {
    // The reference f holds only until the next append, which may move the faces.
    RigidFace& f = set.Faces.emplace_back();
    f.Type = type;
    f.Group = group;
    f.Vertices = vertices;
    const std::size_t n = vertices.size();
    // These lists must stay as long as Vertices, because they are indexed by vertex number.
    f.VertexVelocity.assign(n, Vec3{0.0, 0.0, 0.0});
    f.VertexDisplacement.assign(n, Vec3{0.0, 0.0, 0.0});
    f.VertexContacts.assign(n, VertexContact{});
    RigidFace_Update_Geometry(set, set.Faces.size() - 1);
    // Rebuilding needs the finished geometry, so it comes last. A caller appending many faces sets
    // DeferCellRenew to avoid a rebuild per face and must then renew the cells itself.
    if (set.DeferCellRenew != 1) RigidFace_Renew_Search_Cells(set);
    return 0;
}

void RigidFace_Clear_All() {
    RigidFaceSet& set = Rigid_Face_Set;
    // Swapping with an empty temporary also frees the memory, which clear() would keep.
    std::vector<RigidFace>().swap(set.Faces);
    std::vector<std::vector<int32_t>>().swap(set.SearchCells);
    std::vector<RotateCondition>().swap(set.RotateConditions);
    std::vector<RadialVelocityCondition>().swap(set.RadialConditions);
    set.FirstPFSearchPending = 1;
    set.SpringlessWarned = 0;
    RigidFace_Monitor_Sums_Stale();
}

void RigidFace_Reset_To_Load() {
    Rigid_Face_Set = RigidFaceSet{};
    RigidFace_Monitor_Sums_Stale();
}

extern "C" int32_t RigidFaceCreate(int32_t itype, int32_t igroup, int32_t TotalPoint, const double* fCoord) {
    // All refusals come before the set is touched, so a result of -1 leaves it unchanged.
    if (itype != 1 && itype != 2) {
        Kernel_MessageBox(
            Kernel_Tr("Creating a rigid face: the type can only be 1 (segment) or 2 (plane), please check!",
                      "刚性面创建，类型号只能为1（线段）及2（平面），请检查!"));
        return -1;
    }
    if (TotalPoint < 2 || !fCoord) {
        Kernel_MessageBox(Kernel_Tr("Creating a rigid face: at least 2 nodes are needed, please check!",
                                    "刚性面创建，节点数量至少为2，请检查!"));
        return -1;
    }
    if (itype == 1 && TotalPoint != 2) {
        Kernel_MessageBox(
            Kernel_Tr("Creating a rigid face: type 1 (segment) needs exactly 2 nodes, please check!",
                      "刚性面创建，当类型号为1（线段）时，节点数必须为2，请检查!"));
        return -1;
    }
    // A polygon's frame is built from its first three vertices.
    if (itype == 2 && TotalPoint < 3) {
        Kernel_MessageBox(
            Kernel_Tr("Creating a rigid face: type 2 (plane) needs at least 3 nodes, please check!",
                      "刚性面创建，当类型号为2（平面）时，节点数至少为3，请检查!"));
        return -1;
    }
    // Coordinates come as x, y, z per point, so fCoord must hold 3 * TotalPoint values; point 2
    // starts at index 6.
    std::vector<Vec3> vertices(static_cast<std::size_t>(TotalPoint));
    for (int32_t i = 0; i < TotalPoint; ++i)
        for (int k = 0; k < 3; ++k) vertices[static_cast<std::size_t>(i)][k] = fCoord[3 * i + k];
    RigidFace_Add_Face(Rigid_Face_Set, itype, igroup, vertices);
    // Runs after the append so that the new face is already in the set.
    RigidFace_Find_Contacts_After_Cut();
    Set_String_To_Host(tovrix::FormatC(Kernel_Tr("Rigid face %d is created! ", "第 %d 个刚性面创建完毕! "),
                                       static_cast<int>(Rigid_Face_Set.Faces.size())));
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return 0;
}
