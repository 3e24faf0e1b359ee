/*
 * Searches for a factor of safety by strength reduction: each trial restores the saved model,
 * divides its strengths by a trial factor and cycles until the model is judged stable or failed.
 * The verdicts narrow a bracket until it is tight enough, and its middle is the answer. The two
 * exported functions check their arguments, open a report and hand a cycle loop with their own
 * failure criterion to the common search, which drives the bisection through callbacks. Trials
 * work on the global model and leave it changed, so the order restore, put back, reduce, cycle
 * matters. Without convergence the result is -1.
 */
#include "kernel/solver/factor_of_safety.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/pre_check.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/result_folder.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/output/output_files.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/state_files.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "runtime/document/output_loss.h"

namespace kelmor {

double FosBracket::NextFactor() const {
    if (stable && failed) return Mid();
    if (failed) return upper / 1.5;
    if (stable) return lower * 1.5;
    return 1.0;
}

// Overwrites the bound without comparing it with the old one, so the factor has to come from
// NextFactor() of the same bracket. Ends other than Stable and Failed leave the bracket as it was.
void FosBracket::Record(FosTrialEnd end, double factor) {
    if (end == FosTrialEnd::Stable) {
        lower = factor;
        stable = true;
    } else if (end == FosTrialEnd::Failed) {
        upper = factor;
        failed = true;
    }
}

bool FosBracket::Closed() const {
    return std::fabs(lower - upper) / Mid() < 0.01;
}

// Knows nothing of the model: runTrial supplies the verdicts and the optional afterTrial reports
// the bracket. afterTrial also runs after a stopped trial, but not after a failed restore. The
// loop is bounded by Fos_Max_Trials, so a model that gives the same verdict at every factor still
// ends the search.
FosSearchResult Fos_Bisection(const std::function<FosTrialEnd(int trial, double factor)>& runTrial,
                              const std::function<void(int trial, const FosBracket& bracket)>& afterTrial) {
    FosSearchResult result;
    for (int trial = 1; trial <= Fos_Max_Trials; ++trial) {
        const double factor = result.bracket.NextFactor();
        const FosTrialEnd end = runTrial(trial, factor);
        // Set before the verdict is looked at, so every way out reports the trial it happened in.
        result.trials = trial;
        if (end == FosTrialEnd::RestoreFailed) {
            result.end = FosSearchEnd::RestoreFailed;
            return result;
        }
        result.bracket.Record(end, factor);
        if (afterTrial) afterTrial(trial, result.bracket);
        // Stop_Cal is read even after a proper verdict. This test stands before Closed(), so a
        // stop request raised during the last needed trial yields Interrupted, not Converged.
        if (end == FosTrialEnd::Stopped || Stop_Cal) {
            result.end = FosSearchEnd::Interrupted;
            return result;
        }
        if (result.bracket.Closed()) {
            result.end = FosSearchEnd::Converged;
            return result;
        }
    }
    result.end = FosSearchEnd::TrialLimit;
    return result;
}

namespace {

constexpr double Deg = M_PI / 180.0;

double ReducedAngle(double degrees, double factor) {
    return std::atan(std::tan(degrees * Deg) / factor) / Deg;
}

}  // namespace

// Divides the element strengths in place, so a second call compounds: 1.5 and then 2 divides
// cohesion by 3. Callers must put the starting strengths back between calls. The factor must not
// be 0.
void Fos_Reduce_Strengths(double factor) {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        e->Cohesion /= factor;
        e->Tension /= factor;
        e->FrictionAngle = ReducedAngle(e->FrictionAngle, factor);
        e->DilationAngle = ReducedAngle(e->DilationAngle, factor);
        // The stored starting values follow the reduced ones, so code that reads Cohesion0 and its
        // companions sees the same strength as code that reads the live fields.
        e->MatCold().Cohesion0 = e->Cohesion;
        e->MatCold().Tension0 = e->Tension;
        e->MatCold().FrictionAngle0 = e->FrictionAngle;
        e->MatCold().DilationAngle0 = e->DilationAngle;
    }
    kelmor::Call_Hook<kelmor::Hook::Fos_Reduce_Spring_Strengths>(factor);
    // Unlike the elements, joint materials are computed from their unreduced starting values,
    // which are left alone here. Repeated calls therefore do not compound for them.
    for (UbiJointMat& m : UbiJointMat_Table) {
        m.Cohesion = m.Cohesion0 / factor;
        m.Tension = m.Tension0 / factor;
        m.Friction = ReducedAngle(m.Friction0, factor);
    }
}

}  // namespace kelmor

