// Fracture-seepage grids: the three file readers and the list-text writer, the generation from
// the block faces and the element connection by pipes. A reader parses and checks the whole file
// before the network changes; a refused file leaves it as it was.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/mesh_readers.h"
#include "kernel/setup/token_reader.h"
#include "platform/numbers.h"
#include "platform/output_file.h"

namespace {

// The block mesh's table of distinct faces (kernel/setup/mesh_import.h).
const std::deque<FaceTableEntry>& BlockFaceTable = FaceTable;

// The readers throw these three texts as the refusal reason, and FracSeepageMeshImport compares
// the reason with them to show them alone, without the wrapper that names the file. Both places
// must therefore use the same constants.
constexpr const char* Ansys_Shape =
    "Error! When importing grid from Ansys for fracture seepage model, only line grid or surface grid are "
    "allowed.";
constexpr const char* Gmsh_Shape =
    "Error! When importing grid from Gmsh for fracture seepage model, only line grid or surface grid are "
    "allowed.";
constexpr const char* Gid_Shape =
    "Error! When importing grid from GiD for fracture seepage model, only line grid or surface grid are "
    "allowed.";

// Thrown by the readers and caught in Frac_Parse_Grid, which hands the text on as its reason.
// Apart from the shape messages the texts are sentence parts, set after "was not imported:" in the
// message.
struct Refusal {
    std::string text;
};

// Counts, node numbers and numbers of a parsed file.
class GridReader {
public:
    explicit GridReader(std::string text) : in_(std::move(text)) {}
    // A negative count would make the loops run zero times and pass as an empty list, so it is
    // refused here.
    int32_t Count(const char* what) {
        const int32_t v = in_.Integer();
        Check(what);
        if (v < 0) throw Refusal{std::string("its ") + what + " is negative"};
        return v;
    }
    int32_t Integer(const char* what) {
        const int32_t v = in_.Integer();
        Check(what);
        return v;
    }
    double Real(const char* what) {
        const double v = in_.Real();
        Check(what);
        return v;
    }

private:
    // Called after each read, so a failed read throws before its value is used. A malformed word
    // and the end of the text give different reasons, such as "a node count is not a number" and
    // "it ends before a node count".
    void Check(const char* what) {
        if (in_.Failed())
            throw Refusal{in_.Malformed() ? std::string("a ") + what + " is not a number"
                                          : std::string("it ends before a ") + what};
    }
    kelmor_files::TokenReader in_;
};

// File node number (1-based) to index, checked against the node count.
int32_t Node_Index(int32_t number, std::size_t count) {
    // With 8 nodes, 1 to 8 become 0 to 7, and 0 or 9 is refused. The count is that of the nodes
    // already read, so nodes must be read before elements.
    if (number < 1 || static_cast<std::size_t>(number) > count)
        throw Refusal{tovrix::FormatC("an element names node %d of %d", number, static_cast<int>(count))};
    return number - 1;
}

// Reads the layout that FracSeepageExportGrid writes: two counts, a number and three coordinates
// per node, then a number, eight node slots and a group per element. The row numbers are read but
// not used; elements name nodes by their place in the list, so node rows must stand in order from
// 1.
void Read_List(const std::string& text, std::vector<FracSeepageNode>& nodes,
               std::vector<FracSeepageElem>& elems) {
    GridReader r(text);
    const int32_t n = r.Count("node count");
    const int32_t m = r.Count("element count");
    for (int32_t i = 0; i < n; ++i) {
        FracSeepageNode node;
        r.Integer("node number");
        for (double& c : node.Coord) c = r.Real("node coordinate");
        nodes.push_back(std::move(node));
    }
    std::size_t lastCount = 0;
    for (int32_t i = 0; i < m; ++i) {
        r.Integer("element number");
        int32_t slot[8];
        for (int32_t& s : slot) s = r.Integer("element node number");
        FracSeepageElem e;
        e.Group = r.Integer("element group");
        // Keeps the first slot and those after it that are not 0 and differ from the slot before:
        // 5 6 7 7 0 0 0 0 gives 5, 6, 7.
        std::vector<int32_t> list{slot[0]};
        for (int k = 1; k < 8; ++k)
            if (slot[k] != 0 && slot[k] != slot[k - 1]) list.push_back(slot[k]);
        bool tail = true;
        for (int k = 4; k < 8; ++k) tail = tail && slot[k] == 0;
        std::size_t count = 0;
        const bool diff = slot[0] != slot[1];
        // With the last four slots 0, the first four tell the shape: 1 2 0 0 is a line, 1 2 3 3 a
        // triangle and 1 2 3 4 a quadrilateral.
        if (tail && diff && slot[1] != 0 && slot[2] == 0 && slot[3] == 0)
            count = 2;
        else if (tail && diff && slot[2] != 0 && slot[2] == slot[3] && slot[1] != slot[2])
            count = 3;
        else if (tail && diff && slot[2] != 0 && slot[3] != 0 && slot[1] != slot[2] && slot[2] != slot[3])
            count = 4;
        else {
            // A row of another pattern is taken as the previous element's shape if it has as many
            // nodes. After a triangle, 5 6 7 7 7 7 7 7 gives 5, 6, 7 and passes; as the first
            // element it is refused, since lastCount is still 0. Eight filled slots that all
            // differ from the one before are refused in any case.
            bool eight = true;
            for (int k = 0; k < 8; ++k) eight = eight && slot[k] != 0 && (k == 0 || slot[k] != slot[k - 1]);
            if (eight || lastCount == 0 || list.size() != lastCount) throw Refusal{Ansys_Shape};
            count = lastCount;
        }
        lastCount = count;
        for (std::size_t k = 0; k < count; ++k) e.NodeID.push_back(Node_Index(list[k], nodes.size()));
        elems.push_back(std::move(e));
    }
}

// The second header value tells the shape: an element has t + 1 nodes, so 1 is a line, 2 a
// triangle and 3 a quadrilateral. Values that are not needed must still be read, or those after
// them would shift.
void Read_Gid(const std::string& text, std::vector<FracSeepageNode>& nodes,
              std::vector<FracSeepageElem>& elems) {
    GridReader r(text);
    r.Integer("header value");
    const int32_t t = r.Integer("element type");
    r.Integer("header value");
    const int32_t n = r.Count("node count");
    const int32_t m = r.Count("element count");
    if (t < 1 || t > 3) throw Refusal{Gid_Shape};
    for (int32_t i = 0; i < n; ++i) {
        FracSeepageNode node;
        for (int k = 0; k < 8; ++k) r.Integer("node record value");
        for (double& c : node.Coord) c = r.Real("node coordinate");
        nodes.push_back(std::move(node));
    }
    r.Integer("separator");
    for (int32_t i = 0; i < m; ++i) {
        // Eight values stand before the node numbers; the seventh is the group.
        int32_t head[8];
        for (int32_t& h : head) h = r.Integer("element record value");
        FracSeepageElem e;
        e.Group = head[6];
        for (int32_t k = 0; k <= t; ++k)
            e.NodeID.push_back(Node_Index(r.Integer("element node number"), nodes.size()));
        elems.push_back(std::move(e));
    }
}

void Read_Gmsh(const std::string& text, std::vector<FracSeepageNode>& nodes,
               std::vector<FracSeepageElem>& elems) {
    std::vector<StagedNode> staged;
    std::vector<GmshElementRecord> records;
    std::string reason;
    if (!Parse_Gmsh_Records(text, staged, records, reason)) throw Refusal{reason};
    // Nodes keep the order of the staged records, and element node ids are taken as 1-based places
    // in that order.
    for (const StagedNode& s : staged) {
        FracSeepageNode node;
        std::copy(s.Coord, s.Coord + 3, node.Coord);
        nodes.push_back(std::move(node));
    }
    for (const GmshElementRecord& g : records) {
        // Gmsh codes 1, 2 and 3 are the 2-node line, the 3-node triangle and the 4-node
        // quadrilateral.
        if (g.Code < 1 || g.Code > 3) throw Refusal{Gmsh_Shape};
        if (g.TagCount != 2)
            throw Refusal{tovrix::FormatC("an element has %d tags, not 2 (line %d)", g.TagCount, g.Line)};
        FracSeepageElem e;
        e.Group = g.FirstTag;
        for (int32_t id : g.NodeIds) e.NodeID.push_back(Node_Index(id, nodes.size()));
        elems.push_back(std::move(e));
    }
}

}  // namespace

