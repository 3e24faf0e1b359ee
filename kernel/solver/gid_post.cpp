/*
 * Writes the model's mesh and node results as GiD text files, drawing on blocks, particles, rigid
 * faces, bars, fracture seepage and links. WriteGiDPostMesh goes through these families in a fixed
 * order and numbers them in one run: blocks keep their own Ids, and a later family that brings
 * nodes starts after the counts of those before it. It leaves the rigid-face vertex and bar-node
 * counts in GiD_Post_Writer, where Result_Block picks them up to give a node the number it has in
 * the mesh. The mesh therefore has to be written before results, which AppendGiDPostResults sees
 * to through RunStarted. A result is described by a set of line writers, one per family, and
 * Result_Block runs those that are set.
 */
#include "kernel/solver/gid_post.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kernel/bars/bar_records.h"
#include "kernel/bars/links.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/output/output_files.h"
#include "kernel/output/periodic_output.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/seepage/frac_seepage.h"

GiDPostWriter GiD_Post_Writer;

namespace {

const char* const Mesh_Name = "Dyna_To_GiD.post.msh";
const char* const Result_Name = "Dyna_To_GiD.post.res";

struct MeshHeader {
    const char* name;
    const char* type;
    int nodes;
};

// Codes outside 4 to 8 fall through to the triangle, so code 3 and an unknown code get the same
// header.
MeshHeader Block_Header(int32_t typeCode) {
    switch (typeCode) {
        case 8:
            return {"Hex8", "Hexahedra", 8};
        case 7:
            return {"Wed6", "Prism", 6};
        case 6:
            return {"Pyr5", "Pyramid", 5};
        case 5:
            return {"Tet4", "Tetrahedra", 4};
        case 4:
            return {"Qua4", "Quadrilateral", 4};
        default:
            return {"Tri3", "Triangle", 3};
    }
}

void Header(std::FILE* f, const MeshHeader& h) {
    Out(f, "MESH \"%s\" dimension 3 ElemType %s Nnode %d\n", h.name, h.type, h.nodes);
}

// The element list is not sorted: a new MESH block opens wherever the type differs from that of
// the element before, so types 8, 8, 5, 8 give three blocks. All node coordinates go into the
// first block and the later ones carry an empty coordinate section, since GiD node numbers hold
// across the meshes of a file. Without elements nothing is written, not even the nodes;
// Result_Block has a matching test.
void Block_Mesh(std::FILE* f) {
    const BlockElement* first = Elem_List.first;
    if (!first) return;
    Header(f, Block_Header(first->ElemType));
    Out(f, "Coordinates\n");
    Out(f, "# node number coordinate_x coordinate_y coordinate_z\n");
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        Out(f, "%d %.14g %.14g %.14g\n", n->Id, n->Coord()[0], n->Coord()[1], n->Coord()[2]);
    Out(f, "end coordinates\n");
    Out(f, "Elements\n");
    int32_t previous = first->ElemType;
    for (const BlockElement* e = first; e; e = e->Next) {
        if (e->ElemType != previous) {
            Out(f, "end elements\n");
            Header(f, Block_Header(e->ElemType));
            Out(f, "Coordinates\nend coordinates\nElements\n");
            previous = e->ElemType;
        }
        Out(f, "%d", e->Id);
        for (int32_t i = 0; i < e->TotalVertex; ++i) Out(f, " %d", e->Nodes[i]->Id);
        // The group goes in the last column, where GiD expects the material number of the element.
        Out(f, " %d\n", e->Group);
    }
    Out(f, "end elements\n");
}

const MeshHeader Lin2 = {"Lin2", "Line", 2};
const MeshHeader Tri3 = {"Tri3", "Triangle", 3};
const MeshHeader Qua4 = {"Qua4", "Quadrilateral", 4};

// The fracture-seepage element of a node count other than 2, 3 or 4.
const char* const Frac_Type_Text[2] = {
    "Fracture seepage element type error! The element type can only be a 2-D segment, or a 3-D triangle "
    "or quadrilateral!",
    "裂隙渗流单元类型错误! 单元类型只能为二维线段，三维三角形及四边形!"};

void Coordinates_Header(std::FILE* f) {
    Out(f, "Coordinates\n");
    Out(f, "# node number coordinate_x coordinate_y coordinate_z\n");
}

void Coord_Line(std::FILE* f, int32_t id, const double* c) {
    Out(f, "%d %.14g %.14g %.14g\n", id, c[0], c[1], c[2]);
}

// Bars that are part of the model: the first BarCount of the bar list.
std::size_t Bar_Count() {
    // A negative BarCount is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned number. The list size caps the rest: BarCount 5 with 3 bars in the list gives
    // 3.
    return std::min<std::size_t>(BarList.size(), static_cast<std::size_t>(std::max(BarCount, 0)));
}

// Numbers of the shared numbering: the block counts N and E, the particles P, and the
// recorded rigid-face vertex and bar-node counts.
struct Numbering {
    // The values are taken when a Numbering is constructed. N, E and P are the counts at that
    // moment, while R and B are those stored by the last mesh write.
    int32_t N = Total_Node_Num;
    int32_t E = Total_Block_Num;
    int32_t P = static_cast<int32_t>(Balls.size());
    int32_t R = GiD_Post_Writer.RigidFaceVertexCount;
    int32_t B = GiD_Post_Writer.BarNodeCount;
};

// The type of the first ball decides between spheres and circles for the whole set. With N = 100
// and E = 60, ball 0 becomes node 101 and element 61.
void Particle_Mesh(std::FILE* f, const Numbering& k) {
    if (Balls.empty()) return;
    Header(f, Balls.front().Type == 2 ? MeshHeader{"Sph1", "Sphere", 1} : MeshHeader{"Cir1", "Circle", 1});
    Coordinates_Header(f);
    for (std::size_t i = 0; i < Balls.size(); ++i)
        Coord_Line(f, k.N + static_cast<int32_t>(i) + 1, Balls[i].Centroid);
    Out(f, "end coordinates\n");
    Out(f, "Elements\n");
    // GiD takes the radius of a sphere or circle from the element line, between the node and the
    // material.
    for (std::size_t i = 0; i < Balls.size(); ++i)
        Out(f, " %d %d %.14g %d \n", k.E + static_cast<int32_t>(i) + 1, k.N + static_cast<int32_t>(i) + 1,
            Balls[i].Rad, Balls[i].Group);
    Out(f, "end elements\n");
}

// A face whose Type is not 2 is written as a line whatever its vertex count. For Type 2, any count
// other than 3 is headed as a quadrilateral.
MeshHeader Rigid_Face_Header(const RigidFace& face) {
    if (face.Type != 2) return Lin2;
    return face.Vertices.size() == 3 ? Tri3 : Qua4;
}

// Returns the number of vertices written.
int32_t Rigid_Face_Mesh(std::FILE* f, const Numbering& k) {
    const std::vector<RigidFace>& faces = Rigid_Face_Set.Faces;
    if (faces.empty()) return 0;
    MeshHeader previous = Rigid_Face_Header(faces.front());
    Header(f, previous);
    Coordinates_Header(f);
    int32_t number = k.N + k.P;
    // Faces do not share vertices here: a corner common to two faces is written twice under two
    // numbers. With N + P = 100, two triangles take nodes 101 to 106.
    for (const RigidFace& face : faces)
        for (const Vec3& v : face.Vertices) Coord_Line(f, ++number, v.data());
    Out(f, "end coordinates\n");
    Out(f, "Elements\n");
    // The count restarts at the same base and the faces are walked in the same order as for the
    // coordinates, so the connectivity needs no stored numbers. A change to one of the two loops
    // has to be made in the other as well.
    int32_t vertex = k.N + k.P;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const MeshHeader h = Rigid_Face_Header(faces[i]);
        // This compares pointers, not text. It works because the headers are copies of Lin2, Tri3
        // and Qua4, so faces of one kind carry the same name pointer.
        if (h.name != previous.name) {
            Out(f, "end elements\n");
            Header(f, h);
            Out(f, "Coordinates\nend coordinates\nElements\n");
            previous = h;
        }
        Out(f, "%d", k.E + k.P + static_cast<int32_t>(i) + 1);
        for (std::size_t v = 0; v < faces[i].Vertices.size(); ++v) Out(f, " %d", ++vertex);
        Out(f, " %d\n", faces[i].Group);
    }
    Out(f, "end elements\n");
    // The last number less the base is the vertex count, which the caller passes on as R to shift
    // the bar and fracture-seepage nodes.
    return number - k.N - k.P;
}

