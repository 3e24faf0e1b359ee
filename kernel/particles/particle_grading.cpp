/*
 * Collects the balls of a group range into clusters joined by intact bonds, measures the clusters
 * and writes two files about them. The export routine runs the steps in a fixed order: the search
 * fills the member lists, the measuring derives count, volume and extent from them, and the two
 * writers read the result. Clusters hold positions in Balls rather than copies, so the store must
 * not be reordered or resized between the search and the last write.
 */
#include "kernel/particles/particle_grading.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/output_files.h"
#include "kernel/particles/ball.h"
#include "platform/numbers.h"
#include "runtime/model/particle_file.h"

namespace {

struct Cluster {
    // Indices into Balls from 0, in the order the search reached them; count, volume and extent
    // stay 0 until Measure has run.
    std::vector<int32_t> members;
    int32_t count = 0;
    double volume = 0.0;
    double extent = 0.0;
};

// Both ends of the range are included, and a ball with Model 0 is left out even when its group
// fits.
bool Takes(const Ball& b, int32_t lo, int32_t hi) {
    return b.Group >= lo && b.Group <= hi && b.Model != 0;
}

// Breadth-first search over the intact bonded contacts, in store and list order.
std::vector<Cluster> Find_Clusters(int32_t lo, int32_t hi) {
    std::vector<Cluster> clusters;
    std::vector<uint8_t> visited(Balls.size(), 0);
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        if (visited[i] || !Takes(Balls[i], lo, hi)) continue;
        Cluster c;
        c.members.push_back(static_cast<int32_t>(i));
        visited[i] = 1;
        // The member list is also the search queue: it grows while k walks along it, and the
        // cluster is complete when k catches up with the end. An index is used because push_back
        // may move the storage and would invalidate an iterator.
        for (std::size_t k = 0; k < c.members.size(); ++k) {
            for (const PPContact& pc : Balls[c.members[k]].PP()) {
                const int32_t q = pc.NeighbourID;
                // A ball that Takes refuses is not crossed either, so two parts joined solely
                // through a ball outside the range come out as two clusters.
                if (pc.IfIniContact != 1 || visited[q] || !Takes(Balls[q], lo, hi)) continue;
                // Marked when queued, not when its own contacts are read, so a ball reached over
                // two bonds enters the list once.
                visited[q] = 1;
                c.members.push_back(q);
            }
        }
        clusters.push_back(std::move(c));
    }
    return clusters;
}

void Measure(std::vector<Cluster>& clusters) {
    const int64_t n = static_cast<int64_t>(clusters.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (int64_t k = 0; k < n; ++k) {
        double lo[3] = {1e20, 1e20, 1e20}, hi[3] = {-1e20, -1e20, -1e20};
        for (const int32_t i : clusters[k].members) {
            const Ball& b = Balls[i];
            for (int a = 0; a < 3; ++a) {
                // A disc has no thickness in z. A single disc of radius 1 gets the extent sqrt(4 +
                // 4) = 2.83, a single sphere of radius 1 gets sqrt(12) = 3.46: the extent is the
                // diagonal of the bounding box, not a diameter.
                const double r = a == 2 && b.Type == 1 ? 0.0 : b.Rad;
                lo[a] = std::fmin(lo[a], b.Centroid[a] - r);
                hi[a] = std::fmax(hi[a], b.Centroid[a] + r);
            }
        }
        clusters[k].extent = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                       (hi[2] - lo[2]) * (hi[2] - lo[2]));
    }
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    // A worker writes nothing but the cluster of its own k, and the sum runs in member order, so
    // the result does not depend on the number of workers.
    for (int64_t k = 0; k < n; ++k) {
        double v = 0.0;
        for (const int32_t i : clusters[k].members) {
            const double r = Balls[i].Rad;
            v += Balls[i].Type == 1 ? Pi * r * r : 4.0 / 3.0 * Pi * r * r * r;
        }
        clusters[k].count = static_cast<int32_t>(clusters[k].members.size());
        clusters[k].volume = v;
    }
}