// A type other than 1 or 2 is read as Gmsh, so the caller checks the range first. On false, reason
// is set and the two vectors can hold part of the file, so the caller must drop them. Refusals and
// a lack of memory end here as a reason and do not pass through the extern "C" caller.
bool Frac_Parse_Grid(int type, const std::string& text, std::vector<FracSeepageNode>& nodes,
                     std::vector<FracSeepageElem>& elems, std::string& reason) {
    try {
        if (type == 1)
            Read_List(text, nodes, elems);
        else if (type == 2)
            Read_Gid(text, nodes, elems);
        else
            Read_Gmsh(text, nodes, elems);
    } catch (const Refusal& r) {
        reason = r.text;
        return false;
    } catch (const std::bad_alloc&) {
        reason = "there is not enough memory for its records";
        return false;
    }
    // A coordinate that is no number (nan, inf) would spread through the network's pressures.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (double c : nodes[i].Coord)
            if (!std::isfinite(c)) {
                reason = tovrix::FormatC(
                    Kernel_Tr("a coordinate of node %d is not a finite number", "第%d个节点的坐标不是有限数"),
                    static_cast<int>(i + 1));
                return false;
            }
    return true;
}

extern "C" {

int FracSeepageMeshImport(int type, const char* path) {
    if (type < 1 || type > 3) {
        Kernel_MessageBox(
            tovrix::FormatC("Error! Grid importing type for fracture seepage model from external files only "
                            "supports: 1(ansys), "
                            "2(gid), and 3(gmsh). Now the type ID is %d!",
                            type));
        return -1;
    }
    const char* name = path ? path : "";
    std::string text;
    if (!kelmor_files::Read_Whole_File(name, text)) {
        // Set only when the file cannot be read; a file refused for its contents leaves Stop_Cal
        // alone.
        Stop_Cal = 1;
        Kernel_MessageBox(tovrix::WithLinkReason(
            tovrix::FormatC("Couldn't open file \"%s\", please check!\n", name), errno));
        return -1;
    }
    // Parsing fills these local lists; the network changes only in Frac_Replace_Grid, after the
    // last check.
    std::vector<FracSeepageNode> nodes;
    std::vector<FracSeepageElem> elems;
    std::string reason;
    // A file that holds no element (an empty one) is no network: the one there stays.
    bool parsed = Frac_Parse_Grid(type, text, nodes, elems, reason);
    if (parsed && elems.empty()) {
        parsed = false;
        reason = "it holds no element";
    }
    if (!parsed) {
        if (reason == Ansys_Shape || reason == Gmsh_Shape || reason == Gid_Shape)
            Kernel_MessageBox(reason);
        else
            Kernel_MessageBox(
                tovrix::FormatC("Error! The fracture seepage grid file \"%s\" was not imported: %s. The "
                                "network is unchanged.\n",
                                name, reason.c_str()));
        return -1;
    }
    // Counted before the move, after which elems can no longer be relied on.
    const int count = static_cast<int>(elems.size());
    Frac_Replace_Grid(std::move(nodes), std::move(elems));
    Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_FracSeepage_Generated), count);
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    return 0;
}

