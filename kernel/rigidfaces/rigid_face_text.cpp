/*
 * Runs one RigidFace text command from an open script file. The dispatcher reads the command word,
 * and a reader for that command takes its arguments word by word from the same stream, checks them
 * and calls the matching set operation. Each reader answers true or false, which becomes the
 * message to the host and the return code. The stream position is shared state: a reader must
 * leave it so that the rest of the line can be dropped before the next command. The
 * post-processing command differs in that it loads saved states over the running model and puts
 * the model back before writing its table.
 */
#include "kernel/rigidfaces/rigid_face_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/contacts/contact_spring.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/output_files.h"
#include "kernel/output/saved_states.h"
#include "kernel/particles/ball.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_import.h"
#include "kernel/rigidfaces/rigid_face_values.h"
#include "platform/numbers.h"

namespace {

// Reads the words of one command from the file.
class Words {
public:
    // Borrows the file: the caller opens and closes it and goes on reading from where this object
    // stopped.
    explicit Words(std::FILE* f) : f_(f) {}

    // The next word; false at the end of the file.
    bool Word(std::string& out) {
        out.clear();
        int c;
        while ((c = std::fgetc(f_)) != EOF && std::isspace(c)) {
        }
        while (c != EOF && !std::isspace(c)) {
            out.push_back(static_cast<char>(c));
            c = std::fgetc(f_);
        }
        // The character that ended the word goes back to the stream. If it was the newline and
        // stayed consumed, Skip_Line would run on and swallow the next line.
        if (c != EOF) std::ungetc(c, f_);
        return !out.empty();
    }
    // The whole word has to be a finite number: "3x", "nan" and "1e999" are refused with a
    // message. v may already be written by then, so use it only on true.
    bool Number(double& v) {
        std::string w;
        if (!Word(w)) return Bad("a number", "the end of the file");
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it, so an old ERANGE would refuse
        // a good number.
        errno = 0;
        v = std::strtod(w.c_str(), &end);
        if (*end != '\0' || errno == ERANGE || !std::isfinite(v)) return Bad("a number", w);
        return true;
    }
    // Goes through a double, so "1e3" is accepted as 1000 and "2.5" is refused. The range test
    // must precede the cast, which is undefined for values that do not fit.
    bool Integer(int32_t& v) {
        double d;
        if (!Number(d)) return false;
        if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX)
            return Bad("an integer", tovrix::FormatC("%g", d));
        v = static_cast<int32_t>(d);
        return true;
    }
    // Stops at the first bad word; entries before it are already overwritten.
    bool Numbers(double* v, int n) {
        for (int i = 0; i < n; ++i)
            if (!Number(v[i])) return false;
        return true;
    }
    void Skip_Line() {
        int c;
        while ((c = std::fgetc(f_)) != EOF && c != '\n') {
        }
    }

private:
    // Returns false so that a reader can report and fail in one statement.
    static bool Bad(const char* want, const std::string& got) {
        Kernel_MessageBox(tovrix::FormatC("RigidFace command: %s expected, read \"%s\".", want, got.c_str()));
        return false;
    }
    std::FILE* f_;
};

// Three axis entries "x"/"y"/"z" lower upper; an axis not given keeps 0 .. 0.
bool Read_Box(Words& in, double x[2], double y[2], double z[2]) {
    // The axes may come in any order, and the word picks the array to fill. Three entries are read
    // whatever they name, so giving x twice keeps the second pair and leaves another axis at 0 ..
    // 0.
    double* ranges[3] = {x, y, z};
    for (double* r : ranges) r[0] = r[1] = 0.0;
    for (int e = 0; e < 3; ++e) {
        std::string axis;
        in.Word(axis);
        const int a = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
        if (a < 0) {
            Kernel_MessageBox(
                tovrix::FormatC(Kernel_Tr("Block properties: the coordinate direction of x, y, z is misspelt "
                                          "as %s, please check!\n",
                                          "块体性质x、y、z的控制坐标方向拼写错误，写成了%s，请检查!\n"),
                                axis.c_str()));
            return false;
        }
        if (!in.Numbers(ranges[a], 2)) return false;
        if (ranges[a][0] > ranges[a][1])
            Kernel_MessageBox(
                tovrix::FormatC(Kernel_Tr("Error!\nIn the %s direction the lower bound is larger than the "
                                          "upper bound; the lower bound is %f, the upper bound is %f!!\n",
                                          "错误!\n%s方向的下限值大于上限值，下限值是%f，上限值是%f!!\n"),
                                axis.c_str(), ranges[a][0], ranges[a][1]));
    }
    return true;
}

