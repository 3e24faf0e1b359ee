/*
 * Brings particles in from a particle file or a GiD mesh, makes them from blocks, and writes them
 * out again as a particle file or as a triangle mesh. An import parses the whole file into records
 * and checks them before Replace_Store touches Balls, so a refused file leaves the store as it
 * was. Creation from blocks appends to Balls instead, and sets Model to 0 on the elements it used.
 * Both ways end by renewing the contacts, since these depend on which particles exist. The exports
 * and the mesh writer only read the store.
 */
#include "kernel/particles/particle_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/output_files.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_dyna_conditions.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pcmm_elements.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/particles/pp_laws.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "runtime/model/particle_file.h"

namespace {

// An absolute path is taken as it is, a relative one is put under Work_Path: with Work_Path
// "/run", "a.dat" becomes "/run/a.dat". With no Work_Path it stays relative to the process's
// current directory.
std::string Kernel_Path(const char* path) {
    const std::filesystem::path p(path);
    if (p.is_absolute() || Work_Path.empty()) return p.string();
    return Work_Path + "/" + p.string();
}

constexpr char Open_Failure[] = "the file cannot be opened";

// A file that cannot be opened gets the reader's own text; a cut or corrupted one its reason.
void Refuse_File(const std::string& path, const std::string& reason) {
    // The texts are compared by content, so a reader gets the short message only if its reason has
    // exactly this wording.
    if (reason == Open_Failure)
        Kernel_MessageBox(tovrix::FormatC("Couldn't open file \"%s\", please check!\n", path.c_str()));
    else
        Kernel_MessageBox(
            tovrix::FormatC("Error! The particle file \"%s\" is refused: %s; no particle was changed.",
                            path.c_str(), reason.c_str()));
}

// A particle file as particle records.
bool Ball_Import_From_Particle_File(const std::string& path, std::vector<tovrix::ParticleFileRecord>& out,
                                    std::string& reason) {
    return tovrix::ReadParticleFile(path, out, reason);
}

// A GiD mesh of sphere (9) or circle (10) elements as particle records.
bool Ball_Import_From_GiD(const std::string& path, std::vector<tovrix::ParticleFileRecord>& out,
                          std::string& reason) {
    std::string text;
    if (!tovrix::ReadInputFile(path, tovrix::kMeshFileBound, text)) {
        reason = Open_Failure;
        return false;
    }
    // A byte order mark in front of the first number would otherwise be in the way of the first
    // scan.
    tovrix::DropUtf8Mark(text);
    std::size_t pos = 0;
    int32_t head[5];
    for (int32_t& h : head)
        if (!tovrix::ScanInt32(text, pos, h)) {
            reason = "the header cannot be read";
            return false;
        }
    // Of the five header integers only the second and the fourth are used; the others are read to
    // move pos past them.
    const int32_t type = head[1], n = head[3];
    // Checked before the vector is sized, so a corrupt count cannot ask for a huge allocation. A
    // particle takes at least 21 numbers over the two sections, about 42 characters with one
    // separator each, so 40 bytes is a lower bound: a count of 1000 needs 40000 bytes still
    // unread. The 64-bit product cannot overflow.
    if (n < 0 || static_cast<uint64_t>(n) * 40 > text.size() - pos) {
        reason = tovrix::FormatC("the file cannot hold %d particles", n);
        return false;
    }
    // Elements of another type give no particle (neither disc nor sphere), nor does an empty mesh.
    if (type != 9 && type != 10) {
        Kernel_MessageBox(
            tovrix::FormatC("Error. When importing particles from GiD, only type 9(3d) and 10(2d) are "
                            "allowed. Now the type is %d.",
                            type));
        reason = tovrix::FormatC(
            Kernel_Tr("its elements of type %d give no particle", "其%d型单元不构成颗粒"), type);
        return false;
    }
    if (n == 0) {
        reason = Kernel_Tr("it holds no particle", "其中没有颗粒");
        return false;
    }
    std::vector<tovrix::ParticleFileRecord> read(static_cast<std::size_t>(n));
    // Reads count integers and keeps the one at index, counted from 0; a null keep only skips
    // them. pos is captured by reference, so each call goes on where the last one stopped.
    auto ints = [&](int count, int32_t* keep, int index) {
        for (int k = 0; k < count; ++k) {
            int32_t v;
            if (!tovrix::ScanInt32(text, pos, v)) return false;
            if (k == index && keep) *keep = v;
        }
        return true;
    };
    // Stores the numbers in order, or skips them when out3 is null.
    auto reals = [&](int count, double* out3) {
        for (int k = 0; k < count; ++k) {
            double v;
            if (!tovrix::ScanDouble(text, pos, v)) return false;
            if (out3) out3[k] = v;
        }
        return true;
    };
    // The first section gives the centres: eight integers that are skipped, then three
    // coordinates. The second section is matched to it by position alone, so both loops must walk
    // read in the same order.
    for (tovrix::ParticleFileRecord& r : read)
        if (!ints(8, nullptr, -1) || !reals(3, r.Centre)) {
            reason = "a particle centre cannot be read";
            return false;
        }
    // One integer stands between the two sections; left unread, it would shift each field after it
    // by one.
    if (!ints(1, nullptr, -1)) {
        reason = "the file is cut after the centres";
        return false;
    }
    // A row here is eight integers with the group at index 6, one more integer, the radius and,
    // for circles, three further reals. Those three must be consumed too, or the next row would
    // start in the middle of this one.
    for (tovrix::ParticleFileRecord& r : read) {
        if (!ints(8, &r.Group, 6) || !ints(1, nullptr, -1) || !reals(1, &r.Rad) ||
            (type == 10 && !reals(3, nullptr))) {
            reason = "a particle radius cannot be read";
            return false;
        }
        // Mesh type 10 becomes a disc (1) and mesh type 9 a sphere (2).
        r.Type = type == 10 ? 1 : type == 9 ? 2 : 0;
        r.Model = 1;
        if (r.Group < 1) r.Group = 1;
    }
    // The caller's vector is touched only once everything was read.
    out.swap(read);
    return true;
}

// The store replaced by the records, then the contacts and the summary.
void Replace_Store(const std::vector<tovrix::ParticleFileRecord>& records) {
    // The new store is built aside and swapped in whole; the old particles are destroyed with this
    // local when the function returns.
    std::vector<Ball> store;
    store.reserve(records.size());
    double smallest = INFINITY;
    for (const tovrix::ParticleFileRecord& r : records) {
        Ball b = Ball_Make(r.Centre, r.Rad, r.Type, r.Group);
        // Sets z from the record on both the present and the initial centre, so the result does
        // not depend on what Ball_Make does with it for a disc.
        b.Centroid[2] = b.Cold().Centroid0[2] = r.Centre[2];
        b.Model = r.Model;
        store.push_back(std::move(b));
        // The maximum only grows here: importing smaller particles than before does not lower it.
        if (2.0 * r.Rad > Max_Particle_Diameter) Max_Particle_Diameter = 2.0 * r.Rad;
        if (r.Rad < smallest) smallest = r.Rad;
    }
    Balls.swap(store);
    // What refers to the old particles has to go with them. A dynamic condition keeps plain
    // indices, which would now pick out unrelated particles of the new store.
    ++Particle_Store_Epoch;
    Drop_Pending_Particle_Stress();
    Ball_Drop_Dyna_Conditions();
    // With no records smallest is still INFINITY, which must not reach the tolerance.
    if (!records.empty()) Ball_Limit_Tolerance_By_Radius(smallest);
    if (Total_Block_Num > 0) ResetElemCellKernel();
    Ball_Creation_Epilogue(true);
}

// Only these five values go into a file. Velocities, fixities and material values are not carried,
// so an export followed by an import does not bring them back.
tovrix::ParticleFileRecord Record_Of(const Ball& b) {
    tovrix::ParticleFileRecord r;
    r.Type = b.Type;
    r.Group = b.Group;
    r.Model = b.Model;
    r.Rad = b.Rad;
    for (int a = 0; a < 3; ++a) r.Centre[a] = b.Centroid[a];
    return r;
}

// select is a predicate on a particle. If it accepts none, the file is still written, from an
// empty list.
template <class Select>
void Export(const char* path, Select select) {
    std::vector<tovrix::ParticleFileRecord> records;
    for (const Ball& b : Balls)
        if (select(b)) records.push_back(Record_Of(b));
    const std::string file = Kernel_Path(path);
    std::string reason;
    if (!tovrix::WriteParticleFile(file, records, reason)) {
        Kernel_MessageBox(tovrix::FormatC("Error! The particle file \"%s\" cannot be written: %s",
                                          file.c_str(), reason.c_str()));
        return;
    }
    Set_String_To_Host(
        tovrix::FormatC(Kernel_Tr("The Sabulo particle file of the given range is written; its name is %s",
                                  "输出指定范围内的Sabulo格式颗粒文件完毕，文件名为%s"),
                        path));
}

// The values a particle takes from its element.
Ball From_Element(const BlockElement* e, const double centre[3], double r) {
    // A flat element gives a disc (1), a solid one a sphere (2). The caller chooses centre and
    // radius, everything else comes from the element; the velocity fixity is left to the caller.
    Ball b = Ball_Make(centre, r, e->Is2D() ? 1 : 2, e->Group);
    b.Centroid[2] = b.Cold().Centroid0[2] = centre[2];
    b.Young = e->Young;
    b.Poisson = e->Poisson;
    b.Cold().Density = e->Density;
    b.Cohesion = e->Cohesion;
    b.Tension = e->Tension;
    // The element holds the angle in degrees, the particle its tangent: 30 becomes about 0.577.
    // The fields share a name but not a unit.
    b.FrictionAngle = std::tan(e->FrictionAngle * Pi / 180.0);
    // The damping is that of the element's first node, or 0 when there is none.
    b.LocalDamp = e->TotalVertex > 0 && e->Nodes[0] ? e->Nodes[0]->LocalDamp() : 0.0;
    b.ViscDamp = 0.0;
    // A disc is weighed per unit thickness, a sphere by its volume: r = 0.5 and density 2000 give
    // about 1570.8 and 1047.2. Gravity below uses this mass, so it has to come first.
    b.Mass = b.Type == 1 ? Pi * r * r * b.Cold().Density : 4.0 / 3.0 * Pi * r * r * r * b.Cold().Density;
    b.Kn = 4.0 / 3.0 * std::sqrt(r) * b.Young;
    // With a Poisson ratio of 0.25 this is Kn / 2.5, or 0.4 Kn.
    b.Kt = b.Kn / (2.0 * (1.0 + b.Poisson));
    Renew_PP_Law_Values();
    // Takes the larger of Kn and 2.5 Kt when rolling is on, otherwise Kn. The second one wins for
    // a Poisson ratio below 0.25: at 0, Kt is 0.5 Kn and VMass becomes 1.25 Kn.
    b.VMass = If_Particle_Cal_Rolling == 1 && 2.5 * b.Kt > b.Kn ? 2.5 * b.Kt : b.Kn;
    for (int a = 0; a < 3; ++a) b.Gravity[a] = Gravity[a] * b.Mass;
    b.In_I = Pi / 4.0 * r * r * r * r;
    // The moment of inertia divided by the mass: r² / 2 for a disc, 2r² / 5 for a solid sphere.
    b.InertiaFactor = b.Type == 1 ? 0.5 * r * r : 0.4 * r * r;
    if (2.0 * r > Max_Particle_Diameter) Max_Particle_Diameter = 2.0 * r;
    return b;
}

// Both group bounds are inclusive. Elements with Model 0 are passed over, so a block already
// turned into particles is not taken a second time.
std::vector<BlockElement*> Selected_Elements(int32_t groupL, int32_t groupU) {
    std::vector<BlockElement*> list;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && e->Model != 0 && e->Group >= groupL && e->Group <= groupU) list.push_back(e);
    return list;
}

