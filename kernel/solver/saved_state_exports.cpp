/*
 * Turns the saved states of a run into text tables. Before a state is loaded, the interval and
 * number are checked and the current model is kept; each state then fills the global model lists,
 * figures are read from them, and the kept model is put back. Only copied values pass from one
 * state to the next. The energy, displacement and monitor exports gather their rows in memory and
 * open their file last. The sorted exports share Print_Sorted, which writes while it reads:
 * Visit_Sorted_Rows hands each selected row either to the file or to Averages.
 */
#include "kernel/solver/saved_state_exports.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/result_folder.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/data_exports.h"
#include "kernel/output/monitors.h"
#include "kernel/output/output_files.h"
#include "kernel/output/periodic_output.h"
#include "kernel/solver/state_files.h"
#include "platform/numbers.h"

namespace fs = std::filesystem;

namespace {

// A series of saved states takes an interval and a number of at least 1: an interval of 0 reads
// one state again and again, and no state at all writes a file of its header only, in place of
// the file an earlier call wrote. Shows the refusal otherwise; nothing is written.
bool Series_Accepted(int32_t interval, int32_t number) {
    if (interval >= 1 && number >= 1) return true;
    Kernel_MessageBox(tovrix::FormatC(
        Kernel_Tr(
            "Error! The interval and the number of the saved states should both be at least 1; now they "
            "are %d and %d. No file is written.",
            "错误! 保存状态的间隔与个数均应至少为1；现在分别为%d和%d。未写出任何文件。"),
        interval, number));
    return false;
}

// Length of the node's displacement vector, so never negative: (3, 4, 0) gives 5.
double Displacement_Length(const BlockNode* n) {
    return std::sqrt(Dot3(n->Displace(), n->Displace()));
}

// The spring force in its target face's frame (shear 1, shear 2, normal).
void Local_Force(const ContactSpring* s, double out[3]) {
    // TargetElem and TargetFace are used unchecked here, so a caller has to pass the spring
    // through Has_Target_Face first.
    Mat3_Mul_Vec(&s->TargetElem->Faces[s->TargetFace].Frame()[0][0], s->Force, out);
}

// The pointer is tested before TotalFace is read through it, and the index must lie in 0 to
// TotalFace - 1 because it goes straight into Faces.
bool Has_Target_Face(const ContactSpring* s) {
    return s->InContact == 1 && s->TargetElem && s->TargetFace >= 0 &&
           s->TargetFace < s->TargetElem->TotalFace;
}

// Elastic energy of a linear spring from its force, F*F/(2k): a force of 200 with a stiffness of
// 10000 gives 2. A stiffness of 0 stores nothing and would otherwise divide by zero.
double Half_Over(double force, double stiffness) {
    return stiffness != 0.0 ? 0.5 * force * force / stiffness : 0.0;
}

// An average of no item is written as 0; the first such row of a call is noted once.
struct Averages {
    // One running sum per column, without the step number, which Write puts in front.
    std::vector<double> sums;
    int64_t count = 0;
    // Reset leaves this flag alone, so a series with several empty states gives the note once, not
    // once per state.
    bool noted = false;
    // Needed before each state; otherwise the rows of the state before would still weigh in the
    // next average.
    void Reset(std::size_t columns) {
        sums.assign(columns, 0.0);
        count = 0;
    }
    void Add(const std::vector<double>& row) {
        // Stops at the shorter of the two lengths: values beyond the column count given to Reset
        // are dropped, and columns a short row lacks gain nothing.
        for (std::size_t i = 0; i < row.size() && i < sums.size(); ++i) sums[i] += row[i];
        ++count;
    }
    void Write(std::FILE* f) {
        Out(f, "%d", Iter_Now);
        if (count == 0 && !noted) {
            Set_String_To_Host("No item lies in the selection of this state: its averages are written as 0.");
            noted = true;
        }
        // Two rows with 1.0 and 3.0 in a column give 2.0. With no row the division is skipped and
        // the line still has all its columns, so the table keeps one line per state.
        for (double s : sums) Out(f, "\t%15.6e", count > 0 ? s / static_cast<double>(count) : 0.0);
        Out(f, "\n");
    }
};

// Node row values after the step: coordinates, velocity, displacement, stress, strain, the two
// plastic measures, the six general and six user-model values (35).
std::vector<double> Node_Row(const BlockNode* n) {
    std::vector<double> row;
    // 3 + 3 + 3 + 6 + 6 + 2 + 12 = 35. The order of the pushes is the order of the column names in
    // the "element" header of Print_Sorted; a change here needs the same change there and in its
    // column count.
    row.reserve(35);
    for (double v : n->Coord()) row.push_back(v);
    for (double v : n->Velocity()) row.push_back(v);
    for (double v : n->Displace()) row.push_back(v);
    for (double v : Node_Averages(n).Stress) row.push_back(v);
    for (double v : Node_Averages(n).Strain) row.push_back(v);
    row.push_back(Plastic_Bulk_Measure(Node_Averages(n).PlasticStrain));
    row.push_back(Plastic_Shear_Measure(Node_Averages(n).PlasticStrain));
    // Looked up by name through the monitor code, in the order in which the header lists G_P1 to
    // G_P6 and UDM_P1 to UDM_P6.
    static const char* const names[12] = {"General_P1", "General_P2", "General_P3", "General_P4",
                                          "General_P5", "General_P6", "UDM_P1",     "UDM_P2",
                                          "UDM_P3",     "UDM_P4",     "UDM_P5",     "UDM_P6"};
    for (const char* name : names) row.push_back(Block_Get_Monitor_Value(name, n));
    return row;
}

// Spring row values after the step (19).
std::vector<double> Spring_Row(const ContactSpring* s) {
    std::vector<double> row;
    // 3 + 3 + 3 + 2 + 2 + 6 = 19, in the order of the "spring" header.
    row.reserve(19);
    for (double v : s->Node->Coord()) row.push_back(v);
    double f[3] = {0.0, 0.0, 0.0};
    Spring_Local_Stresses(s, f);
    for (double v : f) row.push_back(v);
    row.push_back(s->ShearDisp1);
    row.push_back(s->ShearDisp2);
    row.push_back(s->NormalDisp);
    row.push_back(s->Cohesion);
    row.push_back(s->Tension);
    double tension, shear;
    Spring_Damage_Factors(s, tension, shear);
    row.push_back(tension);
    row.push_back(shear);
    for (double v : s->UdmP) row.push_back(v);
    return row;
}

// A node row ends with a tab before its line break; spring and particle rows end on their value.
void Write_Row(std::FILE* f, const std::vector<double>& row, bool tabEnd) {
    Out(f, "%d\t", Iter_Now);
    // The last value of a row takes the line break in its own format unless tabEnd is set; then it
    // takes a tab like the others and the break follows after the loop.
    for (std::size_t i = 0; i < row.size(); ++i)
        Out(f, i + 1 < row.size() || tabEnd ? "%15.6e\t" : "%15.6e\n", row[i]);
    if (tabEnd) Out(f, "\n");
}

// Element stands for rows of nodes: the selection may go through elements, but what is written is
// Node_Row.
enum class SortType { Element, Spring, Particle };

// byBox decides which half counts: the box, or the two group numbers. The box holds low x, high x,
// low y, high y, low z, high z.
struct SortSelection {
    bool byBox = true;
    double box[6] = {};
    int32_t groupLow = 0, groupUp = 0;
    // Both bounds belong to the box, so a point at x = 1 lies in a box from 0 to 1. A pair given
    // high first selects nothing, since no value can meet both tests.
    bool InBox(const double* p) const {
        return p[0] >= box[0] && p[0] <= box[1] && p[1] >= box[2] && p[1] <= box[3] && p[2] >= box[4] &&
               p[2] <= box[5];
    }
};

// Visits the rows of the selected items of the current state.
template <class Visit>
void Visit_Sorted_Rows(SortType type, const SortSelection& sel, Visit visit) {
    switch (type) {
        case SortType::Element:
            if (sel.byBox) {
                // The box is compared with Coord0 while the row prints Coord(), so a node that has
                // moved can be listed with coordinates outside the box. Nodes that belong to no
                // element are left out.
                for (const BlockNode* n = Node_List.first; n; n = n->Next)
                    if (n->NeighborElemCount() > 0 && sel.InBox(n->Coord0)) visit(Node_Row(n));
            } else {
                // The walk goes by element, so a node shared by two selected elements is visited
                // twice: it gives two rows, or counts twice in the average. The group bounds are
                // inclusive.
                for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
                    if (e->IfUsed != 1 || e->Model == 0 || e->Group < sel.groupLow || e->Group > sel.groupUp)
                        continue;
                    for (int32_t k = 0; k < e->TotalVertex; ++k) visit(Node_Row(e->Nodes[k]));
                }
            }
            break;
        case SortType::Spring:
            for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
                if (s->Active != 1 || !s->Elem || s->Elem->Model == 0 || !s->Node) continue;
                if (sel.byBox) {
                    if (!sel.InBox(s->Node->Coord0)) continue;
                } else {
                    // Only here must the spring be in contact, because the group of its target
                    // element is needed; the box selection also takes springs out of contact.
                    if (s->InContact != 1 || !s->TargetElem) continue;
                    const int32_t a = s->Elem->Group, b = s->TargetElem->Group;
                    // For springs the two groups are a pair, not a range. With 2 and 5, a spring
                    // from group 5 to group 2 is taken as well as one from 2 to 5, but one between
                    // groups 3 and 4 is not.
                    if (!((a == sel.groupLow && b == sel.groupUp) || (a == sel.groupUp && b == sel.groupLow)))
                        continue;
                }
                visit(Spring_Row(s));
            }
            break;
        case SortType::Particle: {
            // Particles live behind a hook with a selection type of its own, so the selection is
            // copied over field by field. The hook fills all rows first and they are visited
            // afterwards; if it adds none, nothing is visited.
            ParticleSortSelection ps;
            ps.byBox = sel.byBox;
            std::copy_n(sel.box, 6, ps.box);
            ps.groupLow = sel.groupLow;
            ps.groupUp = sel.groupUp;
            ParticleSortRows rows;
            kelmor::Call_Hook<kelmor::Hook::Particle_Sorted_Values>(ps, rows);
            for (const auto& r : rows) visit(std::vector<double>(r.begin(), r.end()));
            break;
        }
    }
}