// Returns the number of bar nodes written; F is the number of rigid faces written.
int32_t Bar_Mesh(std::FILE* f, const Numbering& k, int32_t R, int32_t F) {
    // Bars share the limit of Bar_Count with Result_Block and with the segment count in
    // WriteGiDPostMesh; a different limit in one of them would shift the numbers that follow.
    const std::size_t bars = Bar_Count();
    if (bars == 0) return 0;
    Header(f, Lin2);
    Coordinates_Header(f);
    int32_t number = k.N + k.P + R;
    for (std::size_t b = 0; b < bars; ++b)
        for (const BarNode& n : BarList[b].Nodes) Coord_Line(f, ++number, n.Coord);
    Out(f, "end coordinates\n");
    Out(f, "Elements\n");
    int32_t segment = k.E + k.P + F;
    int32_t firstNode = k.N + k.P + R + 1;
    for (std::size_t b = 0; b < bars; ++b) {
        const BarElement& bar = BarList[b];
        // A bar of n nodes can join at most n - 1 pairs, so a larger TotalSeg is cut down. A bar
        // without nodes gives -1 and the loop does not run.
        const int32_t segments = std::min<int32_t>(bar.TotalSeg, static_cast<int32_t>(bar.Nodes.size()) - 1);
        for (int32_t j = 0; j < segments; ++j)
            Out(f, " %d %d %d %d \n", ++segment, firstNode + j, firstNode + j + 1,
                static_cast<int32_t>(b) + 1);
        // The step is the full node count, even if fewer segments were written, because all nodes
        // of the bar received coordinates. With the base at 200 and bars of 3 and 2 nodes, the
        // segments are 201-202, 202-203 and 204-205.
        firstNode += static_cast<int32_t>(bar.Nodes.size());
    }
    Out(f, "end elements\n");
    return number - k.N - k.P - R;
}