void Ball_Creat_From_Block_Centroid(const std::vector<BlockElement*>& elements) {
    for (BlockElement* e : elements) {
        const double size = std::fabs(e->Volume);
        // The radius of the circle or sphere with the element's own area or volume, so size is
        // preserved: an area of about 3.1416 gives r = 1, and so does a volume of about 4.1888.
        // The absolute value above keeps a negative Volume out of the square root.
        const double r = e->Is2D() ? std::sqrt(size / Pi) : std::cbrt(3.0 * size / (4.0 * Pi));
        Ball b = From_Element(e, e->Centroid, r);
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            if (const BlockNode* n = e->Nodes[i])
                for (int a = 0; a < 3; ++a) {
                    b.IfFixVel[a] = n->IfFixVel()[a];
                    b.FixedVel[a] = n->FixedVel()[a];
                }
        Balls.push_back(std::move(b));
        e->Model = 0;
    }
}

// Puts one particle on each node of the chosen elements. Its radius is the mean of half the edge
// lengths met at that node, so edges of length 2 and 4 give (1 + 2) / 2 = 1.5. Edges are walked
// face by face, so one shared by several faces counts once for each of them.
void Ball_Creat_From_Block_Node(const std::vector<BlockElement*>& elements) {
    struct Share {
        double sum = 0.0;
        int count = 0;
        const BlockElement* element = nullptr;
    };
    std::unordered_map<const BlockNode*, Share> shares;
    for (BlockElement* e : elements) {
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                const BlockNode* a = e->Nodes[face.Nodes[k]];
                // The modulo closes the loop: in a face of four nodes, k = 3 pairs the last node
                // with the first.
                const BlockNode* b = e->Nodes[face.Nodes[(k + 1) % face.NodeCount]];
                if (!a || !b) continue;
                const double half = 0.5 * Distance3(a->Coord(), b->Coord());
                for (const BlockNode* n : {a, b}) {
                    Share& s = shares[n];
                    s.sum += half;
                    s.count += 1;
                    // Overwritten at each visit, so a node shared by several elements takes its
                    // material and group from the last of them in the list.
                    s.element = e;
                }
            }
        }
        e->Model = 0;
    }
    // Walks the nodes, not the map, whose order is unspecified; the particles therefore come out
    // in the order of Node_Vector.
    for (const BlockNode* n : Node_Vector) {
        const auto it = shares.find(n);
        // Skips nodes that belong to no chosen element, and those whose edges all have zero
        // length, which would give a particle of radius 0.
        if (it == shares.end() || !(it->second.sum > 0.0)) continue;
        Ball b = From_Element(it->second.element, n->Coord(), it->second.sum / it->second.count);
        for (int a = 0; a < 3; ++a) {
            b.IfFixVel[a] = n->IfFixVel()[a];
            b.FixedVel[a] = n->FixedVel()[a];
        }
        Balls.push_back(std::move(b));
    }
}

}  // namespace