// Returns 0 when the whole table is written, else -1. The type and the series are checked before
// the file is opened, so a refused call leaves an earlier SortResult.txt as it was. Opening with
// "w" empties that file, and a state that fails later leaves the rows written until then.
int Print_Sorted(const char* typeText, bool average, int32_t initial, int32_t interval, int32_t number,
                 const SortSelection& sel) {
    // The three types with their row widths (after the step) and headers.
    struct TypeEntry {
        const char* word;
        SortType type;
        // Number of values after the step; it sizes the sums of Averages and has to equal the
        // length of the rows visited for this type.
        std::size_t columns;
        const char* header;
    };
    static const TypeEntry types[] = {
        {"element", SortType::Element, 35,
         "Iter\tXcoord\tYcoord\tZcoord\tXvel\tYvel\tZvel\tXdis\tYdis\tZdis\tSxx\tSyy\tSzz\tSxy\tSyz\tSzx\t"
         "Soxx\tSoyy\tSozz\tSoxy\tSoyz\tSozx\tBultPlasticStrain\tShearPlasticStrain\t"
         "G_P1\tG_P2\tG_P3\tG_P4\tG_P5\tG_P6\tUDM_P1\tUDM_P2\tUDM_P3\tUDM_P4\tUDM_P5\tUDM_P6\n"},
        {"spring", SortType::Spring, 19,
         "Iter\tXcoord\tYcoord\tZcoord\tShearStress1\tShearStress2\tNormalStress\t"
         "ShearDis1\tShearDis2\tNormalDis\tCohesive\tTension\tT_Damage_Factor\tS_Damage_Factor\t"
         "UDM_P1\tUDM_P2\tUDM_P3\tUDM_P4\tUDM_P5\tUDM_P6\n"},
        {"particle", SortType::Particle, 23,
         "Iter\tXcoord\tYcoord\tZcoord\tXvel\tYvel\tZvel\tXdis\tYdis\tZdis\tSxx\tSyy\tSzz\tSxy\tSyz\tSzx\t"
         "Soxx\tSoyy\tSozz\tSoxy\tSoyz\tSozx\tBulkPlasticStrain\tShearPlasticStrain\n"},
    };
    // A std::string cannot be built from a null pointer, so a null type is replaced first.
    const std::string word = typeText ? typeText : "";
    const TypeEntry* entry = nullptr;
    for (const TypeEntry& t : types)
        if (word == t.word) entry = &t;
    if (!entry) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("ExportSortedData has no kind %s to export!",
                                                    "ExportSortedData不包含%s这样的类型供输出!"),
                                          word.c_str()) +
                          Accepted_Names_Of({"element", "spring", "particle"}, word));
        return -1;
    }
    if (!Series_Accepted(interval, number)) return -1;
    const SortType type = entry->type;
    const std::size_t columns = entry->columns;
    const char* header = entry->header;
    const std::string path = Work_File_Path("SortResult.txt");
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "%s", header);
    // Has to come before the first Load_State, which overwrites the model that is to be put back.
    KeptModel kept;
    if (!kept.Kept()) return -1;
    Averages averages;
    for (int32_t k = 0; k < number; ++k) {
        if (!Load_State(initial, interval, k)) return -1;
        averages.Reset(columns);
        // Averaging only collects here and gives one line per state after the visit; otherwise
        // each item becomes a line at once. Only node rows ask for the closing tab.
        Visit_Sorted_Rows(type, sel, [&](const std::vector<double>& row) {
            if (average)
                averages.Add(row);
            else
                Write_Row(f, row, type == SortType::Element);
        });
        if (average) averages.Write(f);
        Set_String_To_Host(
            tovrix::FormatC(Kernel_Tr("Sorted data set %d is stored!", "第%d份数据拣选存储完毕!"), k + 1));
    }
    if (!kept.PutBack()) return -1;
    // Output is buffered, so a full disk may show only at the close; its result decides whether
    // the table counts as complete.
    if (out.Close() != 0) return -1;
    Set_String_To_Host(Kernel_Tr("The file \"SortResult.txt\" is written in the current folder",
                                 "当前文件夹下产生\"SortResult.txt\"文件完毕"));
    return 0;
}

}  // namespace

