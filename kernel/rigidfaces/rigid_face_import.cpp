// Rigid faces from the element lists of two outside pre-processors: every line or surface
// element becomes one face with the element's group. A file is read whole before any face is
// appended, so a refused file leaves the set as it was, except for an Ansys element of another
// kind (a solid), which keeps the faces of the elements before it.
#include "kernel/rigidfaces/rigid_face_import.h"

#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/rigidfaces/block_contact_search.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "platform/input_file.h"
#include "platform/numbers.h"

namespace {

// Coordinates are copied in, so two faces that share a node in the file each own a separate vertex
// at that place.
struct FaceRecord {
    int32_t Type;
    int32_t Group;
    std::vector<Vec3> Vertices;
};

// Takes the whole text into memory, and the readers parse it from there. A failure here also
// raises Stop_Cal, which the later refusals in the readers do not.
bool Open(std::istringstream& in, const std::string& path) {
    std::string text;
    if (!tovrix::ReadInputFile(path, tovrix::kMeshFileBound, text)) {
        Stop_Cal = 1;
        Kernel_MessageBox(tovrix::FormatC("Couldn't open file \"%s\", please check!\n", path.c_str()));
        return false;
    }
    // A byte-order mark in front of the first count would make its extraction fail, and the file
    // would be reported as cut short.
    tovrix::DropUtf8Mark(text);
    in.str(std::move(text));
    // The classic locale reads "1.5" with a point, whatever locale the host process has set.
    in.imbue(std::locale::classic());
    return true;
}

// Shared exit for failed extractions and negative counts; returning -1 lets a reader report and
// leave in one statement.
int Truncated(const std::string& path) {
    Kernel_MessageBox(tovrix::FormatC(
        "Error. The file \"%s\" ends before all of its nodes and elements are read.", path.c_str()));
    return -1;
}

// element is the 1-based place in the element list, not a number written on the element's line.
int Bad_Node(const char* source, long element, long position, long count) {
    Kernel_MessageBox(
        tovrix::FormatC("Error. Element %ld of the %s file refers to node %ld; the file has %ld nodes.",
                        element, source, position, count));
    return -1;
}

// The integers before the coordinates, one for Ansys and eight for GiD, are read and dropped. A
// node is known only by its place in the list: the first one becomes nodes[0], and elements call
// it 1.
bool Read_Nodes(std::istream& in, long count, bool gid, std::vector<Vec3>& nodes) {
    for (long i = 0; i < count; ++i) {
        long skip;
        const int ignored = gid ? 8 : 1;
        for (int k = 0; k < ignored; ++k)
            if (!(in >> skip)) return false;
        Vec3 x;
        if (!(in >> x[0] >> x[1] >> x[2])) return false;
        nodes.push_back(x);
    }
    return true;
}

// Cell renewal is put off around each add and done once after the last face, so a large mesh does
// not pay for it per face. The flag must be back at 0 before that final call.
void Append_Faces(RigidFaceSet& set, const std::vector<FaceRecord>& faces) {
    for (const FaceRecord& f : faces) {
        set.DeferCellRenew = 1;
        RigidFace_Add_Face(set, f.Type, f.Group, f.Vertices);
        set.DeferCellRenew = 0;
    }
    RigidFace_Renew_Search_Cells(set);
}

int Append_All(RigidFaceSet& set, const std::vector<FaceRecord>& faces, long reported) {
    Append_Faces(set, faces);
    Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_RigidFaces_Generated), static_cast<int>(reported));
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    return 0;
}

}  // namespace