extern "C" {

int BallImportFromFile(const char* path, int32_t type) {
    if (type != 1 && type != 2) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("There are two particle import modes, 1-ZOZI and 2-GiD; now it is %d",
                                      "导入颗粒模式两种，1-ZOZI，2-GId，现在为%d"),
                            type));
        return -1;
    }
    const std::string file = Kernel_Path(path);
    std::vector<tovrix::ParticleFileRecord> records;
    std::string reason;
    bool read = type == 1 ? Ball_Import_From_Particle_File(file, records, reason)
                          : Ball_Import_From_GiD(file, records, reason);
    // A radius or centre that is no finite number would spread NaN through every contact.
    for (std::size_t i = 0; read && i < records.size(); ++i) {
        const tovrix::ParticleFileRecord& r = records[i];
        if (!std::isfinite(r.Rad) || !std::isfinite(r.Centre[0]) || !std::isfinite(r.Centre[1]) ||
            !std::isfinite(r.Centre[2])) {
            reason = tovrix::FormatC(Kernel_Tr("particle %d is not a number", "第%d个颗粒的数值不是有限数"),
                                     static_cast<int>(i + 1));
            // Clearing read also ends the loop, so the reason names the first bad particle,
            // numbered from 1.
            read = false;
        } else if (!(r.Rad > 0.0)) {
            // A particle of no size has no mass and no contact.
            reason = tovrix::FormatC(Kernel_Tr("the radius of particle %d is %g, not larger than 0",
                                               "第%d个颗粒的半径为%g，不大于0"),
                                     static_cast<int>(i + 1), r.Rad);
            read = false;
        }
    }
    if (!read) {
        // Set for a file that was refused; a wrong type number returns earlier and leaves it
        // alone.
        Stop_Cal = 1;
        Refuse_File(file, reason);
        return -1;
    }
    // The old particles are gone from here on, even if the grid check below makes the result -1.
    Replace_Store(records);
    // A grid that could not be built (too large or no memory: said so) mapped no particle.
    if ((Contact_Search_Method == 1 || Contact_Search_Method == 2) && !Balls.empty() &&
        ParticleCellGrid.Cells.empty())
        return -1;
    return 0;
}