// Either Group or the three ranges are filled, and ByGroup says which; the other part keeps its
// zeros.
struct Scope {
    bool ByGroup = false;
    int32_t Group[2] = {0, 0};
    double X[2] = {}, Y[2] = {}, Z[2] = {};
};

// wrongScope must be a format with exactly one %s, which receives the unknown word.
bool Read_Scope(Words& in, Scope& s, const char* wrongScope) {
    std::string word;
    in.Word(word);
    if (word == "group") {
        s.ByGroup = true;
        return in.Integer(s.Group[0]) && in.Integer(s.Group[1]);
    }
    if (word == "coord") return Read_Box(in, s.X, s.Y, s.Z);
    Kernel_MessageBox(tovrix::FormatC(wrongScope, word.c_str()));
    return false;
}

constexpr tovrix::TextPair Scope_Word_Message = {
    "Error!\nThe RigidFace model scope has 2 words only, group and coord; now it is %s!\n",
    "错误!\nRigidFace模型施加范围词只有2个，为group,coord,现在为%s!\n"};

// Example: "2D group 3 no 2 coord 0 0 0 1 0 0" makes a line face of group 3. The entries may be
// reordered, except that "no" has to come before "coord", since it says how many points to read.
bool Creat(RigidFaceSet& set, Words& in) {
    std::string kind;
    in.Word(kind);
    const int32_t type = kind == "2D" ? 1 : kind == "3D" ? 2 : 0;
    if (type == 0) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("Error!\nThere is no RigidFace type %s; the only two are 2D and 3D!\n",
                                      "错误!\n没有%s这样的RigidFace类型，只有2D、3D两种!\n"),
                            kind.c_str()));
        return false;
    }
    int32_t group = 1, count = 0;
    std::vector<Vec3> vertices;
    for (int e = 0; e < 3; ++e) {
        std::string word;
        in.Word(word);
        if (word == "group") {
            if (!in.Integer(group)) return false;
        } else if (word == "no") {
            if (!in.Integer(count)) return false;
            // The test depends on the type: exactly 2 nodes for 2D, at least 3 for 3D.
            if (type == 1 ? count != 2 : count < 3) {
                Kernel_MessageBox(tovrix::FormatC(
                    Kernel_Tr("Error!\nA 2D rigid face needs no = 2 nodes, a 3D rigid face no >= 3 nodes; "
                              "now it is %d\n",
                              "错误!\n二维刚性面节点数no必须为2，三维刚性面节点数no应该大于等于3，"
                              "现在的值为%d\n"),
                    count));
                return false;
            }
        } else if (word == "coord" && count > 0) {
            vertices.resize(static_cast<std::size_t>(count));
            for (Vec3& v : vertices)
                if (!in.Numbers(v.data(), 3)) return false;
        }
    }
    // Catches a missing "no" or "coord", and also a second "no" that disagrees with the points
    // already read.
    if (count == 0 || vertices.size() != static_cast<std::size_t>(count)) {
        Kernel_MessageBox(
            "RigidFace command Creat: the vertex count \"no\" and its \"coord\" points are needed.");
        return false;
    }
    RigidFace_Add_Face(set, type, group, vertices);
    // The host gets the mesh after each single face, unlike a file import, which sends it once for
    // all of its faces.
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return true;
}

// HasMotion has to be 1 or the cycle step leaves the faces where they are. A reversed group range
// calls nothing and still counts as done.
bool Apply_Velocity(RigidFaceSet& set, Words& in) {
    set.HasMotion = 1;
    double v[3];
    Scope s;
    if (!in.Numbers(v, 3) || !Read_Scope(in, s, Kernel_Tr(Scope_Word_Message))) return false;
    // Bounds in the order written: a reversed range selects nothing.
    if (s.ByGroup)
        return s.Group[0] > s.Group[1] || RigidFaceApplyVelocityByGroup(v, s.Group[0], s.Group[1]) == 0;
    return RigidFaceApplyVelocityByCoord(v, s.X, s.Y, s.Z) == 0;
}