// The kind follows from the number of nodes. Any count but 2, 3 or 4 raises the message box and
// returns the line header, so the write goes on.
MeshHeader Frac_Header(const FracSeepageElem& e) {
    switch (e.NodeID.size()) {
        case 2:
            return Lin2;
        case 3:
            return Tri3;
        case 4:
            return Qua4;
        default:
            Kernel_MessageBox(Frac_Type_Text[Kernel_Language() == 1 ? 1 : 0]);
            return Lin2;
    }
}

// S is the number of bar segments written.
void Frac_Seepage_Mesh(std::FILE* f, const Numbering& k, int32_t R, int32_t B, int32_t F, int32_t S) {
    const FracSeepageModel& m = Frac_Model();
    if (m.Elems.empty()) return;
    // NodeID counts from 0 within the fracture-seepage model, hence the + 1 below: with nodeBase
    // 300, id 0 is mesh node 301.
    const int32_t nodeBase = k.N + k.P + R + B;
    MeshHeader previous = Frac_Header(m.Elems.front());
    Header(f, previous);
    Coordinates_Header(f);
    for (std::size_t i = 0; i < m.Nodes.size(); ++i)
        Coord_Line(f, nodeBase + static_cast<int32_t>(i) + 1, m.Nodes[i].Coord);
    Out(f, "end coordinates\n");
    Out(f, "Elements\n");
    for (std::size_t i = 0; i < m.Elems.size(); ++i) {
        const FracSeepageElem& e = m.Elems[i];
        // The first element reuses the header found above; a second call of Frac_Header would show
        // its message box twice for an element of a wrong node count.
        const MeshHeader h = i == 0 ? previous : Frac_Header(e);
        if (h.name != previous.name) {
            Out(f, "end elements\n");
            Header(f, h);
            Out(f, "Coordinates\nend coordinates\nElements\n");
            previous = h;
        }
        Out(f, "%d", k.E + k.P + F + S + static_cast<int32_t>(i) + 1);
        for (int32_t id : e.NodeID) Out(f, " %d", nodeBase + id + 1);
        Out(f, " %d\n", e.Group);
    }
    Out(f, "end elements\n");
}

