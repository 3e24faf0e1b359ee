// The three statistics exports of a fragment flight.
#include "kernel/particles/flight_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/flight_setup.h"
#include "platform/numbers.h"
#include "platform/output_file.h"

using tovrix::FormatC;

namespace {

double Speed(const double v[3]) {
    // Also used on displacements, as the length of a three-component vector.
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double Energy(const Ball& b) {
    const double v = Speed(b.Velocity);
    return 0.5 * b.Mass * v * v;
}

// Degrees between the velocity and the horizontal x-z plane, 0 for a particle at rest.
double Fall_Angle(const Ball& b) {
    // The absolute value gives rising and falling particles the same angle: velocity (3, -4, 0)
    // has speed 5 and asin(4 / 5) = 53.13 degrees. The test on v keeps 0 / 0 out of the sums built
    // from this.
    const double v = Speed(b.Velocity);
    return v > 0.0 ? std::asin(std::fabs(b.Velocity[1]) / v) * 180.0 / Pi : 0.0;
}

std::string Out_Path(const std::string& name) {
    // With no working folder the bare name is used, which the system resolves against the current
    // folder.
    if (Work_Path.empty()) return name;
    return (std::filesystem::path(Work_Path) / name).string();
}

// Writes the whole text; a file that cannot be created is skipped.
void Write_File(const std::string& name, const std::string& text) {
    const std::string path = Out_Path(name);
    // Binary mode keeps the line ends as they stand in the text; text mode would turn "\n" into
    // "\r\n" on Windows.
    std::FILE* file = tovrix::OpenOutputStream(path, "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void Output_Line(const std::string& text) {
    Message_Buffer += text;
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
}

// The critical radius from the densities: the first target whose density is below fEffectDens,
// interpolated from the one before it.
double Critical_Radius(const std::vector<double>& dens, double fEffectDens) {
    // dens holds one density per target, in the order of PeneTargetPlates, which is not sorted
    // here. With radii 10 and 20, densities 2 and 0.5 and a limit of 1, the result is 10 + (1 - 2)
    // * 10 / (0.5 - 2) = 16.67. No targets give 0, and when no density falls below the limit the
    // last radius is returned.
    const std::vector<PeneTargetPlate>& t = PeneTargetPlates;
    if (t.empty()) return 0.0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!(fEffectDens > dens[k])) continue;
        // The first target is already below the limit, so there is no earlier one to interpolate
        // from.
        if (k == 0) return t[0].Rad;
        const double dd = dens[k] - dens[k - 1];
        // Equal densities on both sides: the earlier radius.
        if (dd == 0.0) return t[k - 1].Rad;
        return t[k - 1].Rad + (fEffectDens - dens[k - 1]) * (t[k].Rad - t[k - 1].Rad) / dd;
    }
    return t.back().Rad;
}

// Cell of coordinate c on an axis of n cells of width h from a0, held to 0..n - 1. For a0 = 0, h =
// 2, n = 5, c = 7 gives 3, and c = 10, the upper edge, gives 5 and is pulled back to 4. An axis
// with practically no width has cell 0 alone.
int32_t Axis_Index(double c, double a0, double h, int32_t n) {
    int32_t i = 0;
    if (h > 1e-6) {
        const double q = std::trunc((c - a0) / h);
        // Clamped while still a double, so a far coordinate cannot overflow the conversion to
        // int32_t.
        i = q < 0.0 ? 0 : (q > static_cast<double>(n) ? n : static_cast<int32_t>(q));
    }
    return i > n - 1 ? n - 1 : i;
}

}  // namespace

