/*
 * Evaluates loads that follow a sine, a line or a sampled table and writes them into the nodes at
 * the current time. CalDynaBoundKernel walks the three tables each cycle; for each record the
 * value comes from the form functions, and is then scaled by the record's coefficients. Forces and
 * tractions go into InternalForce, whereas velocity records write FixedVel and also raise and drop
 * the fixity flags. The module block at the end hooks this into the cycle, the clear-all and the
 * load reset. File reading stands apart: it only fills a sample list for its caller.
 */
#include "kernel/conditions/time_history_loads.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "platform/input_file.h"
#include "platform/numbers.h"

std::vector<DynaBound> DynaVelBounds;
std::vector<DynaBound> DynaForceBounds;
std::vector<DynaFaceBound> DynaFaceBounds;
// These counts are kept beside the tables and have to be zeroed with them; the cycle loops run
// over the vectors and do not read the counts.
int32_t DynaVelBoundCount = 0;
int32_t DynaForceBoundCount = 0;
int32_t DynaFaceBoundCount = 0;

namespace {

// Coefficients up to this size count as zero when deciding which velocity components a record
// fixes and releases.
constexpr double Coeff_Zero = 1e-20;

// Linear between the two samples: (0, 0) and (2, 10) give 2.5 at t = 0.5. Call it only for a pair
// that brackets t, since that makes b.Time greater than a.Time and keeps the divisor from being
// zero.
inline double File_Pair_Value(const DynaFunction& f, int32_t k, double t) {
    const TimeSample& a = f.Samples[k];
    const TimeSample& b = f.Samples[k + 1];
    return a.Value + (b.Value - a.Value) / (b.Time - a.Time) * (t - a.Time);
}

// Half open, so neighbouring pairs do not both claim a shared time: with samples at 0, 1 and 2, t
// = 1 belongs to the second pair. The last sample time lies outside, and a pair with equal or
// falling times brackets nothing.
inline bool Brackets(const DynaFunction& f, int32_t k, double t) {
    return f.Samples[k].Time <= t && t < f.Samples[k + 1].Time;
}

// Face force: the first bracketing pair, searched once per record and cycle.
bool Face_Record_Value(const DynaFaceBound& r, double t, double* value) {
    if (r.IsSine == 1) return Dyna_Sine_Value(r, t, value);
    if (r.IsLine == 1) return Dyna_Line_Value(r, t, value);
    if (r.IsFile == 1) {
        const int32_t k = Dyna_File_Pair(r, t);
        if (k < 0) return false;
        *value = File_Pair_Value(r, k, t);
        return true;
    }
    return false;
}

void Apply_Face_Record(const DynaFaceBound& r, double t) {
    double value;
    // While the form is inactive value is not set, so the record must be left here.
    if (!Face_Record_Value(r, t, &value)) return;
    const bool local = If_Local_Apply == 1;
    for (int32_t i = 0; i < r.FaceCount; ++i) {
        BlockElement* e = r.Elems[i];
        const ElemFace& face = e->Faces[r.FaceIds[i]];
        // The normal and the area shares are read from the face at each evaluation, not stored in
        // the record.
        const double* n = face.Normal();
        double nxd[3];
        Cross3(n, Local_Apply_Dir, nxd);
        for (int32_t k = 0; k < face.NodeCount; ++k) {
            BlockNode* node = e->Nodes[face.Nodes[k]];
            const double q = value * face.NodeArea()[k];
            double F[3];
            if (r.if_set != 0) {
                // Along the normal only coeff[2] counts: value 3, area share 2 and coeff[2] = -1
                // give F = -6 n. The other two coefficients act only with the local direction on.
                for (int c = 0; c < 3; ++c) F[c] = q * r.coeff[2] * n[c];
                if (local)
                    for (int c = 0; c < 3; ++c)
                        F[c] += q * r.coeff[0] * Local_Apply_Dir[c] + q * r.coeff[1] * nxd[c];
            } else {
                for (int c = 0; c < 3; ++c) F[c] = q * r.coeff[c];
            }
            // Subtracted because InternalForce carries the opposite sign to a load: a positive F
            // pushes the node along the positive axis.
            for (int c = 0; c < 3; ++c) node->InternalForce()[c] -= F[c];
        }
    }
}

void Add_Node_Force(const DynaBound& r, double value) {
    for (BlockNode* node : r.Nodes)
        for (int c = 0; c < 3; ++c) node->InternalForce()[c] -= value * r.coeff[c];
}

// Force: every bracketing pair of a file adds its value.
void Apply_Force_Record(const DynaBound& r, double t) {
    double value;
    if (r.IsSine == 1) {
        if (Dyna_Sine_Value(r, t, &value)) Add_Node_Force(r, value);
    } else if (r.IsLine == 1) {
        if (Dyna_Line_Value(r, t, &value)) Add_Node_Force(r, value);
    } else if (r.IsFile == 1) {
        // With rising sample times at most one pair matches. If times step back, as in 0, 2, 1, 3,
        // both the first and the last pair match at t = 1.5 and both values are added, whereas a
        // face record takes the first only. Fewer than two samples give no force.
        for (int32_t k = 0; k + 1 < r.SampleCount; ++k)
            if (Brackets(r, k, t)) Add_Node_Force(r, File_Pair_Value(r, k, t));
    }
}

void Set_Node_Velocity(const DynaBound& r, double value) {
    for (BlockNode* node : r.Nodes) {
        // A component with coefficient 0 keeps the FixedVel it already has. With if_set = 1 it is
        // still flagged as fixed below, so the node is held at that earlier value.
        for (int c = 0; c < 3; ++c)
            if (r.coeff[c] != 0.0 || std::isnan(r.coeff[c])) node->FixedVel()[c] = value * r.coeff[c];
        for (int c = 0; c < 3; ++c)
            if (r.if_set == 1 || std::fabs(r.coeff[c]) > Coeff_Zero) node->IfFixVel()[c] = 1;
    }
}

// Uses the same test as the flags in Set_Node_Velocity, so the two must change together or a
// component would stay fixed. Only the flag is dropped, whoever raised it; FixedVel keeps its last
// value.
void Release_Node_Velocity(const DynaBound& r) {
    for (BlockNode* node : r.Nodes)
        for (int c = 0; c < 3; ++c)
            if (r.if_set == 1 || std::fabs(r.coeff[c]) > Coeff_Zero) node->IfFixVel()[c] = 0;
}

// Before its start a record leaves the nodes alone; from its end on it releases them again in each
// cycle. Records run in table order, so on a shared node the later record has the last word.
void Apply_Velocity_Record(const DynaBound& r, double t) {
    double value;
    if (r.IsSine == 1) {
        if (Dyna_Sine_Value(r, t, &value))
            Set_Node_Velocity(r, value);
        else if (t >= r.fFinTime)
            Release_Node_Velocity(r);
    } else if (r.IsLine == 1) {
        if (Dyna_Line_Value(r, t, &value))
            Set_Node_Velocity(r, value);
        else if (t >= r.fT1)
            Release_Node_Velocity(r);
    } else if (r.IsFile == 1) {
        for (int32_t k = 0; k + 1 < r.SampleCount; ++k) {
            if (Brackets(r, k, t)) Set_Node_Velocity(r, File_Pair_Value(r, k, t));
            // Passed pairs release and the current pair sets again. With times 0, 1, 2 and t = 1.5
            // the first pair drops the flags and the second raises them, so the ascending walk
            // matters. Once t reaches the last time only releases remain.
            if (t >= r.Samples[k + 1].Time) Release_Node_Velocity(r);
        }
    }
}

// Clear-all: the target lists and samples, then (a later step) the tables and counts.
template <class Record>
void Free_Record_Lists(std::vector<Record>& table) {
    for (Record& r : table) {
        // Swapping with an empty temporary gives the memory back, which clear() need not do. The
        // record itself stays in the table, and with its counts at 0 and its lists empty it no
        // longer acts.
        std::vector<TimeSample>().swap(r.Samples);
        r.SampleCount = 0;
        // Must be a compile-time choice: DynaFaceBound has no Nodes and DynaBound no Elems, so the
        // branch not taken would not compile.
        if constexpr (std::is_same_v<Record, DynaBound>) {
            std::vector<BlockNode*>().swap(r.Nodes);
            r.NodeCount = 0;
        } else {
            std::vector<BlockElement*>().swap(r.Elems);
            std::vector<int32_t>().swap(r.FaceIds);
            r.FaceCount = 0;
        }
    }
}

void Free_Time_History_Lists() {
    Free_Record_Lists(DynaVelBounds);
    Free_Record_Lists(DynaForceBounds);
    Free_Record_Lists(DynaFaceBounds);
}

void Empty_Time_History_Tables() {
    std::vector<DynaBound>().swap(DynaVelBounds);
    std::vector<DynaBound>().swap(DynaForceBounds);
    std::vector<DynaFaceBound>().swap(DynaFaceBounds);
    DynaVelBoundCount = DynaForceBoundCount = DynaFaceBoundCount = 0;
}

// Does in one go what the clear-all spreads over two steps.
void Reset_Time_History_To_Load() {
    Free_Time_History_Lists();
    Empty_Time_History_Tables();
}

}  // namespace