// Q is the number of fracture-seepage elements written.
void Link_Mesh(std::FILE* f, const Numbering& k, int32_t F, int32_t S, int32_t Q) {
    // Links bring no nodes of their own, so no coordinates are written. Node1 and Node2 count from
    // 0 and, raised by 1, are used directly as mesh node numbers without a family offset.
    const std::vector<LinkElement>& links = Link_Model.Links;
    if (links.empty()) return;
    Header(f, Lin2);
    Out(f, "Elements\n");
    for (std::size_t i = 0; i < links.size(); ++i)
        Out(f, " %d %d %d %d \n", k.E + k.P + F + S + Q + static_cast<int32_t>(i) + 1,
            static_cast<int32_t>(links[i].Node1 + 1), static_cast<int32_t>(links[i].Node2 + 1),
            links[i].Group);
    Out(f, "end elements\n");
}

// Iter_Now becomes the step value by which GiD groups results; the cast matches it to %ld.
void Result_Header(std::FILE* f, const char* name, const char* kind) {
    Out(f, "\nResult \"%s\" \"Dyna\" %ld %s OnNodes \"location1\"\nValues\n", name,
        static_cast<long>(Iter_Now), kind);
}

void Scalar_Line(std::FILE* f, int32_t id, double v) {
    Out(f, "%d %.13f\n", id, v);
}

void Vector_Line(std::FILE* f, int32_t id, const double* v) {
    Out(f, "%d %.13f %.13f %.13f\n", id, v[0], v[1], v[2]);
}

// The six components are written in the order in which they are stored, so the source has to hold
// them in the order GiD reads.
void Matrix_Line(std::FILE* f, int32_t id, const double* v) {
    Out(f, "%d %.13f %.13f %.13f %.13f %.13f %.13f\n", id, v[0], v[1], v[2], v[3], v[4], v[5]);
}

// The sources of one result block, each given by a line writer or left out (null). The sources
// are written in the order block nodes, particles, rigid-face vertices, bar nodes,
// fracture-seepage nodes, links.
struct Sources {
    // Result_Block works out the number for particles, vertices, bar nodes and fracture-seepage
    // nodes and passes it as the last argument. The block and link writers get none and take it
    // from the object itself.
    std::function<void(const BlockNode&)> block;
    std::function<void(const Ball&, int32_t)> particle;
    std::function<void(const Vec3& disp, const Vec3& vel, int32_t)> vertex;
    std::function<void(const BarElement&, int32_t node, int32_t)> barNode;
    std::function<void(const FracSeepageNode&, std::size_t index, int32_t)> fracNode;
    std::function<void(const LinkElement&)> link;
};

