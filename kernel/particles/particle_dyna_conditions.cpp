/*
 * Turns each setter call into a load record, keeps the records in one global list and plays that
 * list back onto the particles. A setter goes through Start, which checks the word and picks the
 * particles, then fills in the fields of its time function and hands the record to Append.
 * DEM_Cal_DynaBound asks Values_At for the values at Time_Now and either writes them as fixed
 * velocities through Apply_Velocity or takes them off InternalForce. Records hold indices into
 * Balls, so the list has to be emptied when that store is replaced.
 */
#include "kernel/particles/particle_dyna_conditions.h"

#include <cstring>
#include <string>
#include <utility>

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_regions.h"
#include "platform/numbers.h"

std::vector<ParticleDynaCondition> ParDynaConditions;

namespace {

// A condition of the word with its particles in the box; false (message box) for another word.
bool Start(const char* word, const double coeff[3], const double x[2], const double y[2], const double z[2],
           ParticleDynaCondition& c) {
    if (std::strcmp(word, "velocity") == 0) {
        c.CondType = 1;
    } else if (std::strcmp(word, "force") == 0) {
        c.CondType = 2;
    } else {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error!\nThere is no Particle dynamic boundary item %s; the only two are velocity and "
                      "force, please check!\n",
                      "错误!\n没有 %s 这样的Particle动态边界设置项，只有velocity force两项，请检查!\n"),
            word));
        return false;
    }
    for (int k = 0; k < 3; ++k) c.Coeff[k] = coeff[k];
    // A box that holds no live particle is not refused: the record is appended with an empty list
    // and the setter still returns 0.
    for (std::size_t i = 0; i < Balls.size(); ++i)
        if (Ball_Is_Live(Balls[i]) && Ball_In_Box(Balls[i], x, y, z))
            c.ParticleIDs.push_back(static_cast<int32_t>(i));
    return true;
}

void Append(ParticleDynaCondition&& c) {
    Message_Buffer +=
        c.CondType == 1
            ? Kernel_Tr("Setting the Particle dynamic velocity!\r\n", "进行Particle动态速度的设置!\r\n")
            : Kernel_Tr("Setting the Particle dynamic node force!\r\n", "进行Particle动态节点力的设置!\r\n");
    Flush_Message_To_Host();
    ParDynaConditions.push_back(std::move(c));
}

// The condition's values at t: none outside its window; a table gives one per bracketing pair.
void Values_At(const ParticleDynaCondition& c, double t, std::vector<double>& out) {
    // The caller reuses one vector for all conditions, so without this a closed window would
    // inherit the values of the condition before it.
    out.clear();
    double v = 0.0;
    if (c.IsSine == 1) {
        if (Dyna_Sine_Value(c, t, &v)) out.push_back(v);
    } else if (c.IsLine == 1) {
        if (Dyna_Line_Value(c, t, &v)) out.push_back(v);
    } else if (c.IsFile == 1) {
        for (int32_t k = Dyna_File_Pair(c, t); k >= 0; k = Dyna_File_Pair(c, t, k + 1)) {
            const TimeSample& a = c.Samples[k];
            const TimeSample& e = c.Samples[k + 1];
            // Linear between the two samples: from (0, 10) to (2, 30), t = 0.5 gives 10 + 20 * 0.5
            // / 2 = 15.
            out.push_back(a.Value + (e.Value - a.Value) * (t - a.Time) / (e.Time - a.Time));
        }
    }
}

void Apply_Velocity(ParticleDynaCondition& c, std::size_t j, Ball& b, const std::vector<double>& values) {
    // The setters leave these lists empty; they get their size at the first evaluation, one slot
    // per entry of ParticleIDs, so j indexes both.
    if (c.Held.size() != c.ParticleIDs.size()) {
        c.Held.assign(c.ParticleIDs.size(), 0);
        c.SavedFix.assign(3 * c.ParticleIDs.size(), 0);
        c.SavedVel.assign(3 * c.ParticleIDs.size(), 0.0);
    }
    if (values.empty()) {
        // A particle that is not held is left alone, so a fixity set elsewhere survives outside
        // the window.
        if (!c.Held[j]) return;
        for (int k = 0; k < 3; ++k) {
            b.IfFixVel[k] = c.SavedFix[3 * j + k];
            // A velocity is put back only on an axis that was fixed before; on a free axis the
            // cleared flag is enough.
            if (b.IfFixVel[k]) b.FixedVel[k] = c.SavedVel[3 * j + k];
        }
        c.Held[j] = 0;
        return;
    }
    // Saved only on the step that takes hold. Saving again on a later step would store the
    // condition's own values, and the close would then restore those.
    if (!c.Held[j]) {
        for (int k = 0; k < 3; ++k) {
            c.SavedFix[3 * j + k] = b.IfFixVel[k];
            c.SavedVel[3 * j + k] = b.FixedVel[k];
        }
        c.Held[j] = 1;
    }
    // All three axes become fixed, also those with a zero coefficient: v = 2 with Coeff (1, 0, 0)
    // holds the particle at (2, 0, 0). With several values the last one stands.
    for (const double v : values)
        for (int k = 0; k < 3; ++k) {
            b.IfFixVel[k] = 1;
            b.FixedVel[k] = v * c.Coeff[k];
        }
}