// Reads six keyword entries in any order into a local condition, which joins the set only after
// the checks have passed. A keyword written twice takes the place of another, which then keeps its
// default.
bool Apply_Rotate(RigidFaceSet& set, Words& in) {
    set.HasMotion = 1;
    RotateCondition rc;
    double turns = 0.0;
    for (int e = 0; e < 6; ++e) {
        std::string word;
        in.Word(word);
        bool ok = true;
        if (word == "origin")
            ok = in.Numbers(rc.Origin, 3);
        else if (word == "normal")
            ok = in.Numbers(rc.Normal, 3);
        else if (word == "rotate_velocity")
            ok = in.Number(turns);
        else if (word == "axial_velocity")
            ok = in.Number(rc.AxialVel);
        else if (word == "global_vel")
            ok = in.Numbers(rc.GlobVel, 3);
        else if (word == "group") {
            ok = in.Integer(rc.GroupLow);
            // The command names one group, so both ends of the range are that group.
            rc.GroupUp = rc.GroupLow;
        } else {
            Kernel_MessageBox(
                tovrix::FormatC(Kernel_Tr("There is no rotation velocity keyword %s, please check!\n",
                                          "没有 %s 这样的旋转速度施加关键词，请检查!\n"),
                                word.c_str()));
            return false;
        }
        if (!ok) return false;
    }
    // A zero axis has no direction and could not be scaled to unit length below.
    if (rc.Normal[0] == 0.0 && rc.Normal[1] == 0.0 && rc.Normal[2] == 0.0) {
        Kernel_MessageBox("The axis of a rigid-face rotation condition must be a finite non-zero vector.");
        return false;
    }
    if (set.RotateConditions.size() >= static_cast<std::size_t>(RigidFace_Condition_Max)) {
        Kernel_MessageBox(
            tovrix::FormatC("The rigid faces hold %d rotation conditions already.", RigidFace_Condition_Max));
        return false;
    }
    Unit3(rc.Normal);
    // The script gives turns per unit of time and the condition stores radians: 0.5 becomes Pi.
    rc.RotaVel = turns * 2.0 * Pi;
    set.RotateConditions.push_back(rc);
    return true;
}

// The number is checked before the scope is read, so a wrong model touches no face.
bool Model(Words& in) {
    int32_t model;
    if (!in.Integer(model)) return false;
    if (model != 0 && model != 1) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error! The RigidFace model number can only be 0-null model or 1-solid model; now the "
                      "number is %d!",
                      "错误！RigidFace的模型编号只有：0-空模型，1-实模型 两类，现在的编号为%d!"),
            model));
        return false;
    }
    Scope s;
    if (!Read_Scope(in, s, Kernel_Tr(Scope_Word_Message))) return false;
    if (s.ByGroup) return RigidFaceSetModelByGroup(model, s.Group[0], s.Group[1]) == 0;
    return RigidFaceSetModelByCoord(model, s.X, s.Y, s.Z) == 0;
}

bool Import(RigidFaceSet& set, Words& in) {
    int32_t kind;
    if (!in.Integer(kind)) return false;
    if (kind != 1 && kind != 2) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error! RigidFace imports external meshes of 2 kinds only: 1-from ansys, 2-from GiD; "
                      "now the number is %d!",
                      "错误！RigidFace的外部网格导入只支持2种：1-从ansys导入，2-从GiD导入，现在的编号为%d!"),
            kind));
        return false;
    }
    std::string path;
    // The path is a single word and ends at the first white space, so a name with spaces cannot be
    // given.
    in.Word(path);
    const int rc = kind == 1 ? RigidFace_Import_Ansys(set, path) : RigidFace_Import_GiD(set, path);
    in.Skip_Line();
    // Sent even after a refusal, because an Ansys file stopped at an unsupported element leaves
    // the faces before it in the set.
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return rc == 0;
}

// Five numbers in the order normal stiffness, shear stiffness, cohesion, tensile strength,
// friction angle, then the scope. Only negative values are refused.
bool Prop(Words& in) {
    double p[5];
    if (!in.Numbers(p, 5)) return false;
    if (p[0] < 0.0 || p[1] < 0.0 || p[2] < 0.0 || p[3] < 0.0 || p[4] < 0.0) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error! In the RigidFace material the normal stiffness, shear stiffness, cohesion, "
                      "tensile strength and friction angle should be greater than 0; now they are "
                      "%5.5e\t%5.5e\t%5.5e\t%5.5e\t%5.5e!",
                      "错误！RigidFace材料性质中法向刚度、切向刚度、粘聚力、抗拉强度及内摩擦角应该大"
                      "于0，现在的值为%5.5e\t%5.5e\t%5.5e\t%5.5e\t%5.5e!"),
            p[0], p[1], p[2], p[3], p[4]));
        return false;
    }
    Scope s;
    if (!Read_Scope(
            in, s,
            Kernel_Tr(
                "Error!\nThe RigidFace material scope has 2 words only, group and coord; now it is %s!\n",
                "错误!\nRigidFace材料性质施加范围词只有2个，为group、coord,现在为%s!\n")))
        return false;
    // The group bounds are put in order first, so "group 5 2" covers 2 to 5, where ApplyVelocity
    // would select nothing.
    if (s.ByGroup)
        return RigidFaceSetPropByGroup(p[0], p[1], p[2], p[3], p[4], std::min(s.Group[0], s.Group[1]),
                                       std::max(s.Group[0], s.Group[1])) == 0;
    return RigidFaceSetPropByCoord(p[0], p[1], p[2], p[3], p[4], s.X, s.Y, s.Z) == 0;
}

