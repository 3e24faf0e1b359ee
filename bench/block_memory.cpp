// Resident memory of a block model per element, for one case in a fresh process:
//
//   bench_block_memory hex|tet COUNT elastic|mc small|large [CYCLES]
//
// builds the box mesh (box_mesh.h) in sub-cell mode, runs one cycle (the set-up), and prints the
// peak resident set (VmHWM of /proc/self/status) less the peak measured before the mesh was built,
// per element, after the mesh alone and after the first cycle. With CYCLES it then runs that many
// more cycles on the OpenMP team (OMP_NUM_THREADS) and prints the time per element-cycle; two runs
// with different CYCLES under callgrind give the instructions per element-cycle by difference.
#include <omp.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "box_mesh.h"
#include "kernel/solver/solve_drivers.h"

namespace {

// Peak resident set of this process in bytes, or -1 when /proc does not say.
long long Peak_Resident_Bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10) * 1024;
    return -1;
}

// A private work folder for the kernel's files (the Result folder and whatever a cycle writes),
// removed with all it holds when the run ends, so that nothing is left in the current folder.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_block_memory_XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

int Usage() {
    std::fprintf(stderr, "usage: bench_block_memory hex|tet COUNT elastic|mc small|large [CYCLES]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) return Usage();
    const bool hex = std::strcmp(argv[1], "hex") == 0;
    const bool elastic = std::strcmp(argv[3], "elastic") == 0;
    const bool large = std::strcmp(argv[4], "large") == 0;
    char* end = nullptr;
    const long count = std::strtol(argv[2], &end, 10);
    const long cycles = argc == 6 ? std::strtol(argv[5], nullptr, 10) : 0;
    if ((!hex && std::strcmp(argv[1], "tet") != 0) || *end != '\0' || count < 1 ||
        (!elastic && std::strcmp(argv[3], "mc") != 0) || (!large && std::strcmp(argv[4], "small") != 0) ||
        cycles < 0)
        return Usage();

    const WorkFolder work;
    if (work.Path().empty()) {
        std::perror("bench_block_memory: no temporary work folder");
        return 1;
    }
    const long long baseline = Peak_Resident_Bytes();
    ResetSettingsToLoad();
    Work_Path = work.Path();
    Solid_Cal_Mode = 1;
    Large_Displace = large ? 1 : 0;
    benchmesh::Ensure_Box(hex ? ElemType_Hex : ElemType_Tet, count, elastic ? Model_Linear : Model_MC);
    If_Virtural_Mass = 0;
    Time_Step = 1e-5;
    Stop_Cal = 0;
    const long long built = Peak_Resident_Bytes();
    Dyna_Solver();
    const long long setUp = Peak_Resident_Bytes();

    const double elements = static_cast<double>(Elem_Vector.size());
    std::printf("%s %s %s: %zu elements, %zu nodes; baseline %lld B\n", argv[1], argv[3], argv[4],
                Elem_Vector.size(), Node_Vector.size(), baseline);
    std::printf("resident bytes per element: %.0f after the mesh, %.0f after the first cycle\n",
                (built - baseline) / elements, (setUp - baseline) / elements);
    if (cycles > 0) {
        const double t0 = omp_get_wtime();
        for (long c = 0; c < cycles; ++c) Dyna_Solver();
        const double seconds = omp_get_wtime() - t0;
        std::printf("%ld cycles on %d threads: %.1f ns per element-cycle\n", cycles, omp_get_max_threads(),
                    1e9 * seconds / (elements * static_cast<double>(cycles)));
    }
    // The mesh goes before main returns: left to static destruction it would free its records
    // into the kernel's record pools, which are made after it and so are gone first.
    benchmesh::Mesh().reset();
    if (Stop_Cal) {
        std::fprintf(stderr, "the calculation stopped\n");
        return 1;
    }
    return 0;
}