// Works on whatever model the global lists hold now and changes nothing in it, so the caller loads
// the wanted state first. All sums start at 0, which is also the result for an empty list.
std::array<double, 7> System_Energy_Sums() {
    std::array<double, 7> e{};
    for (const BlockElement* el = Elem_List.first; el; el = el->Next) {
        if (el->IfUsed != 1 || el->Model == 0) continue;
        double w = 0.0;
        // Only the elastic part of the strain, total less plastic, stores energy. With one nonzero
        // component, strain 0.001, plastic strain 0.0004 and stress 2e6, w is 1200; a volume of 2
        // then adds 0.5 * 2 * 1200 = 1200.
        for (int i = 0; i < 6; ++i) w += (el->Strain[i] - el->PlasticStrain[i]) * el->Stress[i];
        e[0] += 0.5 * el->Volume * w;
    }
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        // The gravity energy below is counted from the undisplaced position: a mass of 10 that
        // sank by 0.1 under a gravity of -9.8 in z adds -9.8, so sinking lowers the sum.
        if (n->NeighborElemCount() < 1) continue;
        // The displacement, not Coord0 - Coord, which stays 0 without large displacements.
        e[1] += n->Mass() * -(n->Displace()[0] * Gravity[0] + n->Displace()[1] * Gravity[1] +
                              n->Displace()[2] * Gravity[2]);
        // With the virtual mass switched on, the kinetic sum takes VMass(), while the gravity sum
        // above keeps Mass().
        const double m = If_Virtural_Mass ? n->VMass() : n->Mass();
        e[2] += 0.5 * Dot3(n->Velocity(), n->Velocity()) * m;
    }
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        // Has_Target_Face stands before the reads of TargetElem->Model and the call of
        // Local_Force, which both need a valid target.
        if (s->Active != 1 || !Has_Target_Face(s) || !s->Elem || s->Elem->Model <= 0 ||
            s->TargetElem->Model <= 0)
            continue;
        double f[3];
        Local_Force(s, f);
        // Both shear components share Ks; the normal one has Kn.
        e[3] += Half_Over(f[0], s->Ks) + Half_Over(f[1], s->Ks) + Half_Over(f[2], s->Kn);
    }
    double particles[3] = {0.0, 0.0, 0.0};
    kelmor::Call_Hook<kelmor::Hook::Particle_Energy_Sums>(particles);
    e[4] = particles[0];
    e[5] = particles[1];
    e[6] = particles[2];
    return e;
}

