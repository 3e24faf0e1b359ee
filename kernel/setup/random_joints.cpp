/*
 * Draws random joint traces in a rectangle, or random segments in a box, and writes either set to
 * two text files. For joints, Trace_Lines walks lines across the rectangle and Joint_Segments
 * breaks each into pieces; GenerateRandomLines draws and places its segments in one loop. Both end
 * with a list of Segment that goes through Coordinate_Row to a coordinate file and then to
 * Write_Line_Mesh. Each entry point seeds the kernel generator before its first draw, and the
 * order of draws shapes the result. Files are opened only after the last draw, so refused input
 * leaves no output.
 */
#include "kernel/setup/random_joints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/random.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/output_files.h"
#include "kernel/setup/random_values.h"
#include "platform/numbers.h"

namespace {

// Bounds of the walks: steps of the trace search, and segments in all.
constexpr long Max_Trace_Steps = 1000000;
// The cap holds for the joints of all trace lines together. A Segment is six doubles, 48 bytes, so
// a full list holds 480 million bytes.
constexpr std::size_t Max_Segments = 10000000;

using Point = std::array<double, 3>;
struct Segment {
    Point a, b;
};

double Length(const Point& p, const Point& q) {
    return std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                     (q[2] - p[2]) * (q[2] - p[2]));
}

bool Refuse(const char* text) {
    Kernel_MessageBox(text);
    return false;
}

void Coordinate_Row(std::FILE* f, const Segment& s) {
    Out(f, "coord1\t%10.8e\t%10.8e\t%10.8e\tcoord2\t%10.8e\t%10.8e\t%10.8e\n", s.a[0], s.a[1], s.a[2], s.b[0],
        s.b[1], s.b[2]);
}

// The segments as an ANSYS list mesh of two-node elements, numbered from 0, group 1.
bool Write_Line_Mesh(const char* path, const std::vector<Segment>& segments) {
    OutputFile file(path, "w");
    if (!file) return false;
    const std::size_t n = segments.size();
    // Segment k owns nodes 2k and 2k+1, so no node is shared even where segments meet. Two
    // segments give the header 4 2, nodes 0 to 3, and an element 1 that joins nodes 2 and 3.
    Out(file.get(), "%zu\t%zu\n", 2 * n, n);
    for (std::size_t k = 0; k < n; ++k) {
        const Segment& s = segments[k];
        Out(file.get(), "%zu\t%15.10e\t%15.10e\t%15.10e\n", 2 * k, s.a[0], s.a[1], s.a[2]);
        Out(file.get(), "%zu\t%15.10e\t%15.10e\t%15.10e\n", 2 * k + 1, s.b[0], s.b[1], s.b[2]);
    }
    for (std::size_t k = 0; k < n; ++k)
        Out(file.get(), "%zu\t%zu\t%zu\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", k, 2 * k, 2 * k + 1, 0, 0, 0, 0, 0, 0,
            1);
    return file.Close() == 0;
}

// The crossings of the line through (c, d) with direction a (degrees) with the rectangle, at
// most two distinct points.
std::vector<Point> Rectangle_Crossings(double c, double d, double a, const double x[2], const double y[2]) {
    std::vector<Point> kept;
    const double r = a * Pi / 180.0, ca = std::cos(r), sa = std::sin(r);
    auto keep = [&](double px, double py) {
        if (kept.size() == 2) return;
        if (!kept.empty() && kept[0][0] == px && kept[0][1] == py) return;
        kept.push_back({px, py, 0.0});
    };
    if (ca == 0.0) {
        if (x[0] <= c && c <= x[1]) {
            keep(c, y[0]);
            keep(c, y[1]);
        }
        return kept;
    }
    // A horizontal line has sa = 0, and the division gives an infinity or NaN, which the range
    // test rejects; the vertical sides then supply both points. Through (5, 2) at 0 degrees, a
    // rectangle of 0 to 10 both ways gives (0, 2) and (10, 2).
    for (double yy : {y[0], y[1]}) {
        const double xx = (yy - d) * ca / sa + c;
        if (x[0] <= xx && xx <= x[1]) keep(xx, yy);
    }
    for (double xx : {x[0], x[1]}) {
        const double yy = (xx - c) * sa / ca + d;
        if (y[0] <= yy && yy <= y[1]) keep(xx, yy);
    }
    return kept;
}

