/*
 * Turns each SetDynamic* call into one stored time-history record. The exported functions only
 * pack the curve into a FormArgs and the place into a RegionArgs, then hand both to
 * Set_Time_History. That routine checks the file, the quantity name and the selection in this
 * order, resolves the targets to lists of node or element pointers, and moves the finished record
 * into the global table of its quantity. Targets are found during the call, so blocks that move
 * later do not enter or leave a load. The tables and their separate counters are shared state and
 * must grow together.
 */
#include "kernel/conditions/time_history_setters.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"
#include "platform/numbers.h"

namespace {

// The kind of curve decides how FormArgs::p is read and which of IsSine, IsLine and IsFile
// Fill_Function raises.
enum class Form { Sine, Line, File };
// None stands for a name that matched nothing; Set_Time_History returns on it before any record is
// built.
enum class Quantity { Velocity, Force, FaceForce, None };

// The values in p are known by position alone, so the order here, in Sine and Line below and in
// Fill_Function must agree. All are doubles, so a swapped pair would compile without a word.
struct FormArgs {
    Form form;
    double p[6];  // sine: kesai, amp, cycle, phase, begin, finish; line: t0, v0, t1, v1
    // Borrowed from the caller and used by the File form only. Set_Time_History copies it into a
    // std::string first and takes null as an empty path.
    const char* fname;
};

// Targets by region, by the loadable faces of a group range, or by selection when both are
// empty.
struct GroupFaces {
    // Both ends belong to the range. They are not swapped, so low above up matches no element.
    int32_t low, up;
    double box[6];  // x0, x1, y0, y1, z0, z1
    double dir[5];  // switch, direction, tolerance
};
// The helpers below set at most one member, and a default-constructed value means the current
// selection. If both were set, group would win, since the target finders ask for it first.
struct RegionArgs {
    std::function<bool(const double*)> test;
    // Not owned. It points at a local of the exported function, which has to outlive the call to
    // Set_Time_History.
    const GroupFaces* group = nullptr;
};

// Regroups the interleaved limits into two corners: a box of {0, 10, 0, 5, -2, 2} becomes lo (0,
// 0, -2) and up (10, 5, 2).
bool In_Group_Box(const GroupFaces& g, const double* p) {
    const double lo[3] = {g.box[0], g.box[2], g.box[4]}, up[3] = {g.box[1], g.box[3], g.box[5]};
    return conditions::In_Box_Inclusive(p, lo, up);
}

// A loadable face of an element of the group range that passes the direction filter.
bool Group_Face(const GroupFaces& g, const BlockElement* e, int32_t f) {
    if (e->Group < g.low || e->Group > g.up || !conditions::Face_Is_Loadable(e, f)) return false;
    // The switch is a double, so off means close to zero. The direction and the tolerance are not
    // read in that case.
    if (std::fabs(g.dir[0]) < 1e-20) return true;
    const double* n = e->Faces[f].Normal();
    // With direction (0, 0, 1) and tolerance 0.01, a normal with z = 0.995 gives |0.995 - 1| =
    // 0.005 and passes, while the opposite face gives |-1 - 1| = 2 and fails. The direction is
    // used as given: at length 2 an aligned unit normal gives a dot of 2 and fails too.
    const double dot = n[0] * g.dir[1] + n[1] * g.dir[2] + n[2] * g.dir[3];
    return std::fabs(dot - 1.0) <= g.dir[4];
}

// The nodes inside the box of the group faces, each once, in node-vector order.
std::vector<BlockNode*> Group_Face_Nodes(const GroupFaces& g) {
    // One flag per node removes duplicates without a set. It relies on the node with Id k standing
    // at Node_Vector[k - 1], because flags are set by Id and read back by position.
    std::vector<uint8_t> marked(Node_Vector.size(), 0);
    for (BlockElement* e : Elem_Vector)
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            if (!Group_Face(g, e, f)) continue;
            const ElemFace& face = e->Faces[f];
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                const BlockNode* n = e->Nodes[face.Nodes[k]];
                // For an Id of 0 this unsigned subtraction wraps to a huge value; the two tests on
                // the next line keep such a slot from being used.
                const std::size_t slot = static_cast<std::size_t>(n->Id) - 1;
                // The node itself is tested against the box, not its face. A face whose centroid
                // lies outside can therefore still give the nodes that lie inside.
                if (n->Id >= 1 && slot < marked.size() && In_Group_Box(g, n->Coord())) marked[slot] = 1;
            }
        }
    std::vector<BlockNode*> nodes;
    // Reading the flags in rising order gives the node-vector order, whatever order the faces were
    // met in.
    for (std::size_t k = 0; k < marked.size(); ++k)
        if (marked[k]) nodes.push_back(Node_Vector[k]);
    return nodes;
}