int FracSeepageExportGrid(const char* path, int type) {
    if (type != 1) {
        Kernel_MessageBox("Error! The export type of fracture seepage gird could only be 1 (AnsysKelmor).");
        return -1;
    }
    const char* name = path ? path : "";
    std::FILE* f = tovrix::OpenOutputStream(name ? name : "", "wb");
    if (!f) {
        Kernel_MessageBox(tovrix::WithLinkReason(
            tovrix::FormatC("Couldn't open file \"%s\", please check!\n", name), errno));
        return -1;
    }
    const FracSeepageModel& m = Frac_Model();
    std::string out =
        tovrix::FormatC("%d\t%d\n", static_cast<int>(m.Nodes.size()), static_cast<int>(m.Elems.size()));
    for (std::size_t i = 0; i < m.Nodes.size(); ++i) {
        const double* c = m.Nodes[i].Coord;
        // Ten decimals keep 11 significant digits, so a coordinate can come back slightly changed
        // when the file is read again.
        out += tovrix::FormatC("%d\t%15.10e\t%15.10e\t%15.10e\n", static_cast<int>(i + 1), c[0], c[1], c[2]);
    }
    for (std::size_t i = 0; i < m.Elems.size(); ++i) {
        const FracSeepageElem& e = m.Elems[i];
        int s[8] = {};
        const std::size_t n = e.NodeID.size();
        for (std::size_t k = 0; k < n && k < 4; ++k) s[k] = e.NodeID[k] + 1;
        if (n == 3) s[3] = s[2];
        out += tovrix::FormatC("%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", static_cast<int>(i + 1), s[0],
                               s[1], s[2], s[3], s[4], s[5], s[6], s[7], e.Group);
    }
    // Buffered data may be written only at fclose, so its result counts too. It has its own
    // statement so that the file is also closed after a short write.
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        Kernel_MessageBox(tovrix::WithLinkReason(
            tovrix::FormatC("Couldn't open file \"%s\", please check!\n", name), errno));
        return -1;
    }
    Set_String_To_Host(tovrix::FormatC("Grid file \"%s\" is created successfully.", name));
    return 0;
}

}  // extern "C"

