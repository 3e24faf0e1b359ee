// Rigid-face model switch, contact material, vertex and belt velocities by group range or box,
// and single face values by name.
#include "kernel/rigidfaces/rigid_face_values.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/value_names.h"
#include "kernel/particles/contact_values.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "platform/numbers.h"

namespace {

// The bounds are inclusive, so a point on a box face counts as inside. Each pair must be given low
// first: with x = {0, 2} a point at x = 2 passes, while x = {2, 0} holds no point at all. A NaN
// coordinate fails every comparison and so lies outside.
bool In_Box(const double* p, const double x[2], const double y[2], const double z[2]) {
    return x[0] <= p[0] && p[0] <= x[1] && y[0] <= p[1] && p[1] <= y[1] && z[0] <= p[2] && p[2] <= z[1];
}

// Shows the message itself, so a caller only has to return its failure code.
bool Model_Ok(int32_t imodel) {
    if (imodel == 0 || imodel == 1) return true;
    Kernel_MessageBox(
        tovrix::FormatC(Kernel_Tr("Error! The RigidFace model number can only be 0-null model or 1-solid "
                                  "model; now the number is %d!",
                                  "错误！RigidFace的模型编号只有：0-空模型，1-实模型 两类，现在的编号为%d!"),
                        imodel));
    return false;
}

// Overwrites the five material values together, so a caller cannot leave one of them as it was.
// The shear stiffness Ks is stored in the face field Kt.
void Set_Prop(RigidFace& f, double Kn, double Ks, double cohesion, double tension, double friction) {
    f.Kn = Kn;
    f.Kt = Ks;
    f.Cohesion = cohesion;
    f.Tension = tension;
    f.FrictionAngle = friction;
}

// Turns the 1-based element number of the interface into an index: 1 gives Faces[0], and
// Faces.size() is the last number accepted. The test for numbers below 1 comes first because a
// negative value cast to size_t would become huge. The pointer refers into the vector, so it must
// not be kept across a change of the vector's size.
RigidFace* Face_At(int32_t ielem) {
    std::vector<RigidFace>& faces = Rigid_Face_Set.Faces;
    if (ielem < 1 || static_cast<std::size_t>(ielem) > faces.size()) {
        Kernel_MessageBox(
            Kernel_Tr("Error! The rigid face element number is larger than the number of elements or smaller "
                      "than 1! Please check!",
                      "错误! 当前刚性面单元号超出了单元总数或当前的单元号小于1! 请检查!"));
        return nullptr;
    }
    return &faces[static_cast<std::size_t>(ielem - 1)];
}

// The rigid-face vocabulary; the reader and the writer pass it first.
const values::Listed kRigidFaceValues[] = {
    {"Type", 1, false},
    {"Group", 1, true},
    {"Model", 1, true},
    {"Centroid", 3, false},
    {"Velocity", 3, false},
    {"BeltVel", 3, true},
    {"LocalCoordSystem", 9, false},
    {"Kn", 1, true},
    {"Kt", 1, true},
    {"Cohesion", 1, true},
    {"Tension", 1, true},
    {"FrictionAngle", 1, true},
    {"TotalVertex", 1, false},
};

// Exact comparison, case included; neither argument may be null, which is why the callers replace
// a null name by "".
bool Is(const char* name, const char* key) {
    return std::strcmp(name, key) == 0;
}

}  // namespace

