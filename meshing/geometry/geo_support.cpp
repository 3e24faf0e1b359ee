/*
 * Connects the geometry code to its host and supplies small numeric helpers. SetGeoHost stores the
 * pointer through which stop polling, output and error boxes reach the user; without a host,
 * output goes to stdout and errors to stderr. Error texts pass from ShowErrorMessage through the
 * batch counters to ShowBox, which also records them for TakeShownErrors. The random, vector and
 * plane routines keep no state of their own here.
 */
#include "meshing/geometry/geo_support.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "meshing/geometry/geo_math.h"
#include "platform/numbers.h"
#include "runtime/model/random.h"
#include "tovrix/host_services.h"
#include "tovrix/kernel_common.h"
#include "tovrix/run_flags.h"

namespace {

IKernelCommon* gHost = nullptr;

double Unit() {
    return Kernel_Rand_Unit();
}

}  // namespace

void SetGeoHost(IKernelCommon* common) {
    gHost = common;
}

IKernelCommon* GeoHost() {
    return gHost;
}

namespace {
// Remembers a stop after the host's bits have been cleared; without it the next poll would answer
// false and the work would go on.
bool gStopped = false;
}  // namespace

void GeoStopReset() {
    gStopped = false;
}

bool GeoStopRequested() {
    if (gStopped) return true;
    tovrix::IHostServices* host = gHost ? gHost->m_pHost : nullptr;
    std::atomic<int>* flags = host ? host->RunFlags() : nullptr;
    if (!flags) return false;
    int word = flags->load(std::memory_order_acquire);
    if ((word & (tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_PAUSED)) == 0) [[likely]]
        return false;
    // The word is read again after the wait, since a break may have been requested during the
    // pause.
    if (word & tovrix::RUNFLAG_PAUSED) {
        host->WaitWhilePaused();
        word = flags->load(std::memory_order_acquire);
    }
    if ((word & tovrix::RUNFLAG_BREAK) == 0) return false;
    // SKIP only selects the wording and the way of reporting; without BREAK it does not stop
    // anything.
    if (word & tovrix::RUNFLAG_SKIP)
        host->OutputText("Script skipped by user.\r\n");
    else
        host->RaiseScriptError("Script broken by user.\r\n");
    // Clears just these two bits in one atomic step, so a pause or any other flag set meanwhile is
    // kept.
    flags->fetch_and(~(tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP), std::memory_order_acq_rel);
    gStopped = true;
    return true;
}

int PrintMessage(std::string text) {
    if (gHost && gHost->m_pHost)
        gHost->m_pHost->OutputText(text);
    else
        std::fputs(text.c_str(), stdout);
    return 0;
}