// The numbers match the mesh file as long as the model still has the node, particle, face and bar
// layout of the last mesh write, since R and B come from that write.
void Result_Block(std::FILE* f, const char* name, const char* kind, const Sources& s) {
    Result_Header(f, name, kind);
    const Numbering k;
    // Block_Mesh writes no nodes when there are no elements, so values for them would refer to
    // numbers absent from the mesh.
    if (s.block && Total_Block_Num > 0)
        for (const BlockNode* n = Node_List.first; n; n = n->Next) s.block(*n);
    if (s.particle)
        for (std::size_t i = 0; i < Balls.size(); ++i)
            s.particle(Balls[i], k.N + static_cast<int32_t>(i) + 1);
    // A vertex beyond the end of the displacement or velocity list gets zeros instead of being
    // skipped, which keeps the running number in step with Rigid_Face_Mesh.
    if (s.vertex) {
        int32_t number = k.N + k.P;
        for (const RigidFace& face : Rigid_Face_Set.Faces)
            for (std::size_t v = 0; v < face.Vertices.size(); ++v)
                s.vertex(v < face.VertexDisplacement.size() ? face.VertexDisplacement[v] : Vec3{},
                         v < face.VertexVelocity.size() ? face.VertexVelocity[v] : Vec3{}, ++number);
    }
    if (s.barNode) {
        int32_t number = k.N + k.P + k.R;
        for (std::size_t b = 0; b < Bar_Count(); ++b)
            for (std::size_t j = 0; j < BarList[b].Nodes.size(); ++j)
                s.barNode(BarList[b], static_cast<int32_t>(j), ++number);
    }
    // The mesh contains the fracture-seepage nodes as soon as there are elements, but their values
    // also need Config_FracSeepage to be 1.
    const FracSeepageModel& m = Frac_Model();
    if (s.fracNode && !m.Elems.empty() && m.Config_FracSeepage == 1)
        for (std::size_t i = 0; i < m.Nodes.size(); ++i)
            s.fracNode(m.Nodes[i], i, k.N + k.P + k.R + k.B + static_cast<int32_t>(i) + 1);
    if (s.link)
        for (const LinkElement& l : Link_Model.Links) s.link(l);
    // The block is closed even if no source wrote a line. Temperature with Config_Heat off is such
    // an empty block, and the number of blocks per step stays the same.
    Out(f, "End Values\n");
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// End rule of bar node j: the first node takes segment 0, the last segment m - 2, every other
// node the mean of segments j - 1 and j; the value is picked from a segment by get.
template <class Get>
void Bar_End_Value(const BarElement& bar, int32_t j, Get get, double out[3]) {
    // For 4 nodes and 3 segments, node 0 takes segment 0, node 1 the mean of 0 and 1, node 2 the
    // mean of 1 and 2, and node 3 segment 2. The min calls below hold the indices inside the list
    // when there are fewer segments than node gaps: with 2 segments, nodes 2 and 3 both take
    // segment 1.
    const int32_t segments = std::min<int32_t>(bar.TotalSeg, static_cast<int32_t>(bar.Segments.size()));
    for (int c = 0; c < 3; ++c) out[c] = 0.0;
    // A bar without segments returns here with zeros in out, before any segment is indexed.
    if (segments <= 0) return;
    const int32_t last = static_cast<int32_t>(bar.Nodes.size()) - 1;
    const int32_t a = j == 0 ? 0 : std::min(j - 1, segments - 1);
    const int32_t b = (j == 0 || j >= last) ? a : std::min(j, segments - 1);
    const double* va = get(bar.Segments[static_cast<std::size_t>(a)]);
    const double* vb = get(bar.Segments[static_cast<std::size_t>(b)]);
    for (int c = 0; c < 3; ++c) out[c] = a == b ? va[c] : 0.5 * (va[c] + vb[c]);
}

// Mean aperture of each fracture-seepage node over the elements holding it; 0 for a node
// of no element.
std::vector<double> Frac_Node_Apertures() {
    const FracSeepageModel& m = Frac_Model();
    std::vector<double> sum(m.Nodes.size(), 0.0);
    std::vector<int> count(m.Nodes.size(), 0);
    // The mean is not weighted by element size: a node shared by elements of CWidth 0.1 and 0.3
    // gets 0.2. Ids outside the node list are passed over.
    for (const FracSeepageElem& e : m.Elems)
        for (int32_t id : e.NodeID)
            if (id >= 0 && static_cast<std::size_t>(id) < sum.size()) {
                sum[static_cast<std::size_t>(id)] += e.CWidth;
                ++count[static_cast<std::size_t>(id)];
            }
    for (std::size_t i = 0; i < sum.size(); ++i)
        if (count[i] > 0) sum[i] /= count[i];
    return sum;
}

// This also clears RunStarted, so the next append writes a new mesh and header before its results.
void Reset_Writer() {
    GiD_Post_Writer = GiDPostWriter{};
}

}  // namespace