bool Trace_Lines(const double x[2], const double y[2], const char* angleLaw, const double angleV[2],
                 const char* spaceLaw, const double spaceV[2], const double origin[2],
                 std::vector<Segment>& lines) {
    double c = origin[0], d = origin[1];
    for (long step = 0;; ++step) {
        if (step == Max_Trace_Steps)
            return Refuse(
                "Error! The joint trace lines do not leave the rectangle. Please check the spacing, the "
                "angle and the origin.");
        // The spacing is drawn before the angle, and the point moves before its line is cut, so
        // the first trace lies one spacing away from the origin, not on it.
        const double s = random_value_generator(spaceLaw, spaceV[0], spaceV[1]);
        double a = random_value_generator(angleLaw, angleV[0], angleV[1]);
        if (!std::isfinite(s) || !std::isfinite(a))
            return Refuse("Error! The spacing or the angle of the joints is not a finite number.");
        if (s <= 0.0) return Refuse("Error! The spacing of the joints should be larger than 0.");
        // Angles above 180 fold back by whole half turns, 270 to 90 for example, which leaves the
        // line the same. For angles from 0 to 180 the step then never goes down in y: 30 degrees
        // steps towards 120, and 150 towards 60.
        if (a > 180.0) a -= 180.0 * std::floor(a / 180.0);
        const double p = (a <= 90.0 ? a + 90.0 : a - 90.0) * Pi / 180.0;
        c += s * std::cos(p);
        d += s * std::sin(p);
        const std::vector<Point> kept = Rectangle_Crossings(c, d, a, x, y);
        // The walk stops at the first miss after a hit. Misses before that are passed over, so the
        // origin may lie outside the rectangle. A line that yields a single point is neither
        // stored nor a reason to stop.
        if (kept.size() == 2)
            lines.push_back({kept[0], kept[1]});
        else if (kept.empty() && !lines.empty())
            return true;
    }
}

bool Joint_Segments(const std::vector<Segment>& lines, const char* traceLaw, const double traceV[2],
                    const char* gapLaw, const double gapV[2], std::vector<Segment>& joints) {
    for (const Segment& line : lines) {
        const Point& P = line.a;
        const double L = Length(P, line.b);
        const Point t = {(line.b[0] - P[0]) / L, (line.b[1] - P[1]) / L, 0.0};
        Point S = P;
        bool first = true;
        do {
            const double l = random_value_generator(traceLaw, traceV[0], traceV[1]);
            const double g = random_value_generator(gapLaw, gapV[0], gapV[1]);
            if (!std::isfinite(l) || !std::isfinite(g))
                return Refuse("Error! The trace length or the gap of the joints is not a finite number.");
            // The first gap above 1e-6 scales its joint by a random fraction, which shifts the
            // pattern along the trace; later joints keep f = 1. With L = 10, joints of 3, gaps of
            // 1 and f = 0.5, the joints run 0 to 1.5, 2.5 to 5.5 and 6.5 to 9.5.
            double f = 1.0;
            if (first && g > 1e-6) {
                f = Kernel_Rand_Unit();
                first = false;
            }
            if (f * l + g <= 0.0)
                return Refuse(
                    "Error! The trace length and the gap of the joints should not both be 0 or less.");
            Point E = {S[0] + f * l * t[0], S[1] + f * l * t[1], 0.0};
            // A joint that overruns the trace is cut at line.b, on the rectangle's edge. One of
            // zero length is not stored, but its gap still moves S on.
            if (Length(E, P) > L) E = line.b;
            if (Length(E, S) > 0.0) {
                if (joints.size() == Max_Segments)
                    return Refuse(
                        "Error! Too many joint segments: the trace length and the gap are too small.");
                joints.push_back({S, E});
            }
            S = {E[0] + g * t[0], E[1] + g * t[1], 0.0};
        } while (Length(S, P) < L);
    }
    return true;
}