bool Dyna_Sine_Value(const DynaFunction& f, double t, double* value) {
    // Written as a negated range so that a NaN time or bound also counts as inactive; value is
    // then left untouched.
    if (!(f.fBegTime <= t && t < f.fFinTime)) return false;
    // tau is the phase angle since the start, and damping decays on it. With start 1, period 4,
    // amplitude 2, no damping and no initial phase, t = 2 gives tau = Pi / 2 and the value 2.
    const double tau = (t - f.fBegTime) * 2.0 * Pi / f.fCycle;
    *value = f.fAmp * std::exp(-f.fKesai * tau) * std::sin(tau + f.fIniPhase);
    return true;
}

bool Dyna_Line_Value(const DynaFunction& f, double t, double* value) {
    // Equal times leave an empty window, so the division below is never reached with a zero
    // divisor. From (1, 10) to (3, 20), t = 2 gives 15.
    if (!(f.fT0 <= t && t < f.fT1)) return false;
    *value = f.fV0 + (f.fV1 - f.fV0) / (f.fT1 - f.fT0) * (t - f.fT0);
    return true;
}

int32_t Dyna_File_Pair(const DynaFunction& f, double t, int32_t from) {
    for (int32_t k = from < 0 ? 0 : from; k + 1 < f.SampleCount; ++k)
        if (Brackets(f, k, t)) return k;
    return -1;
}