namespace {

using kelmor::FosBracket;
using kelmor::FosSearchEnd;
using kelmor::FosTrialEnd;

const std::string Asterisks90(90, '*');
const std::string Asterisks40(40, '*');

// Flushes after each line, so messages reach the host while a long trial is still running rather
// than at the end of the search.
void BufferLine(const std::string& text) {
    Message_Buffer += text;
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
}

// The node with an attached element whose Coord0 is nearest to the point; null when none.
BlockNode* KeyNode(const double coord[3]) {
    BlockNode* best = nullptr;
    double bestDist = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        // Nodes that belong to no element are passed over even if they lie closer to the point.
        if (n->NeighborElems.empty()) continue;
        const double dx = n->Coord0[0] - coord[0], dy = n->Coord0[1] - coord[1], dz = n->Coord0[2] - coord[2];
        const double dist = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The strict comparison keeps the earlier node of the list when two are equally far away.
        if (!best || dist < bestDist) {
            best = n;
            bestDist = dist;
        }
        // A node this close counts as a hit, and the rest of the list is not searched.
        if (dist < 1e-6) break;
    }
    return best;
}

// Length of the total displacement vector held by the node, not of the movement since the trial
// began; any displacement already in the save file counts towards the limit.
double DisplaceMagnitude(const BlockNode* n) {
    return std::sqrt(n->Displace()[0] * n->Displace()[0] + n->Displace()[1] * n->Displace()[1] +
                     n->Displace()[2] * n->Displace()[2]);
}

// One cycle of a trial: no user kernel, quiet or free-field boundaries, no clock advance and
// no bookkeeping.
void TrialCycle() {
    // The mechanical part is switched off when there are no blocks, even if Mechanic_Cal is set.
    kelmor::Kernel_Modules().RunCycle(Mechanic_Cal && Total_Block_Num > 0, /*superCal=*/true,
                                      /*userKernel=*/false);
}

void Progress() {
    kelmor::Call_Hook<kelmor::Hook::PrintSolveProgress>();
}

// The report file, created under the first free number.
class Report {
public:
    // The report is a local object of the exported functions, so the file is closed on each of
    // their return paths, refused searches included.
    ~Report() { Close_Output_File(file_, path_); }
    // False when no report can be created (message box shown).
    bool Create() {
        for (int n = 1; n < 1000000; ++n) {
            path_ = tovrix::FormatC(Kernel_Tr("%s/SafetyFactorInfo_%d.dat", "%s/安全系数基本信息_%d.dat"),
                                    Result_Dir_For_Writing().c_str(), n);
            // The x mode makes creation fail when the name is taken, so an existing report is
            // never overwritten and no separate existence test is needed.
            file_ = tovrix::OpenOutputStream(path_, "wx");
            if (file_) return true;
            // Only a taken name is worth another number. Other errors, such as a missing folder or
            // denied access, would repeat for each number, so the loop gives up at once.
            if (errno != EEXIST) break;
        }
        // Saved first because the calls below may change errno before the message is built.
        const int reason = errno;
        tovrix::NoteLostOutput(path_);
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error!!!!!  The factor-of-safety report file %s cannot be created, please check!\n%s",
                      "错误!!!!!  安全系数报告文件%s无法创建，请检查！\n%s"),
            path_.c_str(), tovrix::FileErrorText(reason)));
        return false;
    }
    void Write(const std::string& text) {
        // Uses fputs, so percent signs in the finished text are written as they are and not read
        // as format codes.
        if (file_) std::fputs(text.c_str(), file_);
    }
    void Header() {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        Write(Asterisks90 + "\n");
        Write(Kernel_Tr(
            "*************************************Factor of safety "
            "search*************************************\n",
            "***********************************进行安全系数求解***************************************\n"));
        // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
        Write(tovrix::FormatC(Kernel_Tr("*****************************%d-%02d-%02d "
                                        "%02d:%02d:%02d************************************\n",
                                        "*****************************%d年%d月%d日%d时%d分%d秒***************"
                                        "*********************\n"),
                              t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec));
        Write(Asterisks90 + "\n");
    }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