extern "C" {

// A face is chosen by its centroid alone: one that reaches into the box with a corner but has its
// centroid outside keeps its model. The number is checked before the loop, so a refused call
// changes no face.
int32_t RigidFaceSetModelByCoord(int32_t imodel, const double x[2], const double y[2], const double z[2]) {
    if (!Model_Ok(imodel)) return -1;
    for (RigidFace& f : Rigid_Face_Set.Faces)
        if (In_Box(f.Centroid, x, y, z)) f.Model = imodel;
    return 0;
}

int32_t RigidFaceSetModelByGroup(int32_t imodel, int32_t grouplow, int32_t groupup) {
    if (!Model_Ok(imodel)) return -1;
    // The two group bounds may come in either order: 5, 3 selects groups 3 to 5.
    const int32_t lo = std::min(grouplow, groupup), hi = std::max(grouplow, groupup);
    for (RigidFace& f : Rigid_Face_Set.Faces)
        if (lo <= f.Group && f.Group <= hi) f.Model = imodel;
    return 0;
}

// The bounds are used in the order given, so grouplow has to be the smaller one. A range that
// matches no face still returns 0.
int32_t RigidFaceSetPropByGroup(double Kn, double Ks, double cohesion, double tension, double friction,
                                int32_t grouplow, int32_t groupup) {
    for (RigidFace& f : Rigid_Face_Set.Faces)
        if (grouplow <= f.Group && f.Group <= groupup) Set_Prop(f, Kn, Ks, cohesion, tension, friction);
    return 0;
}

int32_t RigidFaceSetPropByCoord(double Kn, double Ks, double cohesion, double tension, double friction,
                                const double x[2], const double y[2], const double z[2]) {
    for (RigidFace& f : Rigid_Face_Set.Faces)
        if (In_Box(f.Centroid, x, y, z)) Set_Prop(f, Kn, Ks, cohesion, tension, friction);
    return 0;
}

// Gives all vertices of a selected face the same velocity, so the face translates without turning.
// Earlier vertex velocities are replaced, not added to.
int32_t RigidFaceApplyVelocityByGroup(const double FixV[3], int32_t grouplow, int32_t groupup) {
    const int32_t lo = std::min(grouplow, groupup), hi = std::max(grouplow, groupup);
    for (RigidFace& f : Rigid_Face_Set.Faces)
        if (lo <= f.Group && f.Group <= hi)
            for (Vec3& v : f.VertexVelocity) v = {FixV[0], FixV[1], FixV[2]};
    // Raised even if no face matched or the velocity is zero; none of the setters here lowers it
    // again.
    Rigid_Face_Set.HasMotion = 1;
    return 0;
}

// Tests each vertex, unlike the other box calls, which test the centroid. A face that straddles
// the box thus gets the velocity on its inner vertices only and can turn or deform. VertexVelocity
// must be as long as Vertices, since one index serves both.
int32_t RigidFaceApplyVelocityByCoord(const double FixV[3], const double x[2], const double y[2],
                                      const double z[2]) {
    for (RigidFace& f : Rigid_Face_Set.Faces)
        for (std::size_t k = 0; k < f.Vertices.size(); ++k)
            if (In_Box(f.Vertices[k].data(), x, y, z)) f.VertexVelocity[k] = {FixV[0], FixV[1], FixV[2]};
    Rigid_Face_Set.HasMotion = 1;
    return 0;
}

// The belt velocity is one vector per face, kept apart from the vertex velocities, which stay
// unchanged here.
int32_t RigidFaceSetBeltVelocity(double fXVel, double fYVel, double fZVel, int32_t groupLow,
                                 int32_t groupUp) {
    bool any = false;
    for (RigidFace& f : Rigid_Face_Set.Faces)
        if (groupLow <= f.Group && f.Group <= groupUp) {
            f.BeltVel[0] = fXVel;
            f.BeltVel[1] = fYVel;
            f.BeltVel[2] = fZVel;
            any = true;
        }
    // Unlike HasMotion, this flag is raised only when at least one face was in the range.
    if (any) Rigid_Face_Set.HasBelt = 1;
    return 0;
}

// On any refusal *value is left unwritten. A null value pointer is accepted: the call then only
// checks the number, name and component.
int32_t RigidFaceGetElementValue(int32_t ielem, const char* name, int32_t iflag, double* value) {
    RigidFace* f = Face_At(ielem);
    if (!f) return -1;
    const char* n = name ? name : "";
    if (!values::Gets(kRigidFaceValues, n)) {
        values::Refuse_Unlisted(
            kRigidFaceValues,
            Kernel_Tr("There is no rigid face element value named %s to get! Please check!",
                      "不包含%s这样的刚性面单元信息供输出!请检查!"),
            n, false);
        return -1;
    }
    // iflag is a 1-based component and is used below as index iflag - 1, so it has to be checked
    // before any array is read. Names with a single value ignore it.
    if ((Is(n, "Centroid") || Is(n, "Velocity") || Is(n, "BeltVel")) && !Value_Component_In(n, iflag, 3))
        return -1;
    if (Is(n, "LocalCoordSystem") && !Value_Component_In(n, iflag, 9)) return -1;
    // Has no initial value: every branch below must either set it or return.
    double v;
    if (Is(n, "Type")) {
        v = f->Type;
    } else if (Is(n, "Group")) {
        v = f->Group;
    } else if (Is(n, "Model")) {
        v = f->Model;
    } else if (Is(n, "Centroid")) {
        v = f->Centroid[iflag - 1];
    } else if (Is(n, "Velocity")) {
        // The face velocity is the mean over its vertices: x velocities 1, 3 and 2 give 2. A face
        // without vertex velocities reports 0, as the division is skipped. The belt velocity is
        // not included.
        v = 0.0;
        for (const Vec3& u : f->VertexVelocity) v += u[static_cast<std::size_t>(iflag - 1)];
        if (!f->VertexVelocity.empty()) v /= static_cast<double>(f->VertexVelocity.size());
    } else if (Is(n, "BeltVel")) {
        v = f->BeltVel[iflag - 1];
    } else if (Is(n, "LocalCoordSystem")) {
        v = f->LocalCoordSystem[iflag - 1];
    } else if (Is(n, "Kn")) {
        v = f->Kn;
    } else if (Is(n, "Kt")) {
        v = f->Kt;
    } else if (Is(n, "Cohesion")) {
        v = f->Cohesion;
    } else if (Is(n, "Tension")) {
        v = f->Tension;
    } else if (Is(n, "FrictionAngle")) {
        v = f->FrictionAngle;
    } else if (Is(n, "TotalVertex")) {
        v = static_cast<double>(f->Vertices.size());
    } else {
        // Reached only by a name that passes the table check but has no branch above, so a new
        // readable entry in kRigidFaceValues needs a branch here too.
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("There is no rigid face element value named %s to get! Please check!",
                                      "不包含%s这样的刚性面单元信息供输出!请检查!"),
                            n) +
            Accepted_Names_Of({"Centroid", "Velocity", "BeltVel", "LocalCoordSystem", "Type", "Group",
                               "Model", "Kn", "Kt", "Cohesion", "Tension", "FrictionAngle", "TotalVertex"},
                              n));
        return -1;
    }
    if (value) *value = v;
    return 0;
}