bool Post_Print_Info(RigidFaceSet& set, Words& in) {
    // These are the first saved state, the interval between states and how many to read.
    int32_t n[3];
    if (!in.Integer(n[0]) || !in.Integer(n[1]) || !in.Integer(n[2])) return false;
    std::string word;
    in.Word(word);
    int32_t g[2] = {0, 0};
    if (word == "group") {
        if (!in.Integer(g[0]) || !in.Integer(g[1])) return false;
    } else {
        Kernel_MessageBox(
            Kernel_Tr("Printing rigid face information: the print steps must be followed by the range "
                      "keyword group, please check",
                      "刚性面信息后处理打印，打印时步设置完成后需紧跟范围控制词group，请检查"));
    }
    if (n[0] < 0 || n[1] < 0 || n[2] < 0) {
        Kernel_MessageBox(Kernel_Tr(
            "Printing rigid face information: initial_step, interval and number should be greater than 0",
            "后处理打印刚性面信息，initial_step，interval，number应该大于0"));
        return false;
    }
    return RigidFace_Post_Info(set, n[0], n[1], n[2], std::min(g[0], g[1]), std::max(g[0], g[1])) == 0;
}

// Normal and shear of a force in a frame (rows t1, t2, n): adds L.z and |L.xy|.
void Add_Normal_Shear(const double frame[9], const double force[3], double& normal, double& shear) {
    // The normal part keeps its sign, so push and pull can cancel over many contacts, while the
    // shear part is a length and only grows. L = (3, 4, -10) adds -10 and 5.
    double L[3];
    Mat3_Mul_Vec(frame, force, L);
    normal += L[2];
    shear += std::sqrt(L[0] * L[0] + L[1] * L[1]);
}

// The same rule as in the monitors: the index must name a face, its group must lie in the range
// and its model must not be 0.
bool Face_Counts(const RigidFaceSet& set, int32_t face, int32_t low, int32_t high) {
    if (face < 0 || static_cast<std::size_t>(face) >= set.Faces.size()) return false;
    const RigidFace& f = set.Faces[static_cast<std::size_t>(face)];
    return low <= f.Group && f.Group <= high && f.Model != 0;
}

}  // namespace