const char* Progress_Text(Form form) {
    switch (form) {
        case Form::Sine:
            return Kernel_Tr("Setting a sine dynamic boundary condition!", "开始正弦型动态边界条件的设置!");
        case Form::Line:
            return Kernel_Tr("Setting a piecewise-linear dynamic boundary condition!",
                             "开始线段型动态边界条件的设置!");
        default:
            return Kernel_Tr("Setting a file dynamic boundary condition!", "开始文件型动态边界条件的设置!");
    }
}

// The match is exact and case-sensitive, so "Velocity" gives None. The name must not be null; the
// caller replaces null with an empty string.
Quantity Match_Quantity(const char* name) {
    if (std::strcmp(name, "velocity") == 0) return Quantity::Velocity;
    if (std::strcmp(name, "force") == 0) return Quantity::Force;
    if (std::strcmp(name, "face_force") == 0) return Quantity::FaceForce;
    return Quantity::None;
}

// Takes the DynaFunction part that node and face records have in common, so one routine serves
// both. Only the flag and fields of the chosen form are written; the others keep the values the
// record was created with.
void Fill_Function(DynaFunction& f, const FormArgs& args, const std::string& path,
                   std::vector<TimeSample>& samples) {
    switch (args.form) {
        case Form::Sine:
            f.IsSine = 1;
            f.fKesai = args.p[0];
            f.fAmp = args.p[1];
            f.fCycle = args.p[2];
            f.fIniPhase = args.p[3];
            f.fBegTime = args.p[4];
            f.fFinTime = args.p[5];
            break;
        case Form::Line:
            f.IsLine = 1;
            f.fT0 = args.p[0];
            f.fV0 = args.p[1];
            f.fT1 = args.p[2];
            f.fV1 = args.p[3];
            break;
        case Form::File:
            f.IsFile = 1;
            f.fname = path;
            // The size has to be taken before the move below hands the samples over. The caller's
            // vector is not to be used after that, which is fine as one call builds one record.
            f.SampleCount = static_cast<int32_t>(samples.size());
            f.Samples = std::move(samples);
            break;
    }
}

// Nodes of the region (list order) or of a node set (entry order, each node once).
std::vector<BlockNode*> Node_Targets(const RegionArgs& region, const SelectionCopy& sel) {
    // In the group case the selection is not looked at; the caller leaves it empty.
    if (region.group) return Group_Face_Nodes(*region.group);
    std::vector<BlockNode*> nodes;
    if (region.test) {
        // A first walk counts the matches so that the list is allocated once at its final size.
        // Both walks use the same test on unchanged coordinates, so they agree.
        std::size_t count = 0;
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            if (region.test(n->Coord())) ++count;
        nodes.reserve(count);
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            if (region.test(n->Coord())) nodes.push_back(n);
        return nodes;
    }
    // Neighbouring elements can name the same node through different entries. If (3, 0) and (4, 1)
    // both lead to one node, the second insert reports false and the node is listed once, at the
    // place of its first entry.
    std::unordered_set<const BlockNode*> taken;
    for (const SelectionEntry& entry : sel.Entries) {
        // The index is checked before Elem_Vector is read, and the local number before Nodes is
        // read. An entry that does not fit is skipped without a message.
        if (entry.Elem >= Elem_Vector.size()) continue;
        BlockElement* e = Elem_Vector[entry.Elem];
        if (entry.Local < 0 || entry.Local >= e->TotalVertex) continue;
        BlockNode* n = e->Nodes[entry.Local];
        if (taken.insert(n).second) nodes.push_back(n);
    }
    return nodes;
}

// The faces that pass `chosen`, counted first and then stored in the same walk order.
template <class Walk, class Chosen>
void Collect_Faces(Walk walk, Chosen chosen, DynaFaceBound& r) {
    // The walk runs twice, so both walk and chosen must give the same result each time and change
    // nothing. The count only sizes the two vectors.
    std::size_t count = 0;
    walk([&](BlockElement* e) {
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (chosen(e, f)) ++count;
    });
    r.Elems.reserve(count);
    r.FaceIds.reserve(count);
    walk([&](BlockElement* e) {
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (chosen(e, f)) {
                // Elems and FaceIds are parallel: entry i of both together names one face, so they
                // must be appended to in pairs.
                r.Elems.push_back(e);
                r.FaceIds.push_back(f);
            }
    });
}