// A file that gives no usable samples (missing, no count first, short, or not finite) is refused
// with a text rather than read as a record without samples, which would never act and say nothing.
std::string Read_Time_History_File(const std::string& path, std::vector<TimeSample>& out) {
    std::string text;
    tovrix::InputFileStatus status = tovrix::InputFileStatus::Ok;
    if (!tovrix::ReadInputFile(path, tovrix::kTextFileBound, text, &status)) {
        if (status == tovrix::InputFileStatus::Ok)
            return tovrix::FormatC(
                Kernel_Tr("The file %s cannot be read, please check!\n", "无法读取文件%s，请检查!\n"),
                path.c_str());
        return tovrix::FormatC(Kernel_Tr("The file %s cannot be opened; please check that the file exists "
                                         "and that its name is right!\n",
                                         "无法打开文件%s，请检查文件是否存在，或文件名是否正确!\n"),
                               path.c_str());
    }
    tovrix::DropUtf8Mark(text);
    size_t pos = 0;
    int32_t count = 0;
    // A count of 0 is accepted and yields an empty list.
    if (!tovrix::ScanInt32(text, pos, count) || count < 0)
        return tovrix::FormatC(Kernel_Tr("The first number of the time-history file %s should be the sample "
                                         "count (a non-negative integer), please check!\n",
                                         "时程文件%s的第一个数应为样本个数（非负整数），请检查!\n"),
                               path.c_str());
    // Filled apart from out, so that a refusal halfway leaves the caller's list unchanged. It
    // grows as pairs are read, so a large declared count takes no memory in advance.
    std::vector<TimeSample> samples;
    for (int32_t i = 0; i < count; ++i) {
        TimeSample s;
        const bool scanned = tovrix::ScanDouble(text, pos, s.Time) && tovrix::ScanDouble(text, pos, s.Value);
        // A time or value of nan or inf is no number the history can be read by.
        if (!scanned || !std::isfinite(s.Time) || !std::isfinite(s.Value)) {
            // Tells a file that simply ends from one with an unreadable token. A last pair that
            // has a time but no value is not counted: 5 declared with three and a half pairs
            // reports 3.
            const bool atEnd = !scanned && text.find_first_not_of(" \t\r\n\v\f", pos) == std::string::npos;
            if (atEnd)
                return tovrix::FormatC(
                    Kernel_Tr(
                        "The time-history file %s declares %d samples but holds only %d, please check!\n",
                        "时程文件%s声明了%d个样本，但只有%d个，请检查!\n"),
                    path.c_str(), count, i);
            return tovrix::FormatC(
                Kernel_Tr(
                    "The time-history file %s: sample %d holds a number that cannot be read, please check!\n",
                    "时程文件%s的第%d个样本含有无法读取的数，请检查!\n"),
                path.c_str(), i + 1);
        }
        samples.push_back(s);
    }
    out = std::move(samples);
    return {};
}

extern "C" void CalDynaBoundKernel() {
    // Read once, so all records of a cycle see the same time.
    const double t = Time_Now;
    for (const DynaFaceBound& r : DynaFaceBounds) Apply_Face_Record(r, t);
    for (const DynaBound& r : DynaForceBounds) Apply_Force_Record(r, t);
    for (const DynaBound& r : DynaVelBounds) Apply_Velocity_Record(r, t);
}

// The clear-all has separate slots for the lists and for the tables with their counts, so both
// functions are registered; the load reset needs only the combined one.
KELMOR_MODULE(time_history_loads) {
    modules.AddLoadReset("time_history_loads", &Reset_Time_History_To_Load);
    modules.SetCycleStep(kelmor::CycleSlot::TimeHistoryLoads, &CalDynaBoundKernel);
    modules.SetClearStep(kelmor::ClearSlot::TimeHistoryLoads, &Free_Time_History_Lists);
    modules.SetClearStep(kelmor::ClearSlot::TimeHistoryCounts, &Empty_Time_History_Tables);
}