// Sums are gathered in memory while the saved states replace the model; the file is written only
// after the model is back. Returns 0 when everything worked and -1 on a failure at any stage.
int RigidFace_Post_Info(RigidFaceSet& set, int32_t first, int32_t interval, int32_t count, int32_t low,
                        int32_t high) {
    // Sums holds ball normal, ball shear, block normal and block shear, in the column order of the
    // header line.
    struct Row {
        int32_t Iter;
        double Time, Sums[4];
    };
    std::vector<Row> rows;
    const int32_t keptMonitorIter = Monitor_Iter;
    // Monitor_Iter is set to the requested interval while the states are loaded. Each way out has
    // to restore it, including the early return when the model could not be kept.
    Monitor_Iter = interval;
    bool loaded = true;
    {
        // Keeps the running model for the length of this block; nothing may be loaded unless
        // Kept() confirms it, as loading overwrites the live data.
        KeptModel kept;
        if (!kept.Kept()) {
            Monitor_Iter = keptMonitorIter;
            return -1;
        }
        // A state that fails to load ends the loop. The rows gathered so far are still written,
        // but the result is then -1.
        for (int32_t i = 0; i < count && loaded; ++i) {
            loaded = Load_State(first, interval, i);
            if (!loaded) break;
            // Iteration and time are taken from the state just loaded, not from the interrupted
            // run.
            Row r{Iter_Now, Time_Now, {0.0, 0.0, 0.0, 0.0}};
            for (const Ball& b : Balls) {
                if (!Ball_Is_Live(b)) continue;
                for (const PFContact& c : b.PFContacts)
                    if (Face_Counts(set, c.NeighbourID, low, high))
                        Add_Normal_Shear(c.LocalCoordSystem, c.GlobalForce, r.Sums[0], r.Sums[1]);
            }
            for (const ContactSpring* s : Spring_Vector)
                if (s->Active == 1 && s->RdContact == 1 && s->RdFace != -1 &&
                    Face_Counts(set, s->RdFace, low, high))
                    Add_Normal_Shear(s->RdFrame, s->RdForce, r.Sums[2], r.Sums[3]);
            rows.push_back(r);
        }
        // A failed return to the kept model makes the whole command fail, even if every state was
        // read.
        if (!kept.PutBack()) loaded = false;
    }
    Monitor_Iter = keptMonitorIter;
    const std::string path = Work_File_Path("PostInfoForRigidFace.dat");
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f,
        "iter\ttime_now\tBallContactNormalForce\tBallContactShearForce\tBlockContactNormalForce\t"
        "BlockContactShearForce\n");
    for (const Row& r : rows) {
        Out(f, "%10d\t%15.6e\t", r.Iter, r.Time);
        for (double v : r.Sums) Out(f, "%15.10e\t", v);
        Out(f, "\n");
    }
    // The result of closing is checked before success is announced; a table from an incomplete run
    // stays on disk without the message.
    if (out.Close() != 0 || !loaded) return -1;
    Kernel_InfoBox(Kernel_Tr(
        "The rigid face information file PostInfoForRigidFace.dat is written in the current folder!!",
        "当前文件夹下后处理获得的刚性面信息文件PostInfoForRigidFace.dat创建完毕!!"));
    return 0;
}

// Returns 0 when the command is done, -1 when it failed and 1 for an unknown word. In that last
// case nothing after the word is read, so the caller finds the rest of the line still in the
// stream.
int RigidFace_Text_Command(RigidFaceSet& set, std::FILE* file) {
    Words in(file);
    std::string command;
    in.Word(command);
    struct Entry {
        const char* Name;
        tovrix::TextPair Done;
    };
    // This table decides which words are accepted and holds their success messages, while the
    // chain below does the calling. A new command needs an entry in both: with the entry alone it
    // would fall to the final else and run Post_Print_Info.
    static const Entry commands[] = {
        {"Creat", {"A rigid face is created!\n", "创建一个刚性面完毕!\n"}},
        {"ApplyVelocity", {"The rigid face velocity is applied!\n", "施加刚性面速度完毕!\n"}},
        {"ApplyRotate", {"The rigid face rotation is applied!\n", "施加刚性面转动完毕!\n"}},
        {"Model", {"The rigid face model is applied!\n", "施加刚性面模型!\n"}},
        {"Import",
         {"The rigid face mesh is imported from outside software!\n", "从外部软件导入刚性面网格!\n"}},
        {"Prop", {"The rigid face material parameters are applied!\n", "施加刚性面材料参数!\n"}},
        {"PostPrintInfo", {"The rigid face information is printed!\n", "刚性面信息打印完毕!\n"}},
    };
    const Entry* entry = nullptr;
    for (const Entry& e : commands)
        if (command == e.Name) entry = &e;
    if (!entry) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error!\nThere is no RigidFace command %s!\n", "错误!\n没有%s这样的RigidFace命令!\n"),
            command.c_str()));
        return 1;
    }
    bool ok;
    if (command == "Creat")
        ok = Creat(set, in);
    else if (command == "ApplyVelocity")
        ok = Apply_Velocity(set, in);
    else if (command == "ApplyRotate")
        ok = Apply_Rotate(set, in);
    else if (command == "Model")
        ok = Model(in);
    else if (command == "Import")
        ok = Import(set, in);
    else if (command == "Prop")
        ok = Prop(in);
    else
        ok = Post_Print_Info(set, in);
    // Creat leaves the rest of its line; the reader already ended the Import line.
    if (command != "Creat" && command != "Import") in.Skip_Line();
    if (ok)
        Message_Buffer += Kernel_Tr(entry->Done);
    else
        Message_Buffer += tovrix::FormatC("RigidFace command %s failed.\n", command.c_str());
    // Success and failure share this ending, so the host sees a line for each known command as
    // soon as it finishes.
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    return ok ? 0 : -1;
}