extern "C" {

// All states are summed before the file is opened, so a state that cannot be read leaves the file
// of an earlier call untouched. The inner block ends the life of the kept model before writing
// starts.
int Creat_Export_System_Energy_File(int32_t initial, int32_t interval, int32_t number) {
    if (!Series_Accepted(interval, number)) return -1;
    // The three lists grow together: entry i of each belongs to the same state.
    std::vector<int32_t> steps;
    std::vector<double> times;
    std::vector<std::array<double, 7>> sums;
    {
        KeptModel kept;
        if (!kept.Kept()) return -1;
        for (int32_t k = 0; k < number; ++k) {
            if (!Load_State(initial, interval, k)) return -1;
            steps.push_back(Iter_Now);
            times.push_back(Time_Now);
            sums.push_back(System_Energy_Sums());
        }
        if (!kept.PutBack()) return -1;
    }
    const std::string path = Work_File_Path(Kernel_Tr("SystemEnergy.dat", "系统能量.dat"));
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f,
        "时步\t时间\t块体弹性势能\t块体重力势能\t块体动能\t节理弹性势能\t颗粒弹性势能\t颗粒重力势能\t颗粒动能"
        "\n");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Out(f, "%d\t%15.6e\t", steps[i], times[i]);
        for (double v : sums[i]) Out(f, "%15.6e\t", v);
        Out(f, "\n");
    }
    if (out.Close() != 0) return -1;
    Set_String_To_Host(
        Kernel_Tr("The system energy of the typical steps is summed; the file \"SystemEnergy.dat\" is "
                  "written in the current folder!",
                  "典型时步系统能量统计完毕，已在当前文件夹下创建“系统能量.dat”文件!"));
    return 0;
}