// Argument checks common to both searches; false after a message box.
bool CheckCommon(double displimit, const double coord[3], const char* save_filename, BlockNode*& key) {
    if (!coord || !save_filename) {
        Kernel_MessageBox(
            Kernel_Tr("Error!!!!!  The factor-of-safety search lacks the key point coordinates or the save "
                      "file name, please check!",
                      "错误!!!!!  安全系数求解缺少关键点坐标或save文件名，请检查！"));
        return false;
    }
    // Written as a negation so that NaN is refused as well; displimit < 0.0 would let it through.
    if (!(displimit >= 0.0)) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("Error!!!!!  The displacement limit %g of the factor-of-safety search "
                                      "should not be below 0, please check!",
                                      "错误!!!!!  安全系数求解的位移限值%g应不小于0，请检查！"),
                            displimit));
        return false;
    }
    key = KeyNode(coord);
    if (!key) {
        Kernel_MessageBox(
            Kernel_Tr("Error!!!!!  The model has no node of a connected element, so no key point of the "
                      "factor-of-safety search can be found, please check!",
                      "错误!!!!!  模型中没有连接单元的节点，无法确定安全系数求解的关键点，请检查！"));
        return false;
    }
    return true;
}

// Checks the common arguments, creates the report and starts the search log. False when the
// search cannot start (message box shown).
bool BeginSearch(double displimit, const double coord[3], const char* save_filename, const char* title,
                 BlockNode*& key, Report& report) {
    // The arguments come first so that a refused search creates no report file.
    if (!CheckCommon(displimit, coord, save_filename, key)) return false;
    if (!report.Create()) return false;
    // Clears a stop request left from an earlier run, which would otherwise end the first trial
    // before its first cycle.
    Stop_Cal = 0;
    BufferLine(title);
    report.Header();
    return true;
}

// Stage dump and result publication after a judged trial.
void EndJudgedTrial(int trial) {
    // The file is numbered by trial, so trial 3 writes Stage-3.sav. It holds the model with the
    // reduced strengths of that trial.
    save(tovrix::FormatC("%s/Stage-%d.sav", Result_Dir_For_Writing().c_str(), trial).c_str());
    kelmor::Call_Hook<kelmor::Hook::Set_ResultData_To_Host>();
}

// Strengths of the live elements when the search starts.
struct ElementStrength {
    // Borrowed pointer, used again after each restore; the scheme relies on the element objects
    // staying in place through it.
    BlockElement* elem;
    double cohesion, tension, friction, dilation;
};

// Takes the elements with IfUsed equal to 1, the same test that Fos_Reduce_Strengths applies, so
// the elements about to be divided are the ones remembered.
std::vector<ElementStrength> CaptureElementStrengths() {
    std::vector<ElementStrength> all;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1) all.push_back({e, e->Cohesion, e->Tension, e->FrictionAngle, e->DilationAngle});
    return all;
}

// Writes only the live fields. The stored starting values are not needed here, because the
// reduction that follows overwrites them from the live ones.
void PutBackElementStrengths(const std::vector<ElementStrength>& all) {
    for (const ElementStrength& s : all) {
        s.elem->Cohesion = s.cohesion;
        s.elem->Tension = s.tension;
        s.elem->FrictionAngle = s.friction;
        s.elem->DilationAngle = s.dilation;
    }
}

