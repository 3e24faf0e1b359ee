/*
 * Writes the result files of the current step and then has the data published to the host. The
 * interval hook and the direct command share Result_Files, where each output depends on its own
 * switch; only the interval path looks at the convergence state and publishes. The table writers
 * walk the global node and element lists and name their files by Iter_Now, so a second call in the
 * same step targets the same names. Gas, bar, GiD and state-dump output is left to hooks.
 */
#include "kernel/output/periodic_output.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/result_folder.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/output/output_files.h"
#include "kernel/output/result_stream.h"
#include "platform/numbers.h"

namespace {

// The format must take exactly one int, the step: "%i.C_F" at step 500 gives 500.C_F in the Result
// folder.
std::string Iter_File(const char* format) {
    return Result_File_Path(tovrix::FormatC(format, Iter_Now));
}

uint64_t Gas_Cells() {
    return kelmor::Call_Hook<kelmor::Hook::Gas_Cell_Count>();
}

// A NaN in any component gives three zeros instead of reaching the principal stress routine. The
// Tecplot writer reads out[2] as the largest value and out[0] as the smallest.
void Principal_Values(const double s[6], double out[3]) {
    for (int i = 0; i < 6; ++i)
        if (std::isnan(s[i])) {
            out[0] = out[1] = out[2] = 0.0;
            return;
        }
    double dirs[9];
    Cal_Principal_Stress(s, out, dirs);
}

// The state dump of the step, when a dump writer exists.
void Save_Step() {
    const auto writer = kelmor::Kernel_Modules().GetHook<kelmor::Hook::Output_Save>();
    // Checked before the path is built, because Result_Dir_For_Writing makes the folder when it is
    // missing.
    if (!SaveFile_Out || !writer) return;
    const std::string path = tovrix::FormatC("%s//%d.sav", Result_Dir_For_Writing().c_str(), Iter_Now);
    writer(path.c_str());
}

void Result_Files() {
    OutputMsrFrame();
    WritePatranNodeResults();
    OutputCFFile();
    OutputTecplotFiles();
    WriteBarInfoFile();
    if (GiD_Out) kelmor::Call_Hook<kelmor::Hook::AppendGiDPostResults>();
    Save_Step();
}

}  // namespace

// Chooses between the deferred and the immediate publish hook in OutputResultAtInterval.
bool Output_After_Solve = false;
// Only the value 1 turns the failure history file on.
uint8_t Failure_History_Out = 0;

KELMOR_MODULE(periodic_output) {
    modules.SetHook<kelmor::Hook::OutputResultAtInterval>(&OutputResultAtInterval);
}

// Trace of the plastic strain: the shear components p[3] to p[5] play no part.
double Plastic_Bulk_Measure(const double p[6]) {
    return p[0] + p[1] + p[2];
}

// Norm of the deviatoric part. Each shear term counts twice because a symmetric tensor holds it
// twice. For p = {3, 0, 0, 0, 0, 0} the mean is 1 and the result is sqrt(4 + 1 + 1), about 2.449;
// three equal normal components without shear give 0.
double Plastic_Shear_Measure(const double p[6]) {
    const double m = Plastic_Bulk_Measure(p) / 3.0;
    return std::sqrt((p[0] - m) * (p[0] - m) + (p[1] - m) * (p[1] - m) + (p[2] - m) * (p[2] - m) +
                     2 * p[3] * p[3] + 2 * p[4] * p[4] + 2 * p[5] * p[5]);
}