int Creat_Export_Volume_Exceed_MagDisp(int32_t initial, int32_t interval, int32_t number, double magvalue) {
    if (!Series_Accepted(interval, number)) return -1;
    // Every state is read before the file is opened: a state that cannot be read keeps the file
    // an earlier call wrote.
    std::string rows;
    {
        KeptModel kept;
        if (!kept.Kept()) return -1;
        for (int32_t k = 0; k < number; ++k) {
            if (!Load_State(initial, interval, k)) return -1;
            int32_t elements = 0;
            double volume = 0.0;
            for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
                // An element without vertices is skipped, as the mean below divides by their
                // number.
                if (e->IfUsed != 1 || e->Model == 0 || e->TotalVertex < 1) continue;
                double sum = 0.0;
                for (int32_t m = 0; m < e->TotalVertex; ++m) sum += Displacement_Length(e->Nodes[m]);
                // The mean of the node lengths is compared, not the length of the mean
                // displacement: two halves moving 2 in opposite directions still give 2. Lengths
                // of 0.1, 0.2, 0.3 and 0.4 average 0.25 and pass a limit of 0.2; the element then
                // counts with its full volume.
                if (sum / e->TotalVertex >= magvalue) {
                    ++elements;
                    volume += e->Volume;
                }
            }
            // Springs are judged one by one by their own node, whether or not their element was
            // counted above, and need not be in contact.
            int32_t springs = 0;
            double area = 0.0;
            for (const ContactSpring* s = Spring_List.first; s; s = s->Next)
                if (s->Active == 1 && s->Node && Displacement_Length(s->Node) >= magvalue) {
                    ++springs;
                    area += Spring_Area_Value(s);
                }
            rows += tovrix::FormatC("%d\t%15.5e\t%d\t%15.5e\t%d\t%15.5e\n", Iter_Now, Time_Now, elements,
                                    volume, springs, area);
        }
        if (!kept.PutBack()) return -1;
    }
    const std::string path = Work_File_Path(
        Kernel_Tr("ElementsAndSpringsAboveDisplacement.dat", "总位移大于设定值的单元及弹簧信息.dat"));
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "时步\t时间\t单元个数\t单元体积\t弹簧个数\t弹簧面积\n");
    Out(f, "%s", rows.c_str());
    if (out.Close() != 0) return -1;
    Set_String_To_Host(Kernel_Tr(
        "The text file \"ElementsAndSpringsAboveDisplacement.dat\" is written in the current folder!",
        "已在当前文件夹下产生名为 \"总位移大于设定值的单元及弹簧信息.dat\" 的文本文件!"));
    return 0;
}