// The search common to both criteria: runCycles runs the cycles of one trial after the
// restore and the strength reduction.
double Search(const char* save_filename, const BlockNode* key, double displimit, Report& report,
              const std::function<FosTrialEnd()>& runCycles) {
    // Has to be taken before the first trial, since the reduction overwrites the element
    // strengths.
    const std::vector<ElementStrength> startStrengths = CaptureElementStrengths();
    // One trial from restore to verdict. The steps build on each other, and an early return skips
    // the rest: a failed restore or a refused damping check leaves no verdict line and no stage
    // file.
    const auto trial = [&](int t, double factor) {
        const std::string trialText =
            tovrix::FormatC(Kernel_Tr("Factor of safety trial %d!!!!", "安全系数计算第 %d 阶段!!!!"), t);
        BufferLine(trialText);
        report.Write(trialText + "\n");
        // A failed restore ends the whole search, because later trials would start from the same
        // file and this one has no known starting state.
        if (restore(save_filename) != 0) {
            const std::string text =
                tovrix::FormatC(Kernel_Tr("Restoring file %s failed; the factor-of-safety search stops!",
                                          "调入文件 %s 失败，安全系数求解终止!"),
                                save_filename);
            BufferLine(text);
            report.Write(text + "\n");
            return FosTrialEnd::RestoreFailed;
        }
        BufferLine(tovrix::FormatC(
            Kernel_Tr("Restoring file %s for the factor-of-safety search!", "调入文件 %s 进行安全系数求解!"),
            save_filename));
        // A restore that keeps the current materials would leave the previous trial's
        // divided strengths: every trial divides the strengths the search started with.
        if (If_Rep_Mat_When_Rest != 1) PutBackElementStrengths(startStrengths);
        // Must follow both steps above. With a cohesion of 30 and factors 1.0, 1.5 and 2.25, the
        // trials run with 30, 20 and 13.33; dividing what the previous trial left would give 8.89
        // in the third.
        kelmor::Fos_Reduce_Strengths(factor);
        // The trials cycle without the run pre-check: Rayleigh damping without its coefficients
        // is refused here, before the first cycle.
        if (PreCheck_Rayleigh_Coefficients() != 0) return FosTrialEnd::Stopped;
        const FosTrialEnd end = runCycles();
        // One line per trial: its factor, its verdict and the key point's displacement.
        const char* verdict = end == FosTrialEnd::Stable   ? "stable"
                              : end == FosTrialEnd::Failed ? "failed"
                                                           : "stopped";
        const std::string line = tovrix::FormatC(
            "factor of safety trial %d: factor %.6g, %s, key point displacement %.6e (limit %.6e)", t, factor,
            verdict, DisplaceMagnitude(key), displimit);
        BufferLine(line);
        report.Write(line + "\n");
        // An interrupted trial is in no meaningful end state, so it is neither dumped nor
        // published.
        if (end == FosTrialEnd::Stable || end == FosTrialEnd::Failed) EndJudgedTrial(t);
        return end;
    };
    // Also called after a stopped trial, where it prints the bounds unchanged.
    const auto after = [&](int, const FosBracket& b) {
        if (Iter_Now < std::numeric_limits<int32_t>::max()) Iter_Now += 1;  // the count stops at its end
        BufferLine(tovrix::FormatC(Kernel_Tr("Lower bound of the factor of safety: %3.3e\r\nUpper bound of "
                                             "the factor of safety: %3.3e\r\n",
                                             "安全系数下限值为: %3.3e\r\n安全系数上限值为: %3.3e\r\n"),
                                   b.lower, b.upper));
        report.Write(tovrix::FormatC(Kernel_Tr("Lower bound of the factor of safety: %3.3e\n\nUpper bound of "
                                               "the factor of safety: %3.3e\n\n",
                                               "安全系数下限值为: %3.3e\n\n安全系数上限值为: %3.3e\n\n"),
                                     b.lower, b.upper));
    };
    const kelmor::FosSearchResult r = kelmor::Fos_Bisection(trial, after);

    // Stays -1 unless the bracket closed, so callers can tell a found factor, which is positive,
    // from any other end.
    double result = -1.0;
    // Remains empty on convergence, since that case writes its own block; the common output below
    // the switch serves the other ends.
    std::string closing;
    switch (r.end) {
        case FosSearchEnd::Converged:
            result = r.bracket.Mid();
            BufferLine(Asterisks40 + "\r\n" +
                       tovrix::FormatC(Kernel_Tr("Final factor of safety: %3.3e", "最终的安全系数为：%3.3e"),
                                       result) +
                       "\r\n" + Asterisks40);
            report.Write(
                Asterisks40 + "\n" +
                tovrix::FormatC(Kernel_Tr("Final factor of safety: %3.3e\n", "最终的安全系数为：%3.3e\n"),
                                result) +
                Asterisks40 + "\n");
            break;
        case FosSearchEnd::Interrupted:
            closing = tovrix::FormatC(
                Kernel_Tr("The factor-of-safety search was interrupted at trial %d; no factor of safety was "
                          "found! Lower bound: %3.3e, upper bound: %3.3e",
                          "安全系数求解在第 %d 阶段被中断，未得到安全系数! 安全系数下限值为: %3.3e, "
                          "上限值为: %3.3e"),
                r.trials, r.bracket.lower, r.bracket.upper);
            break;
        case FosSearchEnd::RestoreFailed:
            closing = Kernel_Tr(
                "The factor-of-safety search stopped because the save file could not be restored; no factor "
                "of safety was found!",
                "安全系数求解因调入save文件失败而终止，未得到安全系数!");
            break;
        case FosSearchEnd::TrialLimit:
            closing = tovrix::FormatC(
                Kernel_Tr("The factor-of-safety search did not converge within %d trials; no factor of "
                          "safety was found! Lower bound: %3.3e, upper bound: %3.3e",
                          "安全系数求解在 %d 个阶段内未收敛，未得到安全系数! 安全系数下限值为: %3.3e, "
                          "上限值为: %3.3e"),
                r.trials, r.bracket.lower, r.bracket.upper);
            break;
    }
    if (!closing.empty()) {
        BufferLine(Asterisks40 + "\r\n" + closing + "\r\n" + Asterisks40);
        report.Write(Asterisks40 + "\n" + closing + "\n" + Asterisks40 + "\n");
    }
    // Runs however the search ended, with the model as the last trial left it.
    kelmor::Call_Hook<kelmor::Hook::OutputResultAtInterval>();
    return result;
}

}  // namespace

