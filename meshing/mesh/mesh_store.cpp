/*
 * Turns points into nodes, node lists into elements and names into the indices that elements
 * carry. A generator calls PlaceNode or PlaceNodes, passes the node numbers it gets to AddElem and
 * closes with FinishGeneration, which marks the change, renews the search grid and hands the mesh
 * to the host if automatic showing is on. The settings, reached by key, decide whether nodes merge
 * and whether the result is shown. New elements take the tag that SetTag chose last, while
 * SetGroup regroups existing ones. The face tables depend on the element type alone.
 */
#include "meshing/mesh/mesh_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "meshing/mesh/mesh_selection.h"
#include "platform/numbers.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/model.h"
#include "runtime/model/model_host.h"
#include "tovrix/kernel_common.h"

namespace GeoMesh {

namespace {

// Each face row has four slots; `counts` tells how many are in use and `width` is the largest
// count of the type. Shorter faces are padded with -1 up to `width`, so a wedge's triangular faces
// read -1 at slot 3.
struct FaceTable {
    int faces;
    int width;
    int counts[6];
    int nodes[6][4];
};

// Types 5 to 10.
const FaceTable kFaceTables[6] = {
    {3, 2, {2, 2, 2}, {{0, 1}, {1, 2}, {2, 0}}},
    {4, 2, {2, 2, 2, 2}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
    {4, 3, {3, 3, 3, 3}, {{1, 0, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}},
    {5, 4, {3, 3, 4, 4, 4}, {{1, 0, 2, -1}, {3, 4, 5, -1}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}}},
    {5, 4, {4, 3, 3, 3, 3}, {{0, 1, 2, 3}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}}},
    {6,
     4,
     {4, 4, 4, 4, 4, 4},
     {{3, 2, 1, 0}, {4, 5, 6, 7}, {1, 2, 6, 5}, {0, 4, 7, 3}, {0, 1, 5, 4}, {2, 3, 7, 6}}},
};

// The table index is the type code less ELEM_TRIANGLE, so the rows must stay in the order of the
// enum. Null for a type without faces, which the three getters turn into -1.
const FaceTable* TableOf(int type) {
    return type >= ELEM_TRIANGLE && type <= ELEM_HEX ? &kFaceTables[type - ELEM_TRIANGLE] : nullptr;
}

const char kNonNegative[] = "Error! The value of \"%s\" should be larger than 0! Now the value is %f";

}  // namespace

int ElemNodeCount(int type) {
    static const int kCounts[11] = {0, 1, 1, 1, 2, 3, 4, 4, 6, 5, 8};
    return type >= 1 && type <= 10 ? kCounts[type] : 0;
}

CMeshing& MeshStore() {
    static CMeshing store;
    return store;
}

int CMeshing::GetValue(const char* key, double& value, int) {
    const std::string k = key ? key : "";
    if (k == "Tol")
        value = Tol;
    else if (k == "Size")
        value = Size;
    else if (k == "IfMerge")
        value = IfMerge ? 1.0 : 0.0;
    else if (k == "MeshType2D")
        value = MeshType2D;
    else if (k == "MeshType3D")
        value = MeshType3D;
    else if (k == "IfMeshShowAuto")
        value = IfMeshShowAuto ? 1.0 : 0.0;
    else if (k == "MassPointSize")
        value = MassPointSize;
    else if (k == "IfContainPart")
        value = IfContainPart ? 1.0 : 0.0;
    else {
        ShowErrorMessage(tovrix::FormatC("Error! \"%s\" isn't valid!", k.c_str()));
        return -1;
    }
    return 0;
}

int CMeshing::SetValue(const char* key, double value, int) {
    const std::string k = key ? key : "";
    if (k == "Tol" || k == "Size") {
        // Not a number passes the test below and would give the node search grid cells of no
        // width: refused with its own text.
        if (!std::isfinite(value)) {
            ShowErrorMessage(tovrix::FormatC(
                DemV::Tr("Error! The value of \"%s\" should be a finite number! Now the value is %f",
                         "错误! \"%s\"的值应为有限数! 当前值为%f"),
                k.c_str(), value));
            return -1;
        }
        if (value < 0) {
            ShowErrorMessage(tovrix::FormatC(kNonNegative, k.c_str(), value));
            return -1;
        }
        (k == "Tol" ? Tol : Size) = value;
    } else if (k == "IfMerge") {
        IfMerge = value != 0;
    } else if (k == "MeshType2D") {
        // Converting a double outside the int range is undefined, so the value is clamped first:
        // 1e12 becomes 1000000000 and is refused by the list below. The cast drops fractions, so
        // 5.9 selects 5.
        const int v = static_cast<int>(std::clamp(value, -1e9, 1e9));
        if (v != 1 && v != 2 && v != 5 && v != 6 && v != 7 && v != 8) {
            ShowErrorMessage(
                "2D mesh algorithm could only be (1=MeshAdapt, 2=Automatic, 5=Delaunay, 6=Frontal, 7=bamg, "
                "8=delquad)");
            return -1;
        }
        MeshType2D = v;
    } else if (k == "MeshType3D") {
        const int v = static_cast<int>(std::clamp(value, -1e9, 1e9));
        if (v != 1 && v != 4 && v != 5 && v != 6 && v != 7) {
            ShowErrorMessage(
                "3D mesh algorithm (1=Delaunay, 4=Frontal, 5=Frontal Delaunay, 6=Frontal Hex, 7=MMG3D)");
            return -1;
        }
        MeshType3D = v;
    } else if (k == "IfMeshShowAuto") {
        IfMeshShowAuto = value != 0;
    } else if (k == "MassPointSize") {
        if (value <= 0) {
            ShowErrorMessage("Mass point size should be larger than 0.");
            return -1;
        }
        MassPointSize = value;
    } else if (k == "IfContainPart") {
        IfContainPart = value != 0;
    } else {
        ShowErrorMessage(tovrix::FormatC("Error! \"%s\" isn't valid!", k.c_str()));
        return -1;
    }
    return 0;
}

// Linear search that returns the first match. New names go to the end, so indices already stored
// in elements keep their meaning.
std::uint64_t CMeshing::GroupIndex(const std::string& name) {
    const auto it = std::find(m_vGroupNames.begin(), m_vGroupNames.end(), name);
    if (it != m_vGroupNames.end()) return static_cast<std::uint64_t>(it - m_vGroupNames.begin());
    m_vGroupNames.push_back(name);
    return m_vGroupNames.size() - 1;
}

int CMeshing::SetGroup(const char* name) {
    CSelections selection;
    if (!m_pDoc || !m_pDoc->CopyCurrentSelection(selection) || selection.empty()) return 0;
    // The name joins the list before the selection is checked, also when it is refused.
    const std::uint64_t group = GroupIndex(name ? name : "");
    MeshSelection picked;
    const int result = SelectElements(picked);
    if (result == kSelectRefused) return -1;
    for (int e : picked.elems) m_vElems[e].group = group;
    // The change is marked before the transfer, because the transfer makes the generation numbers
    // of store and model equal; marking afterwards would leave the two out of step at once.
    MarkChanged();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

// The index kept in m_iCurTag is what AddElem copies into each new element; elements that already
// exist keep their tag.
int CMeshing::SetTag(const char* name) {
    const std::string n = name ? name : "";
    if (m_pModel) m_pModel->SetTag(n.c_str());
    const auto it = std::find(m_vTagNames.begin(), m_vTagNames.end(), n);
    if (it == m_vTagNames.end()) {
        m_vTagNames.push_back(n);
        m_iCurTag = m_vTagNames.size() - 1;
    } else {
        m_iCurTag = static_cast<std::uint64_t>(it - m_vTagNames.begin());
    }
    return 0;
}

int CMeshing::Clear() {
    // Swapping with a temporary releases the memory as well, which clear() would not do.
    std::vector<MeshNode>().swap(m_vNodes);
    std::vector<MeshElem>().swap(m_vElems);
    std::vector<std::string>().swap(m_vGroupNames);
    std::vector<std::string>().swap(m_vTagNames);
    std::vector<std::vector<int>>().swap(m_vBuckets);
    m_bStop = false;
    m_dCellSize = -1e20;
    // The bounds start inverted, upper below lower, so that the first point compared with them
    // replaces both.
    for (int j = 0; j < 3; ++j) {
        m_dUpper[j] = -1e20;
        m_dLower[j] = 1e20;
        m_iCells[j] = 0;
    }
    MarkChanged();
    SetMeshToHost();
    return 0;
}

// The assignment overwrites the host pointers with null, so they are saved before it and put back
// after it.
void CMeshing::ResetToLoadState() {
    DemV::ZOzi* model = m_pModel;
    IKernelCommon* common = m_pCommon;
    IKernelIndividual* individual = m_pIndividual;
    CKorvanDoc* doc = m_pDoc;
    CModelView* view = m_pView;
    *this = CMeshing();
    m_pModel = model;
    m_pCommon = common;
    m_pIndividual = individual;
    m_pDoc = doc;
    m_pView = view;
}

int CMeshing::GetElemFaceNum(int type) {
    const FaceTable* t = TableOf(type);
    return t ? t->faces : -1;
}

int CMeshing::GetElemFaceNodeNum(int type, int face) {
    const FaceTable* t = TableOf(type);
    return t && face >= 0 && face < t->faces ? t->counts[face] : -1;
}

// `k` is checked against the width of the type, not the node count of the face, so a padded slot
// also answers -1. For a hexahedron, face 2 and k 1 give local node 2.
int CMeshing::GetElemFaceNodeLocalID(int type, int face, int k) {
    const FaceTable* t = TableOf(type);
    return t && face >= 0 && face < t->faces && k >= 0 && k < t->width ? t->nodes[face][k] : -1;
}

int CMeshing::Refine3DMeshKernel(std::vector<std::uint64_t>&) {
    return 0;
}

// Returns the store number of the node now standing for the point, which is an existing one when
// the grid finds a match. A new node is not entered in the grid here; FinishGeneration rebuilds
// it.
int CMeshing::PlaceNode(double x, double y, double z) {
    if (IfMerge) {
        const int hit = CheckCommonNode(x, y, z);
        if (hit >= 0) return hit;
    }
    MeshNode& n = m_vNodes.emplace_back();
    n.x = x;
    n.y = y;
    n.z = z;
    return static_cast<int>(m_vNodes.size() - 1);
}

// The table runs parallel to `points`, so a generator can index it by its own point numbering.
// Merged points may repeat a node number.
std::vector<int> CMeshing::PlaceNodes(const std::vector<double3>& points) {
    std::vector<int> table;
    table.reserve(points.size());
    for (const double3& p : points) table.push_back(PlaceNode(p.x, p.y, p.z));
    return table;
}

void CMeshing::AddElem(int type, std::uint64_t group, std::initializer_list<int> nodes) {
    MeshElem& e = m_vElems.emplace_back();
    e.type = type;
    e.tag = m_iCurTag;
    e.group = group;
    e.nodes.assign(nodes);
}

// The grid is needed for merging alone and is therefore rebuilt only with IfMerge on.
int CMeshing::FinishGeneration(bool rebuildGrid) {
    MarkChanged();
    if (rebuildGrid && IfMerge) FormNodeArrayForSearch();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

// The segments form a geometric series whose first length is h. With d 7, n 3 and r 2, h is (1 -
// 2) * 7 / (1 - 8) = 1, the segments are 1, 2 and 4, and i = 2 gives 3.
double GradedDistance(double d, int n, double r, int i) {
    // With a ratio of 1 the series formula would divide zero by zero, so equal segments are
    // handled apart.
    if (std::fabs(r - 1.0) <= 1e-12) return i * (d / n);
    // Power by repeated squaring; exponent 0 gives 1, which makes the distance for i = 0 zero.
    auto power = [](double b, int e) {
        double result = 1.0;
        while (e > 0) {
            if (e & 1) result *= b;
            b *= b;
            e >>= 1;
        }
        return result;
    };
    const double h = (1.0 - r) * d / (1.0 - power(r, n));
    // The end point is returned exactly, free of the rounding of the formula.
    if (i == n) return d;
    return (1.0 - power(r, i)) * h / (1.0 - r);
}

}  // namespace GeoMesh