bool Finite_All(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

extern "C" int GenerateJoints2D(const double x[2], const double y[2], const char* traceLaw,
                                const double traceV[2], const char* gapLaw, const double gapV[2],
                                const char* angleLaw, const double angleV[2], const char* spaceLaw,
                                const double spaceV[2], const double origin[2]) {
    if (!Finite_All({x[0], x[1], y[0], y[1], origin[0], origin[1]})) {
        Refuse("Error! The rectangle and the origin of the joints should be finite numbers.");
        return -1;
    }
    Kernel_Srand_From_Clock();
    std::vector<Segment> lines, joints;
    try {
        if (!Trace_Lines(x, y, angleLaw, angleV, spaceLaw, spaceV, origin, lines) ||
            !Joint_Segments(lines, traceLaw, traceV, gapLaw, gapV, joints))
            return -1;
    } catch (const std::bad_alloc&) {
        Refuse("Error! There is not enough memory for the random joints of this rectangle.");
        return -1;
    }
    {
        // The first file is closed before the second is opened. If the second fails, the call
        // returns -1 with the first already written.
        OutputFile file("RandomJoints2D.dat", "w");
        if (!file) return -1;
        for (const Segment& s : joints) Coordinate_Row(file.get(), s);
        if (file.Close() != 0) return -1;
    }
    return Write_Line_Mesh("Joints2DDynaType.dat", joints) ? 0 : -1;
}

extern "C" int GenerateRandomLines(int32_t total, const double x[2], const double y[2], const double z[2],
                                   const char* lengthLaw, double lengthP1, double lengthP2,
                                   const char* angleLaw, double angleP1, double angleP2) {
    if (total < 0 ||
        !Finite_All({x[0], x[1], y[0], y[1], z[0], z[1], lengthP1, lengthP2, angleP1, angleP2})) {
        Refuse(
            "Error! The number of lines should not be negative and the box and the parameters should be "
            "finite numbers.");
        return -1;
    }
    Kernel_Srand_From_Clock();
    const double lo[3] = {x[0], y[0], z[0]}, hi[3] = {x[1], y[1], z[1]};
    // A box without thickness in z gets plane lines whose direction is the drawn angle. Otherwise
    // the direction comes from three unit draws, and the angle is drawn but not used.
    const bool planar = std::fabs(z[0] - z[1]) < 1e-12;
    std::vector<Segment> lines;
    // Refused before the reservation when the lines would take more than half the free memory
    // (an allocator that aborts instead of throwing never reaches the handler below).
    const uint64_t freeMiB = kelmor::Call_Hook<kelmor::Hook::CellGrid_Available_Memory_MiB>();
    // At 48 bytes a line, ten million lines need about 458 MiB and are refused when less than
    // about 916 MiB is free. A freeMiB of 0 skips the test.
    const double needMiB = static_cast<double>(total) * sizeof(Segment) / (1024.0 * 1024.0);
    try {
        if (freeMiB > 0 && needMiB > 0.5 * static_cast<double>(freeMiB)) throw std::bad_alloc();
        lines.reserve(static_cast<std::size_t>(total));
    } catch (const std::bad_alloc&) {
        Refuse(tovrix::FormatC("Error! There is not enough memory for %d random lines.", total).c_str());
        return -1;
    }
    for (int32_t j = 1; j <= total; ++j) {
        const double len = random_value_generator(lengthLaw, lengthP1, lengthP2);
        const double a = random_value_generator(angleLaw, angleP1, angleP2) * Pi / 180.0;
        double dir[3];
        int axes = 2;
        if (planar) {
            dir[0] = len * std::cos(a);
            dir[1] = len * std::sin(a);
            dir[2] = 0.0;
        } else {
            axes = 3;
            double r[3];
            for (double& v : r) v = Kernel_Rand_Unit();
            const double norm = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
            for (int i = 0; i < 3; ++i) dir[i] = norm > 0.0 ? len * r[i] / norm : 0.0;
        }
        Segment s;
        for (int i = 0; i < 3; ++i) s.a[i] = lo[i];
        for (int i = 0; i < axes; ++i) {
            // free is the room left for the start if both ends are to fit. For 0 to 10 and u =
            // 0.5, a dir of 4 gives 3 to 7 and a dir of -4 gives 7 to 3. With a dir of 12, free is
            // -2, the line runs from -1 to 11, and the clamp below cuts it to 0 to 10.
            const double u = Kernel_Rand_Unit(), free = hi[i] - lo[i] - std::fabs(dir[i]);
            s.a[i] = dir[i] > 0.0 ? lo[i] + u * free : hi[i] - u * free;
        }
        if (planar) s.a[2] = z[0];
        for (int i = 0; i < 3; ++i) {
            s.b[i] = s.a[i] + dir[i];
            // The value must stay the first argument of std::max and std::min: with a NaN both
            // return the first, so a bad draw passes through the clamp to the check below. The
            // other way round, a bound would replace it.
            s.a[i] = std::min(std::max(s.a[i], lo[i]), hi[i]);
            s.b[i] = std::min(std::max(s.b[i], lo[i]), hi[i]);
        }
        if (!Finite_All({s.a[0], s.a[1], s.a[2], s.b[0], s.b[1], s.b[2]})) {
            Refuse("Error! A drawn line length or angle is not a finite number.");
            return -1;
        }
        lines.push_back(s);
    }
    {
        OutputFile file("RandomLines.dat", "w");
        if (!file) return -1;
        Out(file.get(), "TotalLines: %d\n", total);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // Rows count from 1 here, but nodes and elements in the mesh file count from 0.
            Out(file.get(), "No\t%zu\t", k + 1);
            Coordinate_Row(file.get(), lines[k]);
        }
        if (file.Close() != 0) return -1;
    }
    return Write_Line_Mesh("LinesDynaType.dat", lines) ? 0 : -1;
}