// Loadable faces of the region (element-list order, then face order), the group faces
// (element-vector order) or the entries of a face set.
void Face_Targets(const RegionArgs& region, const SelectionCopy& sel, DynaFaceBound& r) {
    if (region.group) {
        const GroupFaces& g = *region.group;
        Collect_Faces(
            [](auto visit) {
                for (BlockElement* e : Elem_Vector) visit(e);
            },
            [&g](const BlockElement* e, int32_t f) {
                // Here the centroid has to lie in the box, unlike in Group_Face_Nodes, which tests
                // the single nodes. The filter on group and direction is the same for both.
                return Group_Face(g, e, f) && In_Group_Box(g, e->Faces[f].Centroid());
            },
            r);
    } else if (region.test) {
        Collect_Faces(
            [](auto visit) {
                for (BlockElement* e = Elem_List.first; e; e = e->Next) visit(e);
            },
            [&region](const BlockElement* e, int32_t f) {
                return conditions::Face_Is_Loadable(e, f) && region.test(e->Faces[f].Centroid());
            },
            r);
    } else {
        // A set of taken faces is not kept here, so an entry that occurs twice in the selection
        // gives two entries in the record. Face_Is_Loadable is not asked either: the selection
        // decides.
        for (const SelectionEntry& entry : sel.Entries) {
            if (entry.Elem >= Elem_Vector.size()) continue;
            BlockElement* e = Elem_Vector[entry.Elem];
            if (entry.Local < 0 || entry.Local >= e->TotalFace) continue;
            r.Elems.push_back(e);
            r.FaceIds.push_back(entry.Local);
        }
    }
    // Set after all three branches, so the count matches the vectors even when nothing was found
    // and it is 0.
    r.FaceCount = static_cast<int32_t>(r.Elems.size());
}

// The one path behind all exported setters. Everything that can refuse the call comes before the
// first push_back, so a result of -1 leaves the tables and counters as they were.
int Set_Time_History(const char* nameArg, int if_set, const double coeff[3], const FormArgs& form,
                     const RegionArgs& region) {
    const char* name = nameArg ? nameArg : "";
    conditions::Report_Progress(Progress_Text(form.form));

    std::string path;
    std::vector<TimeSample> samples;
    // The file is read before the name and the selection are checked, so with several mistakes in
    // one call the file is the one reported.
    if (form.form == Form::File) {
        path = form.fname ? form.fname : "";
        // The longest accepted path has Dyna_File_Name_Size - 1 characters, the number the message
        // shows. The length is counted in bytes, so a non-ASCII character can use up several.
        if (path.size() >= Dyna_File_Name_Size) {
            Kernel_MessageBox(tovrix::FormatC(
                Kernel_Tr("The file name %s is too long; it may not exceed %d characters, please check!\n",
                          "文件名%s过长，不能超过%d个字符，请检查!\n"),
                path.c_str(), static_cast<int>(Dyna_File_Name_Size - 1)));
            return -1;
        }
        // An empty string means the file was read; any other text is the reason for refusing and
        // is shown as it is.
        const std::string refusal = Read_Time_History_File(path, samples);
        if (!refusal.empty()) {
            Kernel_MessageBox(refusal);
            return -1;
        }
    }

    const Quantity quantity = Match_Quantity(name);
    if (quantity == Quantity::None) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("The dynamic boundary condition can only be one of the 3 kinds velocity, force, "
                      "face_force; now it is %s, please check!",
                      "动态边界条件施加标记只能有velocity、force、face_force等3个，现在的值为%s，请检查!"),
            name));
        // No record; the setting ends as a done one does, with its closing text and 0.
        conditions::Report_Progress(
            Kernel_Tr("The dynamic boundary condition is set!", "完成本次动态边界条件的设置!"));
        return 0;
    }

    SelectionCopy sel;
    // Only the BySel setters get here with neither member set. For the others the selection is not
    // consulted, so its type cannot make them fail.
    if (!region.test && !region.group) {
        if (!Take_Current_Selection(sel)) return -1;
        const char* refusal = nullptr;
        // Velocity and force act on nodes, face_force on faces. The type is checked here because
        // Node_Targets and Face_Targets would read Local as a vertex or face number without asking
        // which it is.
        if (quantity == Quantity::Velocity && sel.Type != Selection_Nodes)
            refusal = "Only NODE selection type is valid for dynamic boundary of velocity!";
        if (quantity == Quantity::Force && sel.Type != Selection_Nodes)
            refusal = "Only NODE selection type is valid for dynamic boundary of force!";
        if (quantity == Quantity::FaceForce && sel.Type != Selection_Faces)
            refusal = "Only FACE selection type is valid for dynamic boundary of face_force!";
        if (refusal) {
            Kernel_MessageBox(refusal);
            return -1;
        }
    }

    int32_t targets = 0;
    if (quantity == Quantity::FaceForce) {
        DynaFaceBound r;
        for (int c = 0; c < 3; ++c) r.coeff[c] = coeff[c];
        r.if_set = static_cast<uint8_t>(if_set);
        Fill_Function(r, form, path, samples);
        Face_Targets(region, sel, r);
        targets = r.FaceCount;
        DynaFaceBounds.push_back(std::move(r));
        DynaFaceBoundCount += 1;
    } else {
        DynaBound r;
        for (int c = 0; c < 3; ++c) r.coeff[c] = coeff[c];
        // Only a velocity record takes if_set from the caller among the node records; a force
        // record keeps its initial value.
        if (quantity == Quantity::Velocity) r.if_set = static_cast<uint8_t>(if_set);
        Fill_Function(r, form, path, samples);
        r.Nodes = Node_Targets(region, sel);
        r.NodeCount = static_cast<int32_t>(r.Nodes.size());
        // Kept in a local because r is moved into the table before the warning below needs the
        // number.
        targets = r.NodeCount;
        // Velocity and force share the record type and differ in table and counter only. Both
        // choices must test the same condition, or a counter would drift from its table.
        std::vector<DynaBound>& table = quantity == Quantity::Velocity ? DynaVelBounds : DynaForceBounds;
        table.push_back(std::move(r));
        (quantity == Quantity::Velocity ? DynaVelBoundCount : DynaForceBoundCount) += 1;
    }
    // The record is kept (it is numbered like the others), but a load on nothing is said so.
    if (targets == 0)
        conditions::Report_Progress(
            Kernel_Tr("Warning! No node or face lies in the region of the dynamic boundary condition: it "
                      "acts on nothing.",
                      "警告! 动态边界条件的范围内没有节点或面：该条件不作用于任何对象。"));
    conditions::Report_Progress(
        Kernel_Tr("The dynamic boundary condition is set!", "完成本次动态边界条件的设置!"));
    return 0;
}