namespace {
// Nesting depth, errors seen and boxes held back. The two counts belong to the outermost batch.
// They have no lock, unlike gShown.
int gBatchDepth = 0, gBatchShown = 0, gBatchHidden = 0;
std::mutex gShownMutex;
std::string gShown;
constexpr std::size_t kShownLimit = 16384;
void ShowBox(const std::string& text) {
    {
        // The lock covers only the record and is released before the box opens, so a box waiting
        // for its OK does not block TakeShownErrors.
        std::lock_guard<std::mutex> lock(gShownMutex);
        gShown += text;
        if (!text.empty() && text.back() != '\n') gShown += "\n";
        // Drops the oldest bytes and keeps the newest. With 16000 held, a text of 999 and its
        // added newline make 17000, so the first 616 go.
        if (gShown.size() > kShownLimit) gShown.erase(0, gShown.size() - kShownLimit);
    }
    if (gHost && gHost->m_pHost)
        gHost->m_pHost->ShowMessage(text, "", tovrix::MB_OK);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
}  // namespace

ErrorBoxBatch::ErrorBoxBatch() {
    if (gBatchDepth++ == 0) gBatchShown = gBatchHidden = 0;
}

ErrorBoxBatch::~ErrorBoxBatch() {
    if (--gBatchDepth == 0 && gBatchHidden > 0)
        PrintMessage(
            tovrix::FormatC("%d further error messages of this operation were not shown.\n", gBatchHidden));
}

// Bypasses the counters, so it neither uses up the batch's one box nor adds to the hidden count.
void ErrorBoxBatch::Own(const std::string& text) {
    ShowBox(text);
}

int ShowErrorMessage(std::string text) {
    // The counter moves only inside a batch. Of three errors there, the first is shown and
    // gBatchHidden ends at 2; hidden texts are not recorded for TakeShownErrors either.
    if (gBatchDepth > 0 && gBatchShown++ > 0) {
        ++gBatchHidden;
        return 0;
    }
    ShowBox(text);
    return 0;
}

std::string TakeShownErrors() {
    std::lock_guard<std::mutex> lock(gShownMutex);
    std::string texts;
    texts.swap(gShown);
    return texts;
}

void ForgetShownErrors() {
    std::lock_guard<std::mutex> lock(gShownMutex);
    gShown.clear();
}

bool IsRandomPattern(const std::string& name) {
    return name == "uniform" || name == "normal" || name == "weibull";
}

double GetRandomValue(const std::string& name, double p1, double p2) {
    if (name == "uniform") {
        // The two bounds may come in either order.
        const double lo = std::min(p1, p2), hi = std::max(p1, p2);
        return lo + Unit() * (hi - lo);
    }
    if (name == "normal") {
        // The sum of twelve uniform draws has mean 6 and variance 1, so subtracting 6 gives a
        // nearly normal value. Results stay within six deviations of p1.
        double sum = 0.0;
        for (int k = 0; k < 12; ++k) sum += Unit();
        return (sum - 6.0) * p2 + p1;
    }
    if (name == "weibull") {
        // A draw of the largest value would make -ln(1 - u) infinite: keep u below 1.
        const double u = std::min(Unit(), 32766.5 / Kernel_Rand_Max);
        // Inverts the Weibull distribution function. With shape 1, scale 3 and u = 0.5 the result
        // is 3 ln 2, about 2.08.
        return p2 * std::pow(-std::log(1.0 - u), 1.0 / p1);
    }
    ShowErrorMessage(
        tovrix::FormatC("Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern. Now "
                        "the type is \"%s\" \n",
                        name.c_str()));
    return -1.0;
}

// An empty text gives true; a sign, point or space gives false.
bool IsAllDigits(std::string text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The length must not be 0, or the components become NaN.
double NormalizeVector(double v[3]) {
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
    return len;
}

double PolarAngle(double x, double y) {
    const double r = std::sqrt(x * x + y * y);
    if (!(r > 0)) return 0.0;
    // acos covers only 0 to pi, so points below the x axis are mirrored: (0, -1) gives pi/2, then
    // 2 pi - pi/2 = 3 pi/2.
    const double a = std::acos(x / r);
    return y < 0 ? 2 * kGeoPi - a : a;
}

int GetFrameFromNormal(double normal[3], double frame[9]) {
    NormalizeVector(normal);
    const double nx = normal[0], ny = normal[1], nz = normal[2];
    double e1[3];
    // A unit vector has at least one component of 1/sqrt(3), about 0.5774, or more. Testing
    // against 0.577 therefore always leaves a divisor well away from 0. Each branch solves e1 . n
    // = 0.
    if (std::fabs(nx) >= 0.577) {
        e1[0] = -ny / nx, e1[1] = 1, e1[2] = 0;
    } else if (std::fabs(ny) >= 0.577) {
        e1[0] = 0, e1[1] = -nz / ny, e1[2] = 1;
    } else {
        e1[0] = 1, e1[1] = 0, e1[2] = -nx / nz;
    }
    NormalizeVector(e1);
    // e2 is n x e1, which makes the frame right-handed. Normal (0, 0, 5) gives e1 = (1, 0, 0), e2
    // = (0, 1, 0) and n = (0, 0, 1).
    double e2[3] = {ny * e1[2] - nz * e1[1], nz * e1[0] - nx * e1[2], nx * e1[1] - ny * e1[0]};
    NormalizeVector(e2);
    for (int k = 0; k < 3; ++k) {
        frame[k] = e1[k];
        frame[3 + k] = e2[k];
        frame[6 + k] = normal[k];
    }
    return 0;
}

bool IntersectSegments2D(const double P1[2], const double P2[2], const double Q1[2], const double Q2[2],
                         double X[2], double F[2], double G[2]) {
    const double dP = P2[0] - P1[0], dQ = Q2[0] - Q1[0];
    const bool pVertical = std::fabs(dP)<1e-6, pSlanted = std::fabs(dP)> 1e-6;
    const bool qVertical = std::fabs(dQ)<1e-6, qSlanted = std::fabs(dQ)> 1e-6;
    if (pVertical && qSlanted) {
        X[0] = (P1[0] + P2[0]) / 2;
        X[1] = Q1[1] + (X[0] - Q1[0]) * (Q2[1] - Q1[1]) / dQ;
    } else if (pSlanted && qVertical) {
        X[0] = (Q1[0] + Q2[0]) / 2;
        X[1] = P1[1] + (X[0] - P1[0]) * ((P2[1] - P1[1]) / dP);
    } else if (pSlanted && qSlanted) {
        const double kP = (P2[1] - P1[1]) / dP, kQ = (Q2[1] - Q1[1]) / dQ;
        // Equal slopes divide by 0 here; the infinite or NaN result then fails strictlyInside, so
        // parallel segments give false.
        X[0] = (kQ * Q1[0] - kP * P1[0] - Q1[1] + P1[1]) / (kQ - kP);
        X[1] = P1[1] + (X[0] - P1[0]) * kP;
    } else {
        // Both vertical (or a difference of exactly 1e-6): no single crossing point.
        return false;
    }
    auto strictlyInside = [&](const double A[2], const double B[2]) {
        const double ax = A[0] - X[0], ay = A[1] - X[1], bx = B[0] - X[0], by = B[1] - X[1];
        const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
        // The cosine of the angle at X between the two ends is negative only when they lie on
        // opposite sides. If X is an end point, 0 / 0 gives NaN and the test is false.
        return (ax / la) * (bx / lb) + (ay / la) * (by / lb) < 0;
    };
    if (!strictlyInside(P1, P2) || !strictlyInside(Q1, Q2)) return false;
    auto dist = [](const double A[2], const double B[2]) { return std::hypot(A[0] - B[0], A[1] - B[1]); };
    // These are the weights of the end points at X. From (0, 0) to (4, 0) with X at (1, 0), F is
    // 0.75 and 0.25.
    F[0] = dist(X, P2) / dist(P2, P1);
    F[1] = 1 - F[0];
    G[0] = dist(X, Q2) / dist(Q2, Q1);
    G[1] = 1 - G[0];
    return true;
}

bool IsPointInPolygon2D(double px, double py, std::vector<double> xs, std::vector<double> ys) {
    // Surplus values in the longer list are ignored.
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0) return false;
    double ymin = ys[0], ymax = ys[0];
    for (std::size_t i = 0; i < n; ++i) ymin = std::min(ymin, ys[i]), ymax = std::max(ymax, ys[i]);
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const double xi = xs[i], yi = ys[i], xj = xs[j], yj = ys[j];
        // An upright edge has no slope to use, so it counts only when the point lies on it.
        if (std::fabs(xj - xi) < 1e-6) {
            if (std::fabs(xj - px) < 1e-6 && py >= std::min(yi, yj) && py <= std::max(yi, yj)) ++count;
        } else {
            const double yc = yi + (yj - yi) / (xj - xi) * (px - xi);
            // Counts edges met by a ray going up from the point. In the square from (0, 0) to (4,
            // 4), point (2, 1) meets only the top edge, so the count is 1 and it is inside.
            if (py <= yc && yc <= 2 * ymax - ymin && px >= std::min(xi, xj) && px <= std::max(xi, xj))
                ++count;
        }
    }
    return count % 2 == 1;
}