extern "C" {

void OutputResultAtInterval() {
    // A state of -1 skips the files as well as the publishing.
    if (Cal_Converge_State == -1) return;
    Result_Files();
    if (!Auto_Put_Data_To_Host) return;
    if (Output_After_Solve)
        kelmor::Call_Hook<kelmor::Hook::Output_Defer_Publish>();
    else
        kelmor::Call_Hook<kelmor::Hook::Output_Publish>();
}

// Writes on demand whatever the convergence state is, and publishes nothing. The 0 does not tell
// whether the files were written: the writers report their own failures.
int Dyna_OutputModelResult() {
    Result_Files();
    return 0;
}

void OutputMsrFrame() {
    if (Msr_Out) MsrFile_AppendFrame();
}

void WritePatranNodeResults() {
    if (!Patran_Out) return;
    const std::string disp = Iter_File("displace_%i.dis");
    const std::string stress = Iter_File("stress_strain_%i.nod");
    WriteNodeResultTables(disp.c_str(), stress.c_str());
}

void WriteNodeResultTables(const char* displacementPath, const char* stressPath) {
    // The displacement table goes on with the nodes of the bars, in bar order.
    const int32_t rows = Total_Node_Num;
    // The bar node count is asked for only when there are bars. With 100 block nodes and 10 bar
    // nodes the displacement table has 110 rows and the stress table stays at 100.
    const uint64_t barNodes =
        Bar_Record_Count() > 0 ? kelmor::Call_Hook<kelmor::Hook::Bar_Node_Record_Count>() : 0;
    const int32_t dispRows = rows + static_cast<int32_t>(barNodes);
    std::vector<double> disp(static_cast<size_t>(dispRows) * 3, 0.0);
    std::vector<double> stress(static_cast<size_t>(rows) * 14, 0.0);
    int32_t k = 0;
    // Rows follow the list order. The bound on k keeps a list longer than Total_Node_Num inside
    // the arrays; a shorter list leaves its last rows zero.
    for (const BlockNode* n = Node_List.first; n && k < rows; n = n->Next, ++k) {
        double* d = &disp[size_t(k) * 3];
        if (Mechanic_Cal) {
            // Without mechanics the same three columns carry the seepage velocity of nodes that
            // have pore data; otherwise they stay zero.
            for (int i = 0; i < 3; ++i) d[i] = n->Displace()[i];
        } else if (Config_PoreSeepage && n->PoreData) {
            d[0] = n->PoreData->FXVel;
            d[1] = n->PoreData->FYVel;
            d[2] = n->PoreData->FZVel;
        }
        if (n->NeighborElemCount() <= 0) continue;  // no element with a model: 14 zeros
        // Columns 0 to 5 hold stress, 6 to 11 strain, 12 and 13 the two plastic measures; the 14
        // here must agree with the allocation and with the column count given to the writer.
        double* s = &stress[size_t(k) * 14];
        for (int i = 0; i < 6; ++i) s[i] = Node_Averages(n).Stress[i];
        for (int i = 0; i < 6; ++i) s[6 + i] = Node_Averages(n).Strain[i];
        s[12] = Plastic_Bulk_Measure(Node_Averages(n).PlasticStrain);
        s[13] = Plastic_Shear_Measure(Node_Averages(n).PlasticStrain);
    }
    static const char* const Bar_Disp_Keys[3] = {"a_xdis", "a_ydis", "a_zdis"};
    // Bar nodes are numbered from 0 for the hook and land behind the block rows: with 100 block
    // nodes, bar node 0 starts at index 300.
    for (uint64_t b = 0; b < barNodes; ++b)
        for (int i = 0; i < 3; ++i)
            disp[(size_t(rows) + b) * 3 + i] = kelmor::Call_Hook<kelmor::Hook::Bar_Monitor_Value>(
                static_cast<int32_t>(b), std::string(Bar_Disp_Keys[i]));
    Write_Patran_Nodal_Result_File(displacementPath, "special", "disp", "dispxyz", dispRows, 0, 0.0, 0, 3,
                                   disp.data());
    Write_Patran_Nodal_Result_File(stressPath, "special", "stress and strain", "stress_strain", rows, 0, 0.0,
                                   0, 14, stress.data());
}

// Writes a row-major table, so values must hold at least rows * columns numbers. The counts in the
// second line let a reader size the table.
int Write_Patran_Nodal_Result_File(const char* path, const char* title, const char* subtitle1,
                                   const char* subtitle2, int32_t rows, int32_t a, double b, int32_t c,
                                   int32_t columns, const double* values) {
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "%s\n", title);
    Out(f, "%9d%9d%15.6E%9d%9d\n", rows, a, b, c, columns);
    Out(f, "%s\n", subtitle1);
    Out(f, "%s\n", subtitle2);
    for (int32_t i = 0; i < rows; ++i) {
        Out(f, "%8d", i + 1);
        for (int32_t j = 0; j < columns; ++j) {
            // Breaks the line before every sixth, eleventh and so on value: 14 columns give lines
            // of 5, 5 and 4 values, while 3 columns stay on one line.
            if (j > 0 && j % 5 == 0) Out(f, "\n");
            Out(f, "%13.5E", values[size_t(i) * columns + j]);
        }
        Out(f, "\n");
    }
    // Closed here rather than by the destructor, which would discard the -1 of a failed write.
    return out.Close();
}