// The limits are copied into arrays and captured by value. The std::function outlives this helper,
// so capturing its locals by reference would leave them dangling.
RegionArgs Box(const double x[2], const double y[2], const double z[2]) {
    const double lo[3] = {x[0], y[0], z[0]}, up[3] = {x[1], y[1], z[1]};
    return {[lo, up](const double* p) { return conditions::In_Box_Inclusive(p, lo, up); }};
}

// The end points are copied for the same reason as in Box; the radii go to In_Cylinder in the
// order given.
RegionArgs Cylinder(const double e1[3], const double e2[3], double r1, double r2) {
    const double a[3] = {e1[0], e1[1], e1[2]}, b[3] = {e2[0], e2[1], e2[2]};
    return {[a, b, r1, r2](const double* p) { return conditions::In_Cylinder(a, b, r1, r2, p); }};
}

// Stores only the address, so pass a named local and not a temporary. The empty test makes
// Set_Time_History use the group.
RegionArgs Group(const GroupFaces& g) {
    return {{}, &g};
}

// Reads exactly 2, 6 and 5 values from the caller's arrays, so none of them may be null or
// shorter.
GroupFaces Group_Faces(const int nGrp[2], const double fCoord[6], const double fDir[5]) {
    GroupFaces g{nGrp[0], nGrp[1], {}, {}};
    for (int k = 0; k < 6; ++k) g.box[k] = fCoord[k];
    for (int k = 0; k < 5; ++k) g.dir[k] = fDir[k];
    return g;
}

FormArgs Sine(double kesai, double amp, double cycle, double phase, double begin, double finish) {
    return {Form::Sine, {kesai, amp, cycle, phase, begin, finish}, nullptr};
}
// Line uses four of the six slots and fills the last two with 0; Fill_Function does not read them
// for this form.
FormArgs Line(double t0, double v0, double t1, double v1) {
    return {Form::Line, {t0, v0, t1, v1, 0, 0}, nullptr};
}
FormArgs File(const char* fname) {
    return {Form::File, {}, fname};
}

}  // namespace