extern "C" {

// Judges a trial by the unbalanced ratio as well as by the key point. After typical_step cycles of
// settling, the ratio is summed over windows of half that length, and a sum that no longer falls
// means failure. With 1000 steps and 10 stages, a window has 500 cycles and a trial at most 1000 +
// 10 * 500 = 6000.
double Solve_Fos_Dichotomy(int32_t typical_step, int32_t totalstage, double displimit, const double coord[3],
                           const char* save_filename) {
    // At least 2 steps keep the window at 1 cycle or more; a window of 0 would divide by zero in
    // the remainder below.
    if (typical_step < 2 || totalstage < 0) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error!!!!!  The typical step count %d of the factor-of-safety search should not be "
                      "below 2, and the trial count %d not below 0, please check!",
                      "错误!!!!!  安全系数求解的典型步数%d应不小于2、阶段数%d应不小于0，请检查！"),
            typical_step, totalstage));
        return -1.0;
    }
    const int64_t window = typical_step / 2;
    // Computed in 64 bits so that large arguments cannot overflow before the limit is tested.
    const int64_t cycleLimit = typical_step + int64_t(totalstage) * window;
    if (cycleLimit > INT32_MAX) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error!!!!!  The largest step count %lld of the "
                                                    "factor-of-safety search is too large, please check!",
                                                    "错误!!!!!  安全系数求解的最大步数%lld过大，请检查！"),
                                          static_cast<long long>(cycleLimit)));
        return -1.0;
    }
    BlockNode* key = nullptr;
    Report report;
    if (!BeginSearch(displimit, coord, save_filename,
                     Kernel_Tr("*******Factor of safety search!******", "*******进行安全系数求解!******"),
                     key, report))
        return -1.0;

    std::vector<double> sums;  // one per window a trial reaches, not one per possible stage
    const auto runCycles = [&]() {
        // Every trial's windows start from zero sums.
        sums.clear();
        int64_t k = -1;  // last completed window of this trial
        for (int64_t l = 1; l <= cycleLimit; ++l) {
            JUDGE_IF_STOP_KERNEL();
            if (Stop_Cal) return FosTrialEnd::Stopped;
            TrialCycle();
            // The settling cycles are left out of the sums. With 1000 steps and windows of 500,
            // cycles 1001 to 1500 go to sums[0] while k is -1, and cycles 1501 to 2000 go to
            // sums[1] while k is 0.
            if (l > typical_step) {
                const std::size_t w = static_cast<std::size_t>(k + 1);
                if (w >= sums.size()) sums.resize(w + 1, 0.0);
                sums[w] += Solid_Unbal_Ratio;
            }
            if (l >= typical_step + window && (l - typical_step) % window == 0) {
                // The first completed window has nothing to be compared with and only advances k.
                // In the example above, the first comparison falls on cycle 2000.
                if (k >= 0) {
                    const double s1 = sums[static_cast<std::size_t>(k + 1)];
                    const double s0 = sums[static_cast<std::size_t>(k)];
                    // Fails when the sum changed by less than 0.5 percent or grew. From 2.00, a
                    // new sum of 1.995 (0.25 percent) or 2.10 fails, while 1.90 (5 percent lower)
                    // lets the trial go on.
                    if (std::fabs(s1 - s0) / s0 < 0.005 || s1 - s0 > 0.0) return FosTrialEnd::Failed;
                }
                ++k;
            }
            // Tested before the cycle limit and the displacement, so a model that reaches balance
            // in its very last cycle still counts as stable.
            if (Solid_Unbal_Ratio < UnBalance_Ratio) return FosTrialEnd::Stable;
            // A ratio above 100 ends the trial without spending the remaining cycles.
            if (l == cycleLimit || Solid_Unbal_Ratio > 100.0) return FosTrialEnd::Failed;
            if (DisplaceMagnitude(key) > displimit) return FosTrialEnd::Failed;
            if (l % 100 == 0) Progress();
        }
        return FosTrialEnd::Failed;  // not reached: the last cycle ends the trial
    };
    return Search(save_filename, key, displimit, report, runCycles);
}