void OutputCFFile() {
    if (!Flac3D_Out) return;
    WriteCFFile(Iter_File("%i.C_F").c_str());
}

// Writes three lines for each node (position, velocity, displacement) and then one line for each
// used element. No counts are written between the two parts.
int WriteCFFile(const char* path) {
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        Out(f, "%15.6e\t%15.6e\t%15.6e\n", n->Coord()[0], n->Coord()[1], n->Coord()[2]);
        Out(f, "%15.6e\t%15.6e\t%15.6e\n", n->Velocity()[0], n->Velocity()[1], n->Velocity()[2]);
        Out(f, "%15.6e\t%15.6e\t%15.6e\n", n->Displace()[0], n->Displace()[1], n->Displace()[2]);
    }
    // Indexed by the model number, so the order must follow the enumeration from Model_None to
    // Model_MC; the range check below guards the index.
    static const char* const Model_Words[] = {"null", "elastic", "drucker", "mohr"};
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        Out(f, "%15.6e\t%d\t", e->Density, e->Group);
        if (e->Model >= Model_None && e->Model <= Model_MC) Out(f, "%s\t", Model_Words[e->Model]);
        Out(f, "%d\t", e->State);
        for (double v : {e->Young, e->Poisson, e->FrictionAngle, e->Tension, e->Cohesion, e->DilationAngle})
            Out(f, "%15.6e\t", v);
        for (double v : e->Stress) Out(f, "%15.6e\t", v);
        Out(f, "\n");
    }
    return out.Close();
}

// The block mesh and the gas cells go to separate files, each written only when its count is above
// zero.
void OutputTecplotFiles() {
    if (!Tecplot_Out) return;
    if (Total_Block_Num > 0) WriteTecplotMeshFile(Iter_File("tec_%i.dat").c_str());
    if (Gas_Cells() > 0)
        kelmor::Call_Hook<kelmor::Hook::ShockWave_Write_Tecplot>(Iter_File("skwave_%i.plt").c_str());
}