// The two lambdas drop the int status of the functions they call, so a caller of these hooks does
// not learn of a failed write.
KELMOR_MODULE(gid_post) {
    modules.AddLoadReset("gid_post", &Reset_Writer);
    modules.SetHook<kelmor::Hook::ExportGiDPostMesh>([] { ExportGiDPostMesh(); });
    modules.SetHook<kelmor::Hook::CreateGiDPostResultFile>([] { CreateGiDPostResultFile(); });
    modules.SetHook<kelmor::Hook::AppendGiDPostResults>(&AppendGiDPostResults);
    modules.SetHook<kelmor::Hook::WriteGiDPostMesh>(&WriteGiDPostMesh);
}

extern "C" {

// The return values chain the numbering. With N = 100, P = 10, two triangular rigid faces (R = 6)
// and one bar of 3 nodes (B = 3), the first fracture-seepage node is 100 + 10 + 6 + 3 + 1 = 120.
int WriteGiDPostMesh(const char* path) {
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "#mesh of a table\n");
    Out(f, "# color 127 127 0\n");
    Block_Mesh(f);
    // At this point k.R and k.B still hold the counts of the previous mesh write, which is why the
    // fresh R and B are passed as arguments.
    Numbering k;
    Particle_Mesh(f, k);
    const int32_t R = Rigid_Face_Mesh(f, k);
    const int32_t F = static_cast<int32_t>(Rigid_Face_Set.Faces.size());
    const int32_t B = Bar_Mesh(f, k, R, F);
    int32_t S = 0;
    // This repeats the segment rule of Bar_Mesh, with a floor of 0 for bars without nodes, so that
    // fracture-seepage and link elements continue right after the last segment.
    for (std::size_t b = 0; b < Bar_Count(); ++b)
        S += std::max<int32_t>(
            0, std::min<int32_t>(BarList[b].TotalSeg, static_cast<int32_t>(BarList[b].Nodes.size()) - 1));
    Frac_Seepage_Mesh(f, k, R, B, F, S);
    Link_Mesh(f, k, F, S, static_cast<int32_t>(Frac_Model().Elems.size()));
    // The counts are stored whatever the path, so a mesh written elsewhere also sets the numbering
    // of later results. When the file cannot be opened, the old counts stay.
    GiD_Post_Writer.RigidFaceVertexCount = R;
    GiD_Post_Writer.BarNodeCount = B;
    return out.Close();
}

int ExportGiDPostMesh() {
    return WriteGiDPostMesh(Result_File_Path(Mesh_Name).c_str());
}

// Mode "w" empties an existing results file. RunStarted keeps later appends of the same run from
// coming through here and losing the steps already written.
int CreateGiDPostResultFile() {
    GiD_Post_Writer.RunStarted = true;
    OutputFile out(Result_File_Path(Result_Name), "w");
    if (!out) return -1;
    Out(out.get(), "GiD Post Results File 1.0\n");
    return out.Close();
}

// The flag is cleared before GiD_Out is tested, so a run that starts with output off still gets
// its mesh and header at the first append.
void GiDPost_Begin_Run() {
    GiD_Post_Writer.RunStarted = false;
    if (!GiD_Out) return;
    ExportGiDPostMesh();
    CreateGiDPostResultFile();
}