namespace {

// Both kinds of grid from block faces: type 1 every face of the face table, type 2 only the
// faces whose first owner carries the interface flag. A grid made replaces the one there.
int Gen_Grid_From_Faces(int type) {
    // Works on local lists until a grid is certain: elements and nodes are built from the face
    // table, then the block faces are linked, and the network is replaced last. The face table
    // must have been built before; an empty one gives no element.
    FracSeepageModel& m = Frac_Model();
    // Block node positions by the ids of the face table, as they were when it was built (an
    // interface rebuild renumbers the nodes since). They replace the model's only with a new grid.
    const int32_t maxId = static_cast<int32_t>(FaceTable_Node_Coords.size());
    std::vector<std::vector<double>> blockCoords(static_cast<std::size_t>(maxId),
                                                 std::vector<double>(3, 0.0));
    for (int32_t id = 1; id <= maxId; ++id) {
        const std::array<double, 3>& c = FaceTable_Node_Coords[static_cast<std::size_t>(id - 1)];
        blockCoords[static_cast<std::size_t>(id - 1)].assign(c.begin(), c.end());
    }
    // Gives an element's position in Elem_Vector without a search for each face; a pointer that is
    // not in the vector yields a default BlockElemRef.
    std::unordered_map<const BlockElement*, int32_t> position;
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) position[Elem_Vector[i]] = static_cast<int32_t>(i);
    auto Ref = [&](BlockElement* e) {
        BlockElemRef r;
        auto it = position.find(e);
        if (it != position.end()) r = {it->second, e};
        return r;
    };