extern "C" {

int Ball_Export_PeneCircleTargetPlateInfo(double fFlyAngle, double fCriEnergy, double fEffectDens,
                                          int32_t exportFlag) {
    Flight_Sync_Store();
    const std::vector<PeneTargetPlate>& targets = PeneTargetPlates;
    // All the targets are checked before the first line goes out, so a refusal leaves no partial
    // statistics. The band area computed below divides by this height; the negated test also
    // refuses NaN.
    for (std::size_t k = 0; k < targets.size(); ++k)
        if (!(targets[k].HUp - targets[k].HLow > 0.0)) {
            Kernel_MessageBox(FormatC(
                "Error. Penetration target %d has a height window of zero, so its hit density has no band "
                "area; no statistics are written.",
                static_cast<int>(k + 1)));
            return -1;
        }
    // d1 holds the densities of hits selected by energy, d2 those selected by energy per drag
    // area; both are indexed like targets.
    std::vector<double> d1(targets.size()), d2(targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const PeneTargetPlate& t = targets[k];
        int H1 = 0, H2 = 0;
        for (const PeneTargetHit& h : t.Hits) {
            const double E = 0.5 * h.mfMass * h.mfMagVel * h.mfMagVel;
            if (E >= fCriEnergy) ++H1;
            // The drag area of a particle still in the store the hit was recorded from.
            if (h.miID >= 0 && static_cast<std::size_t>(h.miID) < Balls.size()) {
                // The factor 10000 turns m2 into cm2, so the one limit fCriEnergy serves as J and
                // as J/cm2. With a limit of 78, a hit of 100 J on 2e-4 m2 has 50 J/cm2: it counts
                // in H1 but not in H2.
                const double A = Flight_Drag_Area(Balls[static_cast<std::size_t>(h.miID)]);
                if (E / (A * 10000.0) >= fCriEnergy) ++H2;
            }
        }
        // The part of the cylinder wall seen under fFlyAngle degrees: radius 10, height 2 and 90
        // degrees give 2 * Pi * 10 * 2 / 4 = 31.4. Half of the hit count is divided by it, so 20
        // hits make a density of 0.318.
        const double S = 2.0 * Pi * t.Rad * (t.HUp - t.HLow) * fFlyAngle / 360.0;
        d1[k] = 0.5 * H1 / S;
        d2[k] = 0.5 * H2 / S;
        Output_Line(
            FormatC("TargetPlate\t%d\tRad\t%15.6e\tHeight\t%15.6e\tNo:\t>78J\t%d\t>78JEqui\t%d\tDens:\t>"
                    "78J\t%15.6e\t>78JEqui\t%15.6e",
                    static_cast<int>(k + 1), t.Rad, t.HUp - t.HLow, H1, H2, d1[k], d2[k]));
    }
    Output_Line(FormatC("CriE = %5.5e (J)\tCriR = %15.6e\tCriE = %5.5e (J/cm2)\t CriR = %15.6e\t", fCriEnergy,
                        Critical_Radius(d1, fEffectDens), fCriEnergy, Critical_Radius(d2, fEffectDens)));
    // The particle farthest from its own starting point. The speed and energy reported are those
    // of this one particle, not the largest of the store; when nothing has moved all three stay 0.
    double far = 0.0, farVel = 0.0, farEnergy = 0.0;
    for (const Ball& b : Balls) {
        double d[3];
        for (int a = 0; a < 3; ++a) d[a] = b.Centroid[a] - b.Cold().Centroid0[a];
        const double dist = Speed(d);
        if (dist > far) {
            far = dist;
            farVel = Speed(b.Velocity);
            farEnergy = Energy(b);
        }
    }
    Output_Line(FormatC("MaxDist\t%15.6e\tMaxVel\t%15.6e\tMaxEnergy\t%15.6e", far, farVel, farEnergy));
    // The summary lines above go to the host in any case; the files need a flag of exactly 1.
    if (exportFlag != 1) return 0;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const PeneTargetPlate& t = targets[k];
        if (t.Hits.empty()) continue;
        std::string text =
            "miID\tmiGroup\tmfMass\tmfCoord0_X\tmfCoord0_Y\tmfCoord0_Z\tmfAngle\tmfCoordNew_X\tmfCoordNew_Y\t"
            "mfCoordNew_Z\tmfMagVel\tmfInAngle\n";
        for (const PeneTargetHit& h : t.Hits) {
            const double dx = h.mfCoordNew[0] - t.Center[0], dz = h.mfCoordNew[2] - t.Center[2];
            // Position of the hit around the target's axis, from 90 on the +x side through 0 on
            // the z axis to -90 on the -x side. The absolute value of dz folds both sides of the x
            // axis together: (dx, dz) = (0, 5) and (0, -5) both give 0.
            const double angle = 90.0 - std::atan2(std::fabs(dz), dx) * 180.0 / Pi;
            text += FormatC("%d\t%d\t", h.miID, h.miGroup);
            // The order must follow the header line; mfInAngle is left out because it closes the
            // row with a line end instead of a tab.
            const double row[] = {h.mfMass,        h.mfCoord0[0],   h.mfCoord0[1],   h.mfCoord0[2], angle,
                                  h.mfCoordNew[0], h.mfCoordNew[1], h.mfCoordNew[2], h.mfMagVel};
            for (double v : row) text += FormatC("%15.10e\t", v);
            text += FormatC("%15.10e\n", h.mfInAngle);
        }
        // Named by the target's number, so that every target keeps its own file.
        Write_File(FormatC("TargetPlateInfo_%d.txt", static_cast<int>(k + 1)), text);
    }
    return 0;
}

