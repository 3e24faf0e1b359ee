// The bar information file of the periodic output: one table per bar with a model, a row per
// node with the node's motion and grout values and the forces and moments of its segment (the
// last node reads the last segment).
#include "kernel/bars/bars.h"
#include "kernel/core/modules.h"
#include "kernel/output/output_files.h"

namespace {

int Write_Bar_Info_File(const char* path) {
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    const int32_t bars =
        BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : static_cast<int32_t>(BarList.size());
    for (int32_t b = 0; b < bars; ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model <= 0) continue;
        Out(f, "第 %d 根杆件基本信息!\n", b + 1);
        Out(f,
            "xcoord\tycoord\tzcoord\txvel\tyvel\tzvel\txdis\tydis\tzdis\tbar_grout_shear_force\tgrout_"
            "broken\t"
            "shear_force1\tshear_force2\tnormal_force\tshear_moment1\tshear_moment2\tnormal_moment\t"
            "anchor_broken\n");
        const int32_t nodes = static_cast<int32_t>(bar.Nodes.size());
        for (int32_t k = 0; k < nodes; ++k) {
            const BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
            for (const double* v : {n.Coord, n.Velocity, n.Displace})
                for (int i = 0; i < 3; ++i) Out(f, "%15.6e\t", v[i]);
            // The grout's shear force acts along the bar axis.
            Out(f, "%15.6e\t%d\t", n.GrLocalForce[2], n.GroutFailType);
            if (bar.Segments.empty()) {
                Out(f, "\n");
                continue;
            }
            const BarSegment& s = bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k))];
            for (int i = 0; i < 3; ++i) Out(f, "%15.6e\t", s.LocalForce[i]);
            for (int i = 0; i < 3; ++i) Out(f, "%15.6e\t", s.LocalMoment[i]);
            Out(f, "%d\n", s.FailType);
        }
        Out(f, "\n\n\n");
    }
    return out.Close();
}

}  // namespace

KELMOR_MODULE(bar_info_file) {
    modules.SetHook<kelmor::Hook::Bar_Write_Info_File>(&Write_Bar_Info_File);
}