// Layout: node count, element count, the nodes, then per element a number, eight node slots and
// the group. Unused slots hold 0, and the pattern of zeros and repeats decides the face type.
int RigidFace_Import_Ansys(RigidFaceSet& set, const std::string& path) {
    std::istringstream in;
    if (!Open(in, path)) return -1;
    long N = 0, M = 0;
    if (!(in >> N >> M) || N < 0 || M < 0) return Truncated(path);
    std::vector<Vec3> nodes;
    if (!Read_Nodes(in, N, false, nodes)) return Truncated(path);
    std::vector<FaceRecord> faces;
    for (long e = 0; e < M; ++e) {
        long number, slot[8], group;
        if (!(in >> number)) return Truncated(path);
        for (long& s : slot)
            if (!(in >> s)) return Truncated(path);
        if (!(in >> group)) return Truncated(path);
        int zeros = 0, repeats = 0;
        std::vector<long> used;
        // A slot equal to the one before it is a repeat and adds no vertex. Slots 5 6 7 7 0 0 0 0
        // give zeros = 4, repeats = 1, used = {5, 6, 7}: a triangle of type 2. Slots 3 4 and six
        // zeros give a line of type 1, while eight different nodes match no case.
        for (int k = 0; k < 8; ++k) {
            if (slot[k] == 0) {
                ++zeros;
            } else if (k > 0 && slot[k] == slot[k - 1]) {
                ++repeats;
            } else {
                used.push_back(slot[k]);
            }
        }
        int32_t type = 0;
        if (zeros == 6 && repeats == 0 && used.size() == 2)
            type = 1;
        else if (zeros == 4 && repeats == 0 && used.size() == 4)
            type = 2;
        else if (zeros == 4 && repeats == 1 && used.size() == 3)
            type = 2;
        if (type == 0) {
            // The faces of the elements before it stay, in the search cells as any others.
            Append_Faces(set, faces);
            Kernel_MessageBox(
                "Error.The elements imported from Ansys is not line elements or surface elements.");
            return -1;
        }
        FaceRecord f{type, static_cast<int32_t>(group), {}};
        for (long p : used) {
            // The range test must come before the index: 0 or N + 1 would address outside the
            // table.
            if (p < 1 || p > N) return Bad_Node("Ansys", e + 1, p, N);
            f.Vertices.push_back(nodes[static_cast<std::size_t>(p - 1)]);
        }
        faces.push_back(std::move(f));
    }
    return Append_All(set, faces, M);
}

int RigidFace_Import_GiD(RigidFaceSet& set, const std::string& path) {
    std::istringstream in;
    if (!Open(in, path)) return -1;
    long header[5];
    for (long& h : header)
        if (!(in >> h)) return Truncated(path);
    const long c = header[1], N = header[3], M = header[4];
    if (c < 1 || c > 3) {
        Kernel_MessageBox("Error.The elements imported from GiD is not line elements or surface elements.");
        return -1;
    }
    if (N < 0 || M < 0) return Truncated(path);
    const int32_t type = c == 1 ? 1 : 2;
    std::vector<Vec3> nodes;
    if (!Read_Nodes(in, N, true, nodes)) return Truncated(path);
    long skip;
    // One integer stands between the node list and the element list.
    if (!(in >> skip)) return Truncated(path);
    std::vector<FaceRecord> faces;
    for (long e = 0; e < M; ++e) {
        // Of these eight integers only the seventh is used, as the group.
        long line[8];
        for (long& x : line)
            if (!(in >> x)) return Truncated(path);
        FaceRecord f{type, static_cast<int32_t>(line[6]), {}};
        // An element has c + 1 nodes: c = 1 gives the 2 of a line, c = 3 the 4 of a quadrilateral.
        for (long k = 0; k <= c; ++k) {
            long p;
            if (!(in >> p)) return Truncated(path);
            if (p < 1 || p > N) return Bad_Node("GiD", e + 1, p, N);
            f.Vertices.push_back(nodes[static_cast<std::size_t>(p - 1)]);
        }
        // Whatever follows the node numbers on the line is dropped, or it would be taken for the
        // start of the next element.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        faces.push_back(std::move(f));
    }
    return Append_All(set, faces, M);
}

extern "C" int32_t RigidFaceImport(int32_t type, const char* path) {
    if (type != 1 && type != 2) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error! RigidFace imports external meshes of 2 kinds only: 1-from ansys, 2-from GiD; "
                      "now the number is %d!",
                      "错误！RigidFace的外部网格导入只支持2种：1-从ansys导入，2-从GiD导入，现在的编号为%d!"),
            type));
        return -1;
    }
    const std::string file = path ? path : "";
    // The count before the import tells a refusal that changed nothing from one that left faces
    // behind.
    const std::size_t before = Rigid_Face_Set.Faces.size();
    const int result =
        type == 1 ? RigidFace_Import_Ansys(Rigid_Face_Set, file) : RigidFace_Import_GiD(Rigid_Face_Set, file);
    // Faces a refused file left (the elements before an unreadable one) take part and are shown
    // as any others.
    if (result == -1 && Rigid_Face_Set.Faces.size() == before) return -1;
    RigidFace_Find_Contacts_After_Cut();
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    // A refusal stays -1 even when faces were kept, so on -1 the model may still have grown.
    return result == -1 ? -1 : 0;
}