extern "C" {

// The box setters read two values from each of x, y and z, low before high. Reversed limits are
// not sorted.
int SetDynamicSinValue(const char* name, int if_set, const double coeff[3], double fKesai, double fAmp,
                       double fCycle, double fIniPhase, double fBegTime, double fFinTime, const double x[2],
                       const double y[2], const double z[2]) {
    return Set_Time_History(name, if_set, coeff, Sine(fKesai, fAmp, fCycle, fIniPhase, fBegTime, fFinTime),
                            Box(x, y, z));
}

int SetDynamicLineValue(const char* name, int if_set, const double coeff[3], double fT0, double fV0,
                        double fT1, double fV1, const double x[2], const double y[2], const double z[2]) {
    return Set_Time_History(name, if_set, coeff, Line(fT0, fV0, fT1, fV1), Box(x, y, z));
}

int SetDynamicFileValue(const char* name, int if_set, const double coeff[3], const char* fname,
                        const double x[2], const double y[2], const double z[2]) {
    return Set_Time_History(name, if_set, coeff, File(fname), Box(x, y, z));
}

// The cylinder setters differ from the box setters in the region alone; checks, messages and
// results are the same.
int SetDynamicSinValueByCylinder(const char* name, int if_set, const double coeff[3], double fKesai,
                                 double fAmp, double fCycle, double fIniPhase, double fBegTime,
                                 double fFinTime, const double fEnd1[3], const double fEnd2[3], double fRad1,
                                 double fRad2) {
    return Set_Time_History(name, if_set, coeff, Sine(fKesai, fAmp, fCycle, fIniPhase, fBegTime, fFinTime),
                            Cylinder(fEnd1, fEnd2, fRad1, fRad2));
}

int SetDynamicLineValueByCylinder(const char* name, int if_set, const double coeff[3], double fT0, double fV0,
                                  double fT1, double fV1, const double fEnd1[3], const double fEnd2[3],
                                  double fRad1, double fRad2) {
    return Set_Time_History(name, if_set, coeff, Line(fT0, fV0, fT1, fV1),
                            Cylinder(fEnd1, fEnd2, fRad1, fRad2));
}

int SetDynamicFileValueByCylinder(const char* name, int if_set, const double coeff[3], const char* fname,
                                  const double fEnd1[3], const double fEnd2[3], double fRad1, double fRad2) {
    return Set_Time_History(name, if_set, coeff, File(fname), Cylinder(fEnd1, fEnd2, fRad1, fRad2));
}

// The empty braces make a RegionArgs without test and group, which sends Set_Time_History to the
// current selection. Only this family can be refused for its selection.
int SetDynamicSinValueBySel(const char* name, int if_set, const double coeff[3], double fKesai, double fAmp,
                            double fCycle, double fIniPhase, double fBegTime, double fFinTime) {
    return Set_Time_History(name, if_set, coeff, Sine(fKesai, fAmp, fCycle, fIniPhase, fBegTime, fFinTime),
                            {});
}

int SetDynamicLineValueBySel(const char* name, int if_set, const double coeff[3], double fT0, double fV0,
                             double fT1, double fV1) {
    return Set_Time_History(name, if_set, coeff, Line(fT0, fV0, fT1, fV1), {});
}

int SetDynamicFileValueBySel(const char* name, int if_set, const double coeff[3], const char* fname) {
    return Set_Time_History(name, if_set, coeff, File(fname), {});
}

int SetDynamicSinValueByGroupCoordDirection(const char* name, int if_set, const double coeff[3],
                                            double fKesai, double fAmp, double fCycle, double fIniPhase,
                                            double fBegTime, double fFinTime, const int nGrp[2],
                                            const double fCoord[6], const double fDir[5]) {
    // A named local, since Group keeps a pointer to it; it stays alive until the return expression
    // has been evaluated.
    const GroupFaces g = Group_Faces(nGrp, fCoord, fDir);
    return Set_Time_History(name, if_set, coeff, Sine(fKesai, fAmp, fCycle, fIniPhase, fBegTime, fFinTime),
                            Group(g));
}

int SetDynamicLineValueByGroupCoordDirection(const char* name, int if_set, const double coeff[3], double fT0,
                                             double fV0, double fT1, double fV1, const int nGrp[2],
                                             const double fCoord[6], const double fDir[5]) {
    const GroupFaces g = Group_Faces(nGrp, fCoord, fDir);
    return Set_Time_History(name, if_set, coeff, Line(fT0, fV0, fT1, fV1), Group(g));
}

int SetDynamicFileValueByGroupCoordDirection(const char* name, int if_set, const double coeff[3],
                                             const char* fname, const int nGrp[2], const double fCoord[6],
                                             const double fDir[5]) {
    const GroupFaces g = Group_Faces(nGrp, fCoord, fDir);
    return Set_Time_History(name, if_set, coeff, File(fname), Group(g));
}

}  // extern "C"