int BallCreatFromBlockByGroup(int32_t itype, int32_t groupL, int32_t groupU) {
    if (itype != 1 && itype != 2) {
        Kernel_MessageBox(
            Kernel_Tr("The type of particles created from blocks can only be 1 or 2: 1 -- from the block "
                      "centres, 2 -- from the nodes!",
                      "从块体创建颗粒的类型号只能为1或者2，1 -- 从块体体心创建， 2 -- 从节点创建!"));
        return -1;
    }
    // Collected before any change, because both creation routines set Model to 0 on the elements
    // that this selection tests.
    const std::vector<BlockElement*> elements = Selected_Elements(groupL, groupU);
    if (elements.empty()) {  // nothing to turn into particles: the model stays as it is
        Message_Buffer += tovrix::FormatC(
            Kernel_Tr("Warning! No block in use lies in the groups %d to %d: no particle was made.\r\n",
                      "警告! 组号%d至%d内没有在用的块体: 未创建任何颗粒。\r\n"),
            groupL, groupU);
        Flush_Message_To_Host();
        return 0;
    }
    if (itype == 1)
        Ball_Creat_From_Block_Centroid(elements);
    else
        Ball_Creat_From_Block_Node(elements);
    if (!Balls.empty()) {
        // The file takes the whole store, with particles that existed before this call. A failed
        // write is only reported; the new particles stay.
        std::vector<tovrix::ParticleFileRecord> records;
        for (const Ball& b : Balls) records.push_back(Record_Of(b));
        std::string reason;
        const std::string file = Kernel_Path("ParticleFromBlock.dat");
        if (!tovrix::WriteParticleFile(file, records, reason))
            Kernel_MessageBox(tovrix::FormatC("Error! The particle file \"%s\" cannot be written: %s",
                                              file.c_str(), reason.c_str()));
    }
    // Summed over the whole store as well, so that it fits the particle count in the same message.
    double size = 0.0;
    for (const Ball& b : Balls) size += Ball_Size(b);
    Message_Buffer +=
        tovrix::FormatC(Kernel_Text(Msg_Particles_Generated), static_cast<int>(Balls.size()), size);
    Flush_Message_To_Host();
    DEM_Cell_Mapping();
    // PCMM triangles that have stepped take the new particles in themselves.
    if (Ball_PCMM_Keeps_Store())
        Ball_PCMM_Build();
    else
        DEM_Find_Initial_PP_Contact_Reported();
    DEM_Find_PB_Contact_Initial();
    Kernel_InfoBox(Kernel_Text(Msg_Particles_From_Blocks));
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return 0;
}