int Ball_FlyInfoExport(double fCriE, const double x[2], const double y[2], const double z[2],
                       const int32_t div[3], const double fTargetB[2], int32_t iGrpL, int32_t iGrpU,
                       int32_t exportFlag) {
    const int32_t nx = div[0], ny = div[1], nz = div[2];
    // Multiplied as doubles, since 2000 x 2000 x 2000 would overflow int32_t before the limit
    // could refuse it. The limit also keeps the cell numbers below within int32_t.
    const double cells = static_cast<double>(nx) * ny * nz;
    if (nx < 1 || ny < 1 || nz < 1 || cells > 1e7) {
        Kernel_MessageBox(
            FormatC("Error. The ground grid of %d x %d x %d cells cannot be built.", nx, ny, nz));
        return -1;
    }
    const double hx = (x[1] - x[0]) / nx, hy = (y[1] - y[0]) / ny, hz = (z[1] - z[0]) / nz;
    const std::size_t count = static_cast<std::size_t>(cells);
    // lists keeps the particle indices per cell, needed later for the averages; crossings counts
    // the particles whose path passes through a cell.
    std::vector<std::vector<int32_t>> lists(count);
    std::vector<int32_t> crossings(count, 0);
    std::vector<int32_t> met;
    int effective = 0;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        // The energy must exceed fCriE strictly; the negated form also drops a NaN energy.
        if (b.Group < iGrpL || b.Group > iGrpU || !Ball_Is_Live(b) || !(Energy(b) > fCriE)) continue;
        const double* c = b.Centroid;
        const bool inXZ = x[0] <= c[0] && c[0] <= x[1] && z[0] <= c[2] && c[2] <= z[1];
        if (inXZ && y[0] <= c[1] && c[1] <= y[1]) {
            ++effective;
            // Cells are numbered with x fastest, then y, then z: with nx = 4 and ny = 3, cell (1,
            // 2, 1) is (1 * 3 + 2) * 4 + 1 = 21. The export loop below takes this number apart
            // again, so both must change together.
            const int32_t j = (Axis_Index(c[2], z[0], hz, nz) * ny + Axis_Index(c[1], y[0], hy, ny)) * nx +
                              Axis_Index(c[0], x[0], hx, nx);
            lists[static_cast<std::size_t>(j)].push_back(static_cast<int32_t>(i));
        }
        const double vy = b.Velocity[1];
        // The path is traced for the flight step alone. It needs the particle inside the x-z range
        // but not the y range, and a vertical speed large enough to divide by.
        if (Particle_Cal_Type != 3 || !inXZ || !(std::fabs(vy) > 1e-6)) continue;
        // Time to cross the height between the two fTargetB values at the present vertical speed:
        // a height of 2 at 40 m/s takes 0.05 s. The path is then run back in a straight line at
        // the present velocity, without drag or gravity.
        const double tau = std::fabs(fTargetB[1] - fTargetB[0]) / std::fabs(vy);
        double back[3], u0[3];
        for (int a = 0; a < 3; ++a) {
            back[a] = c[a] - tau * b.Velocity[a];
            u0[a] = back[a] - b.Cold().Centroid0[a];
        }
        // dot is the cosine between the velocity and the way from the start point to the
        // traced-back point. A negative value means the trace went back past the start, so the
        // path begins at the start point instead. At l0 = 0 both points coincide and dot stays 0.
        const double l0 = Speed(u0), lv = Speed(b.Velocity);
        double dot = 0.0;
        if (l0 > 0.0)
            for (int a = 0; a < 3; ++a) dot += u0[a] / l0 * b.Velocity[a] / lv;
        const double xb = dot < 0.0 ? b.Cold().Centroid0[0] : back[0];
        const double zb = dot < 0.0 ? b.Cold().Centroid0[2] : back[2];
        if (!(x[0] <= xb && xb <= x[1] && z[0] <= zb && zb <= z[1])) continue;
        // Fifty samples per x cell spanned: an x distance of 5 in cells of 2 gives 50 * (2 + 1) =
        // 150 steps. The added 1 keeps K above 0, which the division below needs.
        const long K = 50 * (hx < 1e-6 ? 1 : static_cast<long>(std::trunc(std::fabs(c[0] - xb) / hx)) + 1);
        met.clear();
        for (long k = 0; k <= K; ++k) {
            const double t = static_cast<double>(k) / static_cast<double>(K);
            const int32_t j = nx * Axis_Index(zb + t * (c[2] - zb), z[0], hz, nz) +
                              Axis_Index(xb + t * (c[0] - xb), x[0], hx, nx);
            // Neighbouring samples mostly fall in one cell, so skipping repeats keeps the list
            // short.
            if (met.empty() || met.back() != j) met.push_back(j);
        }
        // std::unique removes adjacent repeats only, hence the sort first; a particle then adds at
        // most 1 to a cell.
        std::sort(met.begin(), met.end());
        met.erase(std::unique(met.begin(), met.end()), met.end());
        for (int32_t j : met) ++crossings[static_cast<std::size_t>(j)];
    }
    // A cell counts from its first particle or its first crossing on.
    int surfaceCells = 0, volumeCells = 0;
    for (std::size_t j = 0; j < count; ++j) {
        surfaceCells += lists[j].empty() ? 0 : 1;
        volumeCells += crossings[j] > 0 ? 1 : 0;
    }
    Output_Line(FormatC(
        Kernel_Tr("Particles in use: \t%d\r\nCells with an areal density above 1: \t%d\r\nCells with a "
                  "volume density above 1: \t%d",
                  "有效颗粒数量为：\t%d\r\n面密度大于1的网格个数为: \t%d\r\n体密度大于1的网格个数为: \t%d"),
        effective, surfaceCells, volumeCells));
    // Any flag but 0 writes the files, unlike the target export, which wants 1.
    if (exportFlag == 0) return 0;
    // file header
    std::string dat = "序号\tX坐标\tY坐标\tZ坐标\t面密度\t面平均动能\t面平均落角\t体密度\n";
    std::string tec =
        "TITLE = \"ZOZI Mesh to Tecplot Version 10\"\n"
        "VARIABLES = \"X\" \"Y\" \"Z\"  \"Surface_Density\" \"Aver_Kinetic_Energy\" "
        "\"Aver_Incident_Angle\" \"Volume_Density\" \n"
        "ZONE T=\"Tecplot v10\"\n";
    // The cell centres serve as Tecplot nodes and the quadrilaterals join them: 4 x 3 cells in x
    // and z with one y layer give 12 nodes and 6 elements.
    tec += FormatC("N=%d, E=%d, ZONETYPE=FEQUADRILATERAL\n", static_cast<int>(count), (nz - 1) * (nx - 1));
    tec += "DATAPACKING=POINT\nDT=(SINGLE SINGLE SINGLE SINGLE SINGLE SINGLE SINGLE)\n";
    for (std::size_t j = 0; j < count; ++j) {
        const int32_t ix = static_cast<int32_t>(j % static_cast<std::size_t>(nx));
        const int32_t iy =
            static_cast<int32_t>((j / static_cast<std::size_t>(nx)) % static_cast<std::size_t>(ny));
        const int32_t iz =
            static_cast<int32_t>(j / (static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny)));
        const double cx = x[0] + (ix + 0.5) * hx, cy = y[0] + (iy + 0.5) * hy, cz = z[0] + (iz + 0.5) * hz;
        double e = 0.0, angle = 0.0;
        for (int32_t p : lists[j]) {
            e += Energy(Balls[static_cast<std::size_t>(p)]);
            angle += Fall_Angle(Balls[static_cast<std::size_t>(p)]);
        }
        const int n = static_cast<int>(lists[j].size());
        // An empty cell keeps zeros and still gets its row, because the Tecplot elements refer to
        // nodes by row number.
        if (n > 0) {
            e /= n;
            angle /= n;
        }
        const std::string tail = FormatC("%d\t%15.5e\t%15.5e\t%d\n", n, e, angle, crossings[j]);
        dat += FormatC("%d\t%15.5e\t%15.5e\t%15.5e\t", static_cast<int>(j + 1), cx, cy, cz) + tail;
        // Here y and z change places, so the height is Tecplot's third axis; the plain table keeps
        // x, y, z.
        tec += FormatC("%15.5e\t%15.5e\t%15.5e\t", cx, cz, cy) + tail;
    }
    if (nx > 1)
        for (int32_t i = 1; i <= nx - 1; ++i)
            for (int32_t k = 1; k <= nz - 1; ++k) {
                // Node numbers start at 1 and run around the quadrilateral, not across it: with nx
                // = 4, i = 1, k = 1 the row is 1 2 6 5.
                const int32_t v = i + nx * (k - 1);
                tec += FormatC("%d\t%d\t%d\t%d\n", v, v + 1, i + k * nx + 1, i + k * nx);
            }
    Write_File("GroundTargetInfo.dat", dat);
    Write_File("GroundTarget_Tec.dat", tec);
    return 0;
}