// The exchange order of the curve: ascending volume, ties as the exchange leaves them.
std::vector<int32_t> Curve_Order(const std::vector<Cluster>& clusters) {
    std::vector<int32_t> order(clusters.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int32_t>(k);
    // Equal volumes may change places: volumes 2, 2, 1 give the order 2, 1, 0, where a stable sort
    // would give 2, 0, 1. Replacing the exchange by a library sort can therefore change the row
    // order. The cost grows with the square of the cluster count.
    for (std::size_t k = 0; k + 1 < order.size(); ++k)
        for (std::size_t m = k + 1; m < order.size(); ++m)
            if (clusters[order[k]].volume > clusters[order[m]].volume) std::swap(order[k], order[m]);
    return order;
}

bool Write_Curve(const std::string& path, const std::vector<Cluster>& clusters) {
    OutputFile file(path, "w");
    if (!file) return false;  // said by the opening
    const std::vector<int32_t> order = Curve_Order(clusters);
    // The same clusters are summed here as are written below, so the passing share of the last row
    // reaches 1 up to rounding.
    double total = 0.0;
    for (const Cluster& c : clusters)
        if (c.volume > 0.0) total += c.volume;
    // The first ball of the store decides for all rows: a volume of 8 gives the size 2 by the cube
    // root, an area of 9 gives 3 by the square root.
    const double exponent = !Balls.empty() && Balls[0].Type == 2 ? 1.0 / 3.0 : 1.0 / 2.0;
    Out(file.get(), "序号\t体积（面积）\t颗粒数\t特征尺寸\t最大尺寸\t通过率\n");
    double passed = 0.0;
    int row = 0;
    for (const int32_t k : order) {
        const Cluster& c = clusters[k];
        // Written as a negation so that a volume that is not a number is skipped as well as a zero
        // one.
        if (!(c.volume > 0.0)) continue;
        // Added before the row is written, so a cluster counts in its own share: volumes 1, 1, 2
        // give 0.25, 0.5 and 1.
        passed += c.volume;
        Out(file.get(), "%d\t%15.6e\t%d\t%15.6e\t%15.6e\t%15.6e\n", ++row, c.volume, c.count,
            std::pow(c.volume, exponent), c.extent, passed / total);
    }
    return file.Close() == 0;
}

bool Write_Fragments(const std::string& path, const std::vector<Cluster>& clusters) {
    std::vector<tovrix::ParticleFileRecord> records;
    for (std::size_t k = 0; k < clusters.size(); ++k)
        for (const int32_t i : clusters[k].members) {
            const Ball& b = Balls[i];
            tovrix::ParticleFileRecord r;
            r.Type = b.Type;
            // Groups follow the order of the search, while the rows of the curve follow the
            // volume; group 1 here need not be row 1 there.
            r.Group = static_cast<int32_t>(k + 1);
            r.Model = b.Model;
            r.Rad = b.Rad;
            for (int a = 0; a < 3; ++a) r.Centre[a] = b.Centroid[a];
            records.push_back(r);
        }
    std::string reason;
    if (tovrix::WriteParticleFile(path, records, reason)) return true;
    Kernel_MessageBox(
        tovrix::FormatC("Error! The file \"%s\" cannot be written: %s", path.c_str(), reason.c_str()));
    return false;
}

}  // namespace

extern "C" {

int Export_Ball_Distribution_Curve(int32_t groupL, int32_t groupU) {
    if (Balls.empty()) return 0;
    std::vector<Cluster> clusters = Find_Clusters(groupL, groupU);
    Measure(clusters);
    // One file name in every interface language; the completion text says that both files are
    // written, so it comes only when they are (a file that cannot be written is said where it is
    // opened).
    // file header: the grading file's name
    const std::string curveName = tovrix::FormatC("颗粒级配曲线_%i.txt", static_cast<int>(Iter_Now));
    const std::string curve = Result_File_Path(curveName);
    const std::string data =
        Result_File_Path(tovrix::FormatC("ParticleData_%i.dat", static_cast<int>(Iter_Now)));
    // Both writers run before either result is looked at, so a curve file that fails does not keep
    // the particle file from being written.
    const bool curveOk = Write_Curve(curve, clusters);
    const bool dataOk = Write_Fragments(data, clusters);
    if (curveOk && dataOk)
        Set_String_To_Host(
            tovrix::FormatC(Kernel_Tr("The files %s and ParticleData_%i.dat are written in the "
                                      "Result folder!",
                                      "在Result文件夹下产生 %s 及 ParticleData_%i.dat 文件完毕!"),
                            curveName.c_str(), static_cast<int>(Iter_Now)));
    return 0;
}

}  // extern "C"