// The box includes its faces, and only the centre is tested: a particle that reaches into the box
// from outside is left out.
void Ball_Export_Particles(const double x[2], const double y[2], const double z[2], const char* path) {
    Export(path, [&](const Ball& b) {
        const double* c = b.Centroid;
        return c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] && c[2] <= z[1];
    });
}

void Ball_Export_Particles_By_Group(int32_t groupL, int32_t groupU, const char* path) {
    Export(path, [&](const Ball& b) { return b.Group >= groupL && b.Group <= groupU; });
}

// Cuts each disc into a fan of triangles around a node at its centre and writes them together with
// the triangle and quad blocks as one mesh. The edge count is drawn between nlow and nhigh and
// truncated: 6 and 10 with a draw of 0.5 give 8. The generator is seeded from the clock, so
// repeated calls can give different meshes. The model itself is not changed.
int Ball_Generete_Element_From_Ball_2D(int32_t nlow, int32_t nhigh, double x, const char* path) {
    struct Fan {
        int32_t group;
        std::size_t firstNode, edges;
    };
    std::vector<std::array<double, 3>> nodes;
    std::vector<Fan> fans;
    Kernel_Srand_From_Clock();
    for (const Ball& b : Balls) {
        if (b.Type != 1) continue;
        // A count drawn below 1 leaves the centre node alone (no ring, no triangle).
        const int32_t c = std::max(
            static_cast<int32_t>(Kernel_Rand_Unit() * (static_cast<double>(nhigh) - nlow) + nlow), 0);
        const double step = 2.0 * Pi / c, L = Kernel_Rand_Unit();
        // Recorded before the centre is pushed, so firstNode is the centre's index and the ring
        // nodes follow directly after it.
        fans.push_back({b.Group, nodes.size(), static_cast<std::size_t>(c)});
        nodes.push_back({b.Centroid[0], b.Centroid[1], b.Centroid[2]});
        for (int32_t j = 0; j < c; ++j) {
            // x scales the scatter and L turns the whole ring. With draws from 0 to 1, c = 8 and x
            // = 0.5, the step is 45 degrees and a node moves by at most 11.25. At x = 0 the ring
            // is regular; above 1 neighbours could change places and triangles overlap.
            const double a = (0.5 - Kernel_Rand_Unit()) * step * x + j * step + 2.0 * Pi * L;
            nodes.push_back(
                {b.Centroid[0] + b.Rad * std::cos(a), b.Centroid[1] + b.Rad * std::sin(a), b.Centroid[2]});
        }
    }
    const std::string file = Kernel_Path(path);
    OutputFile out(file, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    std::vector<const BlockElement*> blocks;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && e->Model != 0 &&
            (e->ElemType == ElemType_Triangle || e->ElemType == ElemType_Quad))
            blocks.push_back(e);
    // The totals head the file, so the triangles have to be counted before any row is written.
    std::size_t triangles = 0;
    for (const Fan& fan : fans) triangles += fan.edges;
    Out(f, "%d\t%d\n", static_cast<int>(Total_Node_Num + nodes.size()),
        static_cast<int>(blocks.size() + triangles));
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        Out(f, "%d\t%15.10e\t%15.10e\t%15.10e\n", n->Id, n->Coord()[0], n->Coord()[1], n->Coord()[2]);
    // New nodes are numbered on from the block nodes: with Total_Node_Num at 100 the first is 101.
    // The fan rows below compute their ids the same way, so the two must change together.
    for (std::size_t k = 0; k < nodes.size(); ++k)
        Out(f, "%d\t%15.10e\t%15.10e\t%15.10e\n", static_cast<int>(Total_Node_Num + k + 1), nodes[k][0],
            nodes[k][1], nodes[k][2]);
    const char* row = "%d\t%d\t%d\t%d\t%d\t0\t0\t0\t0\t%d\n";
    for (const BlockElement* e : blocks) {
        const int32_t* id = e->NodeIds;
        // Each row has four node columns; a triangle fills the fourth by repeating its third node.
        Out(f, row, e->Id, id[0], id[1], id[2], e->ElemType == ElemType_Quad ? id[3] : id[2], e->Group);
    }
    // Counts on from all blocks, not only those written, so that a fan triangle does not reuse a
    // block's number: with 50 blocks of which 30 are written, the first one is 51.
    int32_t element = Total_Block_Num;
    for (const Fan& fan : fans) {
        const int32_t centre = static_cast<int32_t>(Total_Node_Num + fan.firstNode + 1);
        for (std::size_t j = 1; j <= fan.edges; ++j) {
            const int32_t a = centre + static_cast<int32_t>(j);
            // The last triangle returns to the first ring node. Centre 101 with three edges gives
            // (101, 102, 103), (101, 103, 104) and (101, 104, 102).
            const int32_t b = centre + static_cast<int32_t>(j == fan.edges ? 1 : j + 1);
            Out(f, row, ++element, centre, a, b, b, fan.group);
        }
    }
    // Output is buffered, so a full disk may show up only at the close; success is reported after
    // that.
    if (out.Close() != 0) return -1;
    if (fans.empty()) {  // the file holds the blocks alone: said so, not reported as made
        Message_Buffer += tovrix::FormatC(
            Kernel_Tr(
                "Warning! No 2D particle (disc) lies in the model: no triangle was made; the mesh file %s "
                "holds the blocks alone.\r\n",
                "警告! 模型中没有2D颗粒（圆盘）: 未生成任何三角形单元；网格文件%s仅含块体。\r\n"),
            path);
        Flush_Message_To_Host();
        return 0;
    }
    Kernel_InfoBox(
        tovrix::FormatC(Kernel_Tr("Triangles are made from the 2D particles; their mesh file %s is written",
                                  "从2D颗粒产生三角形单元完毕，对应的网格文件%s输出完毕"),
                        path));
    return 0;
}

}  // extern "C"