int WriteTecplotMeshFile(const char* path) {
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    // The zone header states this count before the connectivity, so the filter must stay the same
    // as in the element loop at the end.
    int32_t lines = 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && e->Model != Model_None) ++lines;
    const BlockElement* first = Elem_List.first;
    // The first element alone decides the zone type, so the list must not mix 2D and 3D elements.
    // An empty list gives the quadrilateral type.
    const char* zone = (!first || Elem_Type_Is_2D(first->ElemType)) ? "N=%d, E=%d, ZONETYPE=FEQUADRILATERAL\n"
                                                                    : "N=%d, E=%d, ZONETYPE=FEBrick\n";
    if (Mechanic_Cal) {
        Out(f, "TITLE = \"ZOZI Mesh to Tecplot Version 10\"\n");
        Out(f,
            "VARIABLES = \"X\" \"Y\" \"Z\" \"XVEL\" \"YVEL\" \"ZVEL\"\t\"XDISP\" \"YDISP\" \"ZDISP\" \"SXX\" "
            "\"SYY\" "
            "\"SZZ\" \"SXY\" \"SYZ\" \"SXZ\" \"PrinMax\" \"PrinMid\" \"PrinMin\" \"Bulk_Strain\" "
            "\"Shear_Strain\" \n");
        Out(f, "ZONE T=\"Tecplot v10\"\n");
        Out(f, zone, Total_Node_Num, lines);
        Out(f, "DATAPACKING=POINT\n");
        Out(f, "DT=(");
        // One SINGLE for each of the 20 variables; a new variable changes the name list, this
        // count and the value array together.
        for (int i = 0; i < 20; ++i) Out(f, i ? " SINGLE" : "SINGLE");
        Out(f, ")\n");
        for (const BlockNode* n = Node_List.first; n; n = n->Next) {
            double pr[3];
            Principal_Values(Node_Averages(n).Stress, pr);
            // The order must match the VARIABLES line. The principal values are taken in reverse
            // because PrinMax comes first there.
            double v[20] = {n->Coord()[0],
                            n->Coord()[1],
                            n->Coord()[2],
                            n->Velocity()[0],
                            n->Velocity()[1],
                            n->Velocity()[2],
                            n->Displace()[0],
                            n->Displace()[1],
                            n->Displace()[2],
                            Node_Averages(n).Stress[0],
                            Node_Averages(n).Stress[1],
                            Node_Averages(n).Stress[2],
                            Node_Averages(n).Stress[3],
                            Node_Averages(n).Stress[4],
                            Node_Averages(n).Stress[5],
                            pr[2],
                            pr[1],
                            pr[0],
                            Plastic_Bulk_Measure(Node_Averages(n).PlasticStrain),
                            Plastic_Shear_Measure(Node_Averages(n).PlasticStrain)};
            for (int i = 0; i < 20; ++i) Out(f, i < 19 ? "%15.6e\t" : "%15.6e\n", v[i]);
        }
    } else if (Config_PoreSeepage && PoreSeepage_Cal) {
        Out(f,
            "VARIABLES = \"X\" \"Y\" \"Z\"  \"xvel\" \"yvel\" \"zvel\" \"mag_vel\" \"pp\" \"discharge\" "
            "\"satruration\" \n");
        Out(f, zone, Total_Node_Num, lines);
        Out(f, "DT=(SINGLE SINGLE SINGLE SINGLE SINGLE SINGLE SINGLE SINGLE  SINGLE SINGLE)\n");
        for (const BlockNode* n = Node_List.first; n; n = n->Next) {
            // A node without pore data still gets its line from a default record, since N promises
            // a line for each node.
            const NodePoreData p = n->PoreData ? *n->PoreData : NodePoreData{};
            // Clamps to 0..1, so 1.2 becomes 1 and -0.1 becomes 0. fmax returns its numeric
            // argument when the other is NaN, so a NaN also becomes 0.
            double sat = std::fmin(std::fmax(p.Sat, 0.0), 1.0);
            // With all three coefficients zero the saturation is written as 0, whatever the node
            // stores.
            if (p.KCoeff1 == 0.0 && p.KCoeff2 == 0.0 && p.KCoeff3 == 0.0) sat = 0.0;
            const double mag = std::sqrt(p.FYVel * p.FYVel + p.FXVel * p.FXVel + p.FZVel * p.FZVel);
            for (double v : {n->Coord()[0], n->Coord()[1], n->Coord()[2], p.FXVel, p.FYVel, p.FZVel, mag,
                             n->PoreP(), p.Discharge, sat})
                Out(f, "%15.6e\t", v);
            Out(f, "\n");
        }
    }
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model == Model_None) continue;
        // The ids go out unchanged, and Tecplot reads them as positions from 1 among the node
        // lines, so they must agree with the order of Node_List.
        const int32_t* id = e->NodeIds;
        int32_t row[8];
        int count = 8;
        // Zones here take four or eight corners per element, so shapes with fewer nodes repeat
        // some. A triangle 4 7 9 becomes 4 7 9 9, and a tetrahedron 1 2 3 4 becomes 1 2 3 3 4 4 4
        // 4.
        switch (e->ElemType) {
            case ElemType_Triangle:
                row[0] = id[0], row[1] = id[1], row[2] = row[3] = id[2], count = 4;
                break;
            case ElemType_Quad:
                for (int i = 0; i < 4; ++i) row[i] = id[i];
                count = 4;
                break;
            case ElemType_Tet:
                row[0] = id[0], row[1] = id[1], row[2] = row[3] = id[2];
                row[4] = row[5] = row[6] = row[7] = id[3];
                break;
            case ElemType_Pyramid:
                // Base below the apex ("A B C D E E E E"): the apex-first order "E E E E A B C D"
                // describes an inverted brick of negative volume.
                for (int i = 0; i < 4; ++i) row[i] = id[i];
                row[4] = row[5] = row[6] = row[7] = id[4];
                break;
            case ElemType_Wedge:
                // The four-node side 0, 2, 5, 3 serves as the base and the opposite edge 1-4 is
                // doubled as the top: ids 1 to 6 give 1 3 6 4 2 2 5 5.
                row[0] = id[0], row[1] = id[2], row[2] = id[5], row[3] = id[3];
                row[4] = row[5] = id[1], row[6] = row[7] = id[4];
                break;
            default:
                for (int i = 0; i < 8; ++i) row[i] = id[i];
                break;
        }
        for (int i = 0; i < count; ++i) Out(f, "%d\t", row[i]);
        Out(f, "\n");
    }
    return out.Close();
}