int Ball_InfoCircleOutput(const double centre[3], double fRadBegin, double fRadStep, int32_t iRadNo,
                          const int32_t groups[2]) {
    // The negated test also refuses a NaN width; the upper limit bounds the memory of the rings.
    if (!(fRadStep > 0.0) || iRadNo < 1 || iRadNo > 10000000) {
        Kernel_MessageBox("Error. The ground rings need a width above 0 and 1 to 10000000 rings.");
        return -1;
    }
    struct Ring {
        double Count = 0, Speed = 0, Angle = 0, Energy = 0, Above78 = 0, Above39 = 0, Above0 = 0;
    };
    std::vector<Ring> rings(static_cast<std::size_t>(iRadNo));
    const double end = fRadBegin + iRadNo * fRadStep;
    for (const Ball& b : Balls) {
        // Particles switched off from display are left out too.
        if (b.Group < groups[0] || b.Group > groups[1] || !Ball_Is_Live(b) || b.IfShow == 0) continue;
        double d3[3];
        for (int a = 0; a < 3; ++a) d3[a] = b.Centroid[a] - centre[a];
        const double d = Speed(d3);
        // The distance is taken in all three axes, not along the ground. The inner radius belongs
        // to the rings and the outer one does not.
        if (!(fRadBegin <= d && d < end)) continue;
        // Finds the first ring whose outer edge lies above d: from 0 in steps of 5, d = 12 passes
        // 5 and 10 and stops at m = 2. The last ring takes the remainder, so rounding at the outer
        // edge cannot index past the end.
        int32_t m = 0;
        while (m < iRadNo - 1 && !(d < fRadBegin + (m + 1) * fRadStep)) ++m;
        Ring& r = rings[static_cast<std::size_t>(m)];
        const double E = Energy(b);
        r.Count += 1;
        r.Speed += Speed(b.Velocity);
        r.Angle += Fall_Angle(b);
        r.Energy += E;
        // The three counts overlap: a particle of 100 J is in all of them, one of 50 J in the last
        // two.
        r.Above78 += E > 78.0 ? 1 : 0;
        r.Above39 += E > 39.0 ? 1 : 0;
        r.Above0 += E > 0.0 ? 1 : 0;
    }
    // file header
    std::string text =
        "半径\t数量\t累计数量\t平均合速度\t平均入射角\t平均动能\t>78J破片数量\t>39J破片数量\t>0J破片数量\n";
    double cumulative = 0.0;
    for (int32_t m = 0; m < iRadNo; ++m) {
        const Ring& r = rings[static_cast<std::size_t>(m)];
        // An empty ring gets no row, which also keeps its averages from dividing by 0; the
        // cumulative count is unaffected.
        if (r.Count == 0) continue;
        cumulative += r.Count;
        // A ring is listed by its inner radius, and the values follow the header's column order.
        const double row[] = {
            fRadBegin + m * fRadStep, r.Count,   cumulative, r.Speed / r.Count, r.Angle / r.Count,
            r.Energy / r.Count,       r.Above78, r.Above39};
        for (double v : row) text += FormatC("%15.6e\t", v);
        text += FormatC("%15.6e\n", r.Above0);
    }
    Write_File("GroundStatiInfo.dat", text);
    return 0;
}

}  // extern "C"