int Creat_Monitor_File_Post(int32_t initial, int32_t interval, int32_t number) {
    if (interval < 1) {
        // Monitor_Iter becomes the interval, and the event counts of the global values divide by it.
        Kernel_MessageBox(tovrix::FormatC(
            "Error! The interval %d of the saved states should be at least 1; no monitor file is written.",
            interval));
        return -1;
    }
    if (!Series_Accepted(interval, number)) return -1;
    // Every state is read before the file is opened, as above.
    std::string rows;
    // Monitor_Iter is a global that the calculation uses as well. It is borrowed for the loop and
    // must get its old value back on every path after the change.
    const int32_t keptIter = Monitor_Iter;
    int result = 0;
    {
        KeptModel kept;
        if (!kept.Kept()) return -1;
        Monitor_Iter = interval;
        for (int32_t k = 0; k < number; ++k) {
            if (!Load_State(initial, interval, k)) {
                // Leaves the loop instead of returning, so that Monitor_Iter and the model are
                // still restored below.
                result = -1;
                break;
            }
            // Comes after the load and before the monitors are read, so that the nodal strains and
            // stresses belong to this state and not to the one before.
            Renew_Nodal_Strain_Stress();
            rows += tovrix::FormatC("%10d\t%15.6e\t", Iter_Now, Time_Now);
            // One column per monitor in table order, the order in which the header line names the
            // quantities.
            for (const MonitorPoint& m : MonitorTable)
                rows += tovrix::FormatC("%15.6e\t", Monitor_Current_Value(m));
            rows += "\n";
        }
        Monitor_Iter = keptIter;
        if (!kept.PutBack()) result = -1;
    }
    // A state that failed to load and a model that could not be put back both end here, before the
    // file is opened.
    if (result != 0) return -1;
    const std::string path = Work_File_Path("PostMonitor.dat");
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "%s\t%s\t", "iter", "time_now");
    for (const MonitorPoint& m : MonitorTable) Out(f, "%s\t", m.Quantity.c_str());
    Out(f, "\n");
    Out(f, "%s", rows.c_str());
    if (out.Close() != 0) return -1;
    Set_String_To_Host(Kernel_Tr("The text file \"PostMonitor.dat\" is written in the current folder!",
                                 "已在当前文件夹下产生名为 \"PostMonitor.dat\" 的文本文件!"));
    return 0;
}

// x, y and z each point to two values, low then high; they are laid side by side in the order
// InBox expects.
int PrintSortResultRangeXYZ(const char* exportType, bool average, int32_t initial, int32_t interval,
                            int32_t number, const double x[2], const double y[2], const double z[2]) {
    SortSelection sel;
    sel.byBox = true;
    const double box[6] = {x[0], x[1], y[0], y[1], z[0], z[1]};
    std::copy_n(box, 6, sel.box);
    return Print_Sorted(exportType, average, initial, interval, number, sel);
}

// The two numbers mean different things by type: an inclusive range of groups for "element", the
// two sides of the contact for "spring"; for "particle" they are handed to the hook as given.
int PrintSortResultRangeGroup(const char* exportType, bool average, int32_t initial, int32_t interval,
                              int32_t number, int32_t groupLow, int32_t groupUp) {
    SortSelection sel;
    sel.byBox = false;
    sel.groupLow = groupLow;
    sel.groupUp = groupUp;
    return Print_Sorted(exportType, average, initial, interval, number, sel);
}

}  // extern "C"