// Judges by the key point alone and never looks at the unbalanced ratio. A trial is stable if the
// limit is not exceeded within TotalStepForLoop cycles, so the verdict depends on that count: too
// few cycles can call a slowly failing model stable. With a count of 0 the loop runs no cycle and
// returns Stable.
double Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(int32_t TotalStepForLoop, double displimit,
                                                       const double coord[3], const char* save_filename) {
    if (TotalStepForLoop < 0) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("Error!!!!!  The total step count %d of the factor-of-safety search "
                                      "should not be below 0, please check!",
                                      "错误!!!!!  安全系数求解的总步数%d应不小于0，请检查！"),
                            TotalStepForLoop));
        return -1.0;
    }
    BlockNode* key = nullptr;
    Report report;
    if (!BeginSearch(displimit, coord, save_filename,
                     Kernel_Tr("*******Factor of safety search (key point displacement only)!******",
                               "*******进行安全系数求解（仅关键点位移控制）!******"),
                     key, report))
        return -1.0;

    const auto runCycles = [&]() {
        for (int32_t i = 0; i < TotalStepForLoop; ++i) {
            JUDGE_IF_STOP_KERNEL();
            // Read before each cycle, so a stop request takes effect without running another one
            // and the trial gets no verdict.
            if (Stop_Cal) return FosTrialEnd::Stopped;
            TrialCycle();
            // Reaching the limit exactly still passes; with a limit of 0, any displacement of the
            // key point fails the trial.
            if (DisplaceMagnitude(key) > displimit) return FosTrialEnd::Failed;
            if (i % 100 == 0) Progress();
        }
        return FosTrialEnd::Stable;
    };
    return Search(save_filename, key, displimit, report, runCycles);
}

}  // extern "C"