    std::vector<FracSeepageNode> nodes;
    std::vector<FracSeepageElem> elems;
    // Network index of a table node id, -1 while it has none. A node is made at its first use, so
    // neighbouring faces share it and their flow elements connect. One entry more than maxId, as
    // ids start at 1.
    std::vector<int32_t> map(static_cast<std::size_t>(maxId) + 1, -1);
    int unmatched = 0;
    // One entry for a face with a single owner, two in owner order for a face with two. The
    // linking loop walks it in step with elems, so a face left out must take its entries back.
    std::vector<std::pair<BlockElement*, int32_t>> faceOwners;  // element faces that get an index
    for (const FaceTableEntry& f : BlockFaceTable) {
        if (f.Elems.empty()) continue;
        BlockElement* o1 = f.Elems[0];
        const ElemFace& face1 = o1->Faces[f.FaceIndices[0]];
        if (type == 2 && !face1.IfFree) continue;
        const int32_t index = static_cast<int32_t>(elems.size());
        bool ok = true;
        for (int32_t id : f.NodeIds) {
            if (id < 1 || id > maxId) {
                ok = false;
                continue;
            }
            if (map[static_cast<std::size_t>(id)] >= 0) continue;
            FracSeepageNode n;
            std::copy_n(blockCoords[static_cast<std::size_t>(id - 1)].data(), 3, n.Coord);
            map[static_cast<std::size_t>(id)] = static_cast<int32_t>(nodes.size());
            nodes.push_back(std::move(n));
        }
        FracSeepageElem e;
        e.RelaElem1 = Ref(o1);
        e.RelaElemFaceID1 = f.FaceIndices[0];
        e.Group = o1->Group;
        faceOwners.emplace_back(o1, f.FaceIndices[0]);
        BlockElement* o2 = f.Elems.size() > 1 ? f.Elems[1] : nullptr;
        if (o2) {
            e.RelaElem2 = Ref(o2);
            e.RelaElemFaceID2 = f.FaceIndices[1];
            // A face between two groups goes to the lower number: 3 and 5 give 3.
            e.Group = std::min(o1->Group, o2->Group);
            faceOwners.emplace_back(o2, f.FaceIndices[1]);
        }
        // Node order of the first owner's face.
        for (int32_t j = 0; j < face1.NodeCount && ok; ++j) {
            // Table ids may no longer match the nodes' present numbers, so nodes are paired by
            // position, within 1e-10 of the stored coordinates. A block node that has moved
            // further since the table was built is not found, and its face is left out.
            const double* p = o1->Nodes[face1.Nodes[j]]->Coord();
            int32_t found = -1;
            for (int32_t id : f.NodeIds)
                if (id >= 1 && id <= maxId &&
                    Distance3(blockCoords[static_cast<std::size_t>(id - 1)].data(), p) <= 1e-10) {
                    found = map[static_cast<std::size_t>(id)];
                    break;
                }
            if (found < 0) ok = false;
            e.NodeID.push_back(found);
        }
        // Runs only while ok holds: otherwise NodeID can contain -1, and it is used as an index
        // here.
        if (ok && o2) {
            const ElemFace& face2 = o2->Faces[f.FaceIndices[1]];
            for (int32_t id : e.NodeID) {
                int32_t found = -1;
                for (int32_t k = 0; k < face2.NodeCount; ++k)
                    if (Distance3(o2->Nodes[face2.Nodes[k]]->Coord(),
                                  nodes[static_cast<std::size_t>(id)].Coord) <= 1e-10) {
                        found = k;
                        break;
                    }
                if (found < 0) ok = false;
                // For each node of the flow element, its place in the second owner's face. If the
                // first face runs A B C D and the second A D C B, the order is 0 3 2 1.
                e.RelaFace2NodeOrder.push_back(found);
            }
        }
        if (!ok) {
            // A face whose nodes find no network node is left out.
            ++unmatched;
            faceOwners.resize(faceOwners.size() - (o2 ? 2 : 1));
            continue;
        }
        (void)index;
        elems.push_back(std::move(e));
    }
    if (unmatched > 0)
        Kernel_MessageBox(
            tovrix::FormatC("Error1! The fracture seepage node does not find the corresponding solid element "
                            "node. %d block faces "
                            "were skipped.",
                            unmatched));
    const int count = static_cast<int>(elems.size());
    if (count == 0) {
        // No face of the chosen kind: the grid there, its block node positions and the face links stay.
        Message_Buffer += Kernel_Tr(
            "Warning! No block face of the chosen kind gave a fracture seepage element: no grid was made and "
            "the fracture seepage grid there is unchanged.\r\n",
            "警告! 没有所选类型的块体面可生成裂隙渗流单元: 未生成网格，已有的裂隙渗流网格保持不变。\r\n");
        Flush_Message_To_Host();
        return 0;
    }
    m.BlockNodeCoords = std::move(blockCoords);
    // Every element face points at the flow element laid on it, or at none.
    for (const BlockElement* e : Elem_Vector)
        for (int32_t f = 0; f < e->TotalFace; ++f) e->Faces[f].Set_Frac_Seep_Elem_No(-1);
    // k runs through faceOwners while i runs through elems: with 2, 1 and 2 owners the entries are
    // 0 to 1, 2, and 3 to 4. Both sides of a face get the same number. The links were cleared
    // first, so a face not used now keeps no number from an earlier grid.
    std::size_t k = 0;
    for (std::size_t i = 0; i < elems.size(); ++i) {
        const int owners = elems[i].RelaElem2.Elem ? 2 : 1;
        for (int o = 0; o < owners; ++o, ++k)
            faceOwners[k].first->Faces[faceOwners[k].second].Set_Frac_Seep_Elem_No(static_cast<int32_t>(i));
    }
    // Comes after the linking, which still reads elems.
    Frac_Replace_Grid(std::move(nodes), std::move(elems));
    Message_Buffer += tovrix::FormatC("%d fracture seepage grids are created successfully.", count);
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    return 0;
}

}  // namespace

// Fills the network of Frac_Model(), whichever object it is called on.
int FracSeepageModel::GenGridFromAllFaces() {
    return Gen_Grid_From_Faces(1);
}

int FracSeepageModel::GenGridFromJointFaces() {
    return Gen_Grid_From_Faces(2);
}

extern "C" {

// Gives -1 only for a wrong type. A result of 0 also covers a run in which no face qualified and
// the old grid stayed, or in which some faces were skipped.
int FracSeepageMeshGenFromBlock(int type) {
    if (type != 1 && type != 2) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("The type of a fracture seepage grid made from blocks can only be 1-all block boundary "
                      "faces or 2-only the real fracture joint faces; now the number is %d",
                      "从块体中创建裂隙渗流网格的类型只能为  1-所有块体边界面， "
                      "2-仅真实裂隙节理面，现在的编号为%d"),
            type));
        return -1;
    }
    return type == 1 ? Frac_Model().GenGridFromAllFaces() : Frac_Model().GenGridFromJointFaces();
}

}  // extern "C"