void AppendGiDPostResults() {
    // GiD_Out switched on after the run's first solve: the mesh and the header come first.
    if (!GiD_Post_Writer.RunStarted) {
        // The mesh goes first because it stores the counts on which the numbers in the result
        // blocks are based.
        ExportGiDPostMesh();
        CreateGiDPostResultFile();
    }
    // Append mode keeps the earlier steps of the run in the file.
    OutputFile out(Result_File_Path(Result_Name), "a");
    if (!out) return;
    std::FILE* f = out.get();
    using Seg = const BarSegment&;
    auto vec = [f](int32_t id, const double* v) { Vector_Line(f, id, v); };
    auto scalar = [f](int32_t id, double v) { Scalar_Line(f, id, v); };
    // A link has one value, which is written for both of its end nodes; a node held by two links
    // therefore gets two lines.
    auto linkScalar = [f](const LinkElement& l, double v) {
        Scalar_Line(f, static_cast<int32_t>(l.Node1 + 1), v);
        Scalar_Line(f, static_cast<int32_t>(l.Node2 + 1), v);
    };
    const bool pore = Config_PoreSeepage == 1;
    // One Sources object serves all results. Assigning {} between them empties the writers, so a
    // family set for one result does not carry over into the next. The lambdas capture locals by
    // reference and are run inside Result_Block, while those locals still exist.
    Sources s;
    s.block = [&](const BlockNode& n) { vec(n.Id, n.Displace()); };
    s.particle = [&](const Ball& p, int32_t id) { vec(id, p.Displace); };
    s.vertex = [&](const Vec3& d, const Vec3&, int32_t id) { vec(id, d.data()); };
    s.barNode = [&](const BarElement& b, int32_t j, int32_t id) { vec(id, b.Nodes[j].Displace); };
    Result_Block(f, "Disp", "Vector", s);
    s = {};
    s.block = [&](const BlockNode& n) { vec(n.Id, n.Velocity()); };
    s.particle = [&](const Ball& p, int32_t id) { vec(id, p.Velocity); };
    s.vertex = [&](const Vec3&, const Vec3& v, int32_t id) { vec(id, v.data()); };
    s.barNode = [&](const BarElement& b, int32_t j, int32_t id) { vec(id, b.Nodes[j].Velocity); };
    Result_Block(f, "Vel", "Vector", s);
    // Rigid-face vertices have no writer for acceleration, so they are left out of this block.
    s = {};
    s.block = [&](const BlockNode& n) { vec(n.Id, n.Acceleration()); };
    s.particle = [&](const Ball& p, int32_t id) { vec(id, p.Acceleration); };
    s.barNode = [&](const BarElement& b, int32_t j, int32_t id) { vec(id, b.Nodes[j].Acceleration); };
    Result_Block(f, "Acc", "Vector", s);
    s = {};
    s.block = [&](const BlockNode& n) { Matrix_Line(f, n.Id, Node_Averages(&n).Stress); };
    // This has to come before Result_Block, since the writers run there and read Cold().Stress at
    // that time.
    Settle_Particle_Stress();
    s.particle = [&](const Ball& p, int32_t id) { Matrix_Line(f, id, p.Cold().Stress); };
    Result_Block(f, "Stress", "Matrix", s);
    s = {};
    s.block = [&](const BlockNode& n) { Matrix_Line(f, n.Id, Node_Averages(&n).Strain); };
    Result_Block(f, "Strain", "Matrix", s);
    s = {};
    s.particle = [&](const Ball& p, int32_t id) { vec(id, p.RotaDisp); };
    s.barNode = [&](const BarElement& b, int32_t j, int32_t id) { vec(id, b.Nodes[j].RotaDisp); };
    Result_Block(f, "RotaDis", "Vector", s);
    s = {};
    s.particle = [&](const Ball& p, int32_t id) { vec(id, p.RotaVel); };
    s.barNode = [&](const BarElement& b, int32_t j, int32_t id) { vec(id, b.Nodes[j].RotaVel); };
    Result_Block(f, "RotaVel", "Vector", s);
    s = {};
    s.block = [&](const BlockNode& n) {
        scalar(n.Id, Plastic_Bulk_Measure(Node_Averages(&n).PlasticStrain));
    };
    Result_Block(f, "Bulk_Plastic_Strain", "Scalar", s);
    // No reset is needed here: the block writer was the only one set, and it is replaced.
    s.block = [&](const BlockNode& n) {
        scalar(n.Id, Plastic_Shear_Measure(Node_Averages(&n).PlasticStrain));
    };
    Result_Block(f, "Shear_Plastic_Strain", "Scalar", s);
    s = {};
    s.particle = [&](const Ball& p, int32_t id) { scalar(id, p.FailType); };
    s.barNode = [&](const BarElement& b, int32_t j, int32_t id) { scalar(id, b.Nodes[j].GroutFailType); };
    s.link = [&](const LinkElement& l) { linkScalar(l, l.FailType); };
    Result_Block(f, "FailureType", "Scalar", s);
    s = {};
    // With heat off no writer is set and the block stays empty; with heat on, a node without
    // HeatData is written as 0.
    if (Config_Heat == 1)
        s.block = [&](const BlockNode& n) { scalar(n.Id, n.HeatData ? n.HeatData->Temp : 0.0); };
    Result_Block(f, "Temperature", "Scalar", s);
    s = {};
    // Unlike FVel and FSat below, the pore pressure of block nodes is written whether or not
    // Config_PoreSeepage is on.
    s.block = [&](const BlockNode& n) { scalar(n.Id, n.PoreP()); };
    s.fracNode = [&](const FracSeepageNode& n, std::size_t, int32_t id) { scalar(id, n.FracP); };
    Result_Block(f, "FPressure", "Scalar", s);
    s = {};
    if (pore)
        s.block = [&](const BlockNode& n) {
            const double v[3] = {n.PoreData ? n.PoreData->FXVel : 0.0, n.PoreData ? n.PoreData->FYVel : 0.0,
                                 n.PoreData ? n.PoreData->FZVel : 0.0};
            vec(n.Id, v);
        };
    s.fracNode = [&](const FracSeepageNode& n, std::size_t, int32_t id) { vec(id, n.FVelocity); };
    Result_Block(f, "FVel", "Vector", s);
    s = {};
    if (pore)
        s.block = [&](const BlockNode& n) { scalar(n.Id, Clamp01(n.PoreData ? n.PoreData->Sat : 0.0)); };
    s.fracNode = [&](const FracSeepageNode& n, std::size_t, int32_t id) { scalar(id, Clamp01(n.Sat)); };
    Result_Block(f, "FSat", "Scalar", s);
    s = {};
    // The apertures are worked out once, ahead of the block, and looked up by the node's index in
    // the model, which is why fracNode receives that index besides the mesh number.
    const std::vector<double> apertures = Frac_Node_Apertures();
    s.fracNode = [&](const FracSeepageNode&, std::size_t i, int32_t id) { scalar(id, apertures[i]); };
    Result_Block(f, "FracWidth", "Scalar", s);
    s = {};
    // Segment forces are turned into node values by Bar_End_Value. Seg is a reference type, so the
    // getter returns a pointer into the bar's own segment, not into a copy that ends with the
    // call.
    s.barNode = [&](const BarElement& b, int32_t j, int32_t id) {
        double v[3];
        Bar_End_Value(
            b, j, [](Seg g) { return g.SegForce; }, v);
        vec(id, v);
    };
    // Both ends get the same force vector, without a change of sign.
    s.link = [&](const LinkElement& l) {
        vec(static_cast<int32_t>(l.Node1 + 1), l.LinkForce);
        vec(static_cast<int32_t>(l.Node2 + 1), l.LinkForce);
    };
    Result_Block(f, "Force", "Vector", s);
    s = {};
    s.barNode = [&](const BarElement& b, int32_t j, int32_t id) {
        double v[3];
        Bar_End_Value(
            b, j, [](Seg g) { return g.GlobalMoment; }, v);
        vec(id, v);
    };
    Result_Block(f, "Moment", "Vector", s);
    s = {};
    s.block = [&](const BlockNode& n) { Matrix_Line(f, n.Id, Node_Averages(&n).UserDefNodeValue); };
    s.fracNode = [&](const FracSeepageNode& n, std::size_t, int32_t id) {
        Matrix_Line(f, id, n.UserDefNodeValue);
    };
    Result_Block(f, "UserResult", "Matrix", s);
    out.Close();
}

}  // extern "C"