// Accepts fewer names than the getter: geometry and the averaged velocity can be read but not set.
// Vertex velocities are changed through the RigidFaceApplyVelocity calls.
int32_t RigidFaceSetElementValue(int32_t ielem, const char* name, int32_t iflag, double value) {
    RigidFace* f = Face_At(ielem);
    if (!f) return -1;
    const char* n = name ? name : "";
    if (!values::Sets(kRigidFaceValues, n)) {
        values::Refuse_Unlisted(
            kRigidFaceValues,
            Kernel_Tr("There is no rigid face element value named %s to set! Please check!",
                      "不包含%s这样的刚性面单元信息供设置!请检查!"),
            n, true);
        return -1;
    }
    // BeltVel is the only settable name with components, so iflag matters for it alone.
    if (Is(n, "BeltVel") && !Value_Component_In(n, iflag, 3)) return -1;
    if (Is(n, "Group")) {
        f->Group = values::Trunc_Int32(value);
    } else if (Is(n, "Model")) {
        f->Model = values::Trunc_Int32(value);
    } else if (Is(n, "Kn")) {
        f->Kn = value;
    } else if (Is(n, "Kt")) {
        f->Kt = value;
    } else if (Is(n, "Cohesion")) {
        f->Cohesion = value;
    } else if (Is(n, "Tension")) {
        f->Tension = value;
    } else if (Is(n, "FrictionAngle")) {
        f->FrictionAngle = value;
    } else if (Is(n, "BeltVel")) {
        f->BeltVel[iflag - 1] = value;
    } else {
        // Catches a name the table marks as settable that has no branch above; table and branches
        // have to be extended together.
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("There is no rigid face element value named %s to set! Please check!",
                                      "不包含%s这样的刚性面单元信息供设置!请检查!"),
                            n) +
            Accepted_Names_Of(
                {"BeltVel", "Group", "Model", "Kn", "Kt", "Cohesion", "Tension", "FrictionAngle"}, n));
        return -1;
    }
    return 0;
}

// Faces carry no node values: both calls refuse, so that a script never reads a made-up value.
int32_t RigidFaceGetNodeValue(int32_t, const char*, int32_t, double*) {
    // The output pointer is not touched, so the caller's variable keeps its old content.
    Kernel_MessageBox("Rigid faces have no node values: read the face values (GetElemValue) instead.");
    return -1;
}

int32_t RigidFaceSetNodeValue(int32_t, const char*, int32_t, double) {
    Kernel_MessageBox("Rigid faces have no node values: set the face values (SetElemValue) instead.");
    return -1;
}

}  // extern "C"

// Built from the same table that the getter and setter check, so the published names follow any
// change made there.
std::vector<ValueNameInfo> RigidFace_Value_Names() {
    return values::Listed_Names(kRigidFaceValues);
}