// Lists the failed elements and then the failed springs, with the row number starting again at 1
// for the springs. Result_Files does not call it. A step of 0 in FailIter or BrokenIter counts as
// not failed.
void WriteFailureHistoryFile() {
    if (Failure_History_Out != 1) return;
    OutputFile out(Iter_File("block_spring_state_%i.dat").c_str(), "w");
    if (!out) return;
    std::FILE* f = out.get();
    const char* stars = "*********************************************************************\n";
    Out(f, "%s", stars);
    // The text is itself the format, so a percent sign in either language would have to be
    // doubled.
    Out(f, Kernel_Tr("Steps and centroids of the failed block elements:\n",
                     "出现破坏的块体单元的时步及体心位置如下所示：\n"));
    Out(f, "%s", stars);
    int32_t row = 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && e->Model != Model_None && e->FailIter > 0)
            Out(f, "%d\t%d\t%15.6e\t%15.6e\t%15.6e\n", ++row, e->FailIter, e->Centroid[0], e->Centroid[1],
                e->Centroid[2]);
    Out(f, "%s", stars);
    Out(f,
        Kernel_Tr("Steps and positions of the failed springs:\n", "出现破坏的弹簧的时步及位置如下所示：\n"));
    Out(f, "%s", stars);
    row = 0;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next)
        if (s->Active == 1 && s->BrokenIter > 0) {
            // The position comes from the spring's node, so an active broken spring must have one;
            // a missing NodeArea is written as 0.
            const double* x = s->Node->Coord();
            Out(f, "%d\t%d\t%15.6e\t%15.6e\t%15.6e\t%15.6e\n", ++row, s->BrokenIter, x[0], x[1], x[2],
                s->NodeArea ? *s->NodeArea : 0.0);
        }
    out.Close();
}

void WriteBarInfoFile() {
    // The tables of the bars are written by the bars module.
    if (!Bar_Out || Bar_Record_Count() == 0) return;
    kelmor::Call_Hook<kelmor::Hook::Bar_Write_Info_File>(
        Result_File_Path(tovrix::FormatC("BarInfo_%d.txt", Iter_Now)).c_str());
}

}  // extern "C"
