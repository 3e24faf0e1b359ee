// The PCMM mesh file and the particle information tables.
#include "kernel/particles/pcmm_tables.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "kernel/core/geometry_tests.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_forces.h"
#include "platform/numbers.h"
#include "platform/output_file.h"

using tovrix::FormatC;

namespace {

// Every "\n" of the formats becomes CR LF.
std::string Crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        // Text passed in must use a bare "\n", since an existing CR LF would come out as CR CR LF.
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

void Write(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends made by Crlf as they are; a Windows text stream would add a
    // second CR.
    std::FILE* file = tovrix::OpenOutputStream(path, "wb");
    if (!file) return;
    const std::string out = Crlf(text);
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

double Length(const double* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void Export_Info(const std::function<bool(const Ball&)>& selected, const char* path) {
    // While the force passes hold a pair on its lower particle's record alone, the higher
    // particle's record lags behind. The failure table below reads exactly that higher record, so
    // the lag must be made up first. This happens even when path is null.
    Settle_PP_Records();
    if (path == nullptr) return;
    Settle_Particle_Stress();
    // file header; its Chinese titles in UTF-8, as every text file the system writes
    std::string text =
        "序号\t组号\t半径\tXcoord\tYcoord\tZcoord\tXVel\tYvel\tZvel\tMagVel\tXdis\tYdis\tZdis\tMagdis\tSxx\tS"
        "yy\tSzz\t"
        "Sxy\tSyz\tSzx\tIncidentAngle\tBallContactNo\n";
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        if (!selected(b)) continue;
        text += FormatC("%d\t%d\t%15.6e\t", static_cast<int>(i + 1), b.Group, b.Rad);
        for (double v : b.Centroid) text += FormatC("%15.6e\t", v);
        for (double v : b.Velocity) text += FormatC("%15.6e\t", v);
        // Kept for the angle below, acos(|Vy| / speed) in degrees, measured from the y axis. The
        // absolute value treats motion up and down alike, so the result lies between 0 and 90:
        // velocity (3, 4, 0) has speed 5 and gives acos(0.8), about 36.87.
        const double speed = Length(b.Velocity);
        text += FormatC("%15.6e\t", speed);
        for (double v : b.Displace) text += FormatC("%15.6e\t", v);
        text += FormatC("%15.6e\t", Length(b.Displace));
        for (double v : b.Cold().Stress) text += FormatC("%15.6e\t", v);
        // A particle at rest is given the angle 90 (no motion along y).
        const double angle = speed > 0.0 ? std::acos(std::fabs(b.Velocity[1] / speed)) * 180.0 / Pi : 90.0;
        text += FormatC("%15.6e\t%d\n", angle, static_cast<int>(b.PP().size()));
    }
    const std::string stars(92, '*');
    text += "\n\n\n" + stars + "\n" + stars + "\n" + stars + "\n\n";
    // file header
    text +=
        "颗粒序号1\t颗粒序号2\t颗粒半径1\t颗粒半径2\t颗粒坐标1_x\t颗粒坐标1_y\t颗粒坐标1_z\t颗粒坐标2_"
        "x\t颗粒坐标2_y\t"
        "颗粒坐标2_z\t接触破坏类型\t接触破坏时刻\n";
    for (std::size_t j = 0; j < Balls.size(); ++j) {
        const Ball& b = Balls[j];
        if (!selected(b)) continue;
        for (const PPContact& c : b.PP()) {
            // Both particles of a pair can hold a record, so the pair is written from the higher
            // one only: with particles 2 and 5, the row comes from j = 5. The selection is tested
            // on that particle alone; its neighbour is printed whether selected or not.
            if (c.InitialFailureType <= 0 || c.NeighbourID < 0 ||
                static_cast<std::size_t>(c.NeighbourID) >= j)
                continue;
            const Ball& o = Balls[static_cast<std::size_t>(c.NeighbourID)];
            text +=
                FormatC("%d\t%d\t%15.6e\t%15.6e\t", static_cast<int>(j + 1), c.NeighbourID + 1, b.Rad, o.Rad);
            text += FormatC("%15.6e\t%15.6e\t%15.6e\t", b.Centroid[0], b.Centroid[1], b.Centroid[2]);
            text += FormatC("%15.6e\t%15.6e\t%15.6e\t", o.Centroid[0], o.Centroid[1], o.Centroid[2]);
            text += FormatC("%d\t%d\n", c.InitialFailureType, c.InitialFailureIter);
        }
    }
    Write(path, text);
}

}  // namespace

void Ball_Export_PCMM_Mesh() {
    int nodes = 0, elements = 0;
    // The counts open the file, so they are taken in a pass of their own. Its Model filter must
    // stay the same as in the two loops below, or the header would disagree with the rows that
    // follow.
    for (const Ball& b : Balls)
        if (b.Model != 0) {
            ++nodes;
            elements += static_cast<int>(b.Cold().PcmmElements.size());
        }
    std::string text = FormatC("%d\t%d\n", nodes, elements);
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        if (b.Model == 0) continue;
        // A node's number is its store position plus one, not a running count, so that the
        // elements can name it by NeighbourID + 1. Skipped particles leave gaps: with positions 0
        // and 2 exported, the nodes are 1 and 3 while the header says 2.
        text += FormatC("%d\t%15.6e\t%15.6e\t%15.6e\t\n", static_cast<int>(i + 1), b.Centroid[0],
                        b.Centroid[1], b.Centroid[2]);
    }
    int number = 0;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        if (b.Model == 0) continue;
        // Each triangle is written as four nodes with the last one repeated. Owner 0 with
        // neighbours 4 and 7 gives nodes 1, 5, 8, 8, then four zeros and the owner's group. Unlike
        // nodes, elements are numbered consecutively across all owners.
        for (const PCMMElement& e : b.Cold().PcmmElements)
            text += FormatC("%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", ++number, static_cast<int>(i + 1),
                            e.NeighbourID1 + 1, e.NeighbourID2 + 1, e.NeighbourID2 + 1, 0, 0, 0, 0, b.Group);
    }
    const std::string name = "PSEM_AnsysToZOZI.dat";
    Write(Work_Path.empty() ? name : (std::filesystem::path(Work_Path) / name).string(), text);
}

void Ball_Export_Info_ByGroup(int32_t groupLow, int32_t groupHigh, const char* path) {
    // Capturing by reference is enough because Export_Info uses the predicate only during the
    // call. A lower bound above the upper one selects nothing, leaving a file with just the two
    // headings and the separator.
    Export_Info([&](const Ball& b) { return b.Group >= groupLow && b.Group <= groupHigh; }, path);
}

void Ball_Export_Info_ByCoord(const double x[2], const double y[2], const double z[2], const char* path) {
    Export_Info(
        [&](const Ball& b) {
            const double* c = b.Centroid;
            return x[0] <= c[0] && c[0] <= x[1] && y[0] <= c[1] && c[1] <= y[1] && z[0] <= c[2] &&
                   c[2] <= z[1];
        },
        path);
}

void Ball_Export_Info_ByCylinder(double x1, double y1, double z1, double x2, double y2, double z2,
                                 double radius1, double radius2, const char* path) {
    Export_Info(
        [&](const Ball& b) {
            // The centre alone decides, as in the box selection; the particle's own radius plays
            // no part.
            return Is_Point_In_Cylinder(x1, y1, z1, x2, y2, z2, radius1, radius2, b.Centroid[0],
                                        b.Centroid[1], b.Centroid[2]);
        },
        path);
}