void Clear_Conditions() {
    // Swapping with an empty vector also gives the memory back, which clear() need not do.
    std::vector<ParticleDynaCondition>().swap(ParDynaConditions);
}

}  // namespace

extern "C" {

int Ball_Apply_Dynamic_Sin_Coord(const char* word, const double coeff[3], double kesai, double amp,
                                 double cycle, double iniPhase, double begTime, double finTime,
                                 const double x[2], const double y[2], const double z[2]) {
    ParticleDynaCondition c;
    if (!Start(word, coeff, x, y, z, c)) return -1;
    c.IsSine = 1;
    c.fKesai = kesai;
    c.fAmp = amp;
    c.fCycle = cycle;
    c.fIniPhase = iniPhase;
    c.fBegTime = begTime;
    c.fFinTime = finTime;
    Append(std::move(c));
    return 0;
}

int Ball_Apply_Dynamic_Line_Coord(const char* word, const double coeff[3], double t0, double v0, double t1,
                                  double v1, const double x[2], const double y[2], const double z[2]) {
    ParticleDynaCondition c;
    if (!Start(word, coeff, x, y, z, c)) return -1;
    c.IsLine = 1;
    c.fT0 = t0;
    c.fV0 = v0;
    c.fT1 = t1;
    c.fV1 = v1;
    Append(std::move(c));
    return 0;
}

int Ball_Apply_Dynamic_File_Coord(const char* word, const double coeff[3], const char* path,
                                  const double x[2], const double y[2], const double z[2]) {
    ParticleDynaCondition c;
    if (!Start(word, coeff, x, y, z, c)) return -1;
    const std::string name = path;
    if (name.size() >= Dyna_File_Name_Size) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("The file %s cannot be opened; please check that the "
                                                    "file exists and that its name is right!\n",
                                                    "无法打开文件%s，请检查文件是否存在、文件名是否正确!\n"),
                                          path));
        return -1;
    }
    std::vector<TimeSample> samples;
    // An empty text means the table was read; the record is still local here, so a refusal leaves
    // the list unchanged.
    const std::string refusal = Read_Time_History_File(name, samples);
    if (!refusal.empty()) {
        Kernel_MessageBox(refusal);
        return -1;
    }
    c.IsFile = 1;
    c.fname = name;
    // The count is taken before the move, which would leave samples without its contents.
    c.SampleCount = static_cast<int32_t>(samples.size());
    c.Samples = std::move(samples);
    Append(std::move(c));
    return 0;
}

void DEM_Cal_DynaBound() {
    const double t = Time_Now;
    std::vector<double> values;
    for (ParticleDynaCondition& c : ParDynaConditions) {
        Values_At(c, t, values);  // once per condition and step
        for (std::size_t j = 0; j < c.ParticleIDs.size(); ++j) {
            const int32_t i = c.ParticleIDs[j];
            if (i < 0 || static_cast<std::size_t>(i) >= Balls.size()) continue;
            Ball& b = Balls[static_cast<std::size_t>(i)];
            if (c.CondType == 1) {
                Apply_Velocity(c, j, b, values);
            } else if (c.CondType == 2) {
                // Forces accumulate over values and conditions, where velocities overwrite. The
                // load enters with a minus sign: v = 10 with Coeff (0, 0, -1) raises
                // InternalForce[2] by 10.
                for (const double v : values)
                    for (int k = 0; k < 3; ++k) b.InternalForce[k] -= v * c.Coeff[k];
            }
        }
    }
}

void Ball_Drop_Dyna_Conditions() {
    Clear_Conditions();
}

int API_DEM_Cal_DynaBound() {
    if (If_Cal_Particle == 1) DEM_Cal_DynaBound();
    return 0;
}

}  // extern "C"

KELMOR_MODULE(particle_dyna_conditions) {
    modules.AddLoadReset("particle_dyna_conditions", &Clear_Conditions);
    modules.SetClearStep(kelmor::ClearSlot::ParticleLoads, &Clear_Conditions);
}
