/*
 * Groups the admitted elements into connected blocks, measures each block and writes two files: a
 * table sorted by volume and an element list that carries block numbers. The public functions
 * differ in the predicate they build; Form_Blocks grows the blocks with it, Measure turns each one
 * into volume, extent and velocity, and Export_Curve writes the table first and the mesh only once
 * the table has closed without error. Blocks are vectors of pointers into the model's element
 * list, so they hold only as long as those elements do.
 */
#include "kernel/output/block_gradation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/output/output_files.h"

namespace {

// A spring that still holds: joined to its target with both strengths above 1e-12.
bool Spring_Holds(const ContactSpring* s) {
    return s && s->Active == 1 && s->InContact == 1 && s->Tension > 1e-12 && s->Cohesion > 1e-12 &&
           s->TargetElem;
}

// maxSize is the diagonal of the axis-aligned bounding box, not the largest distance between two
// nodes: a block with extents 3, 4 and 12 gives 13. velocity is a plain mean over the elements,
// each counting the same whatever its volume.
struct BlockMeasure {
    double volume = 0.0;
    double maxSize = -1.0;
    double velocity[3] = {};
};

BlockMeasure Measure(const Block& block) {
    BlockMeasure m;
    // The bounds start inverted, so the first node sets both of them; coordinates must stay within
    // 1e20 in magnitude for that to work.
    double lo[3] = {1e20, 1e20, 1e20}, hi[3] = {-1e20, -1e20, -1e20};
    for (const BlockElement* e : block) {
        m.volume += e->Volume;
        double mean[3] = {};
        for (int32_t k = 0; k < e->TotalVertex; ++k) {
            const BlockNode* n = e->Nodes[k];
            for (int j = 0; j < 3; ++j) {
                lo[j] = std::min(lo[j], n->Coord()[j]);
                hi[j] = std::max(hi[j], n->Coord()[j]);
                mean[j] += n->Velocity()[j];
            }
        }
        // Averaging happens in two stages, nodes within an element and then elements within the
        // block, so a node shared by several elements counts once for each of them.
        if (e->TotalVertex > 0)
            for (int j = 0; j < 3; ++j) m.velocity[j] += mean[j] / e->TotalVertex;
    }
    if (!block.empty())
        for (double& v : m.velocity) v /= static_cast<double>(block.size());
    m.maxSize = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                          (hi[2] - lo[2]) * (hi[2] - lo[2]));
    return m;
}

// The eight node columns of the ANSYS list layout by element type.
void Ansys_Node_Columns(const BlockElement* e, int32_t out[8]) {
    // A local index past the element's own vertices gives 0, which keeps the lookup inside NodeIds
    // when the fallback row asks for eight nodes of a smaller element.
    auto id = [&](int k) { return k < e->TotalVertex ? e->NodeIds[k] : 0; };
    // Each row is picked by element type and lists local node indices; a repeated index fills up
    // the columns and -1 writes 0. Type 3 with node ids 7, 8, 9 comes out as 7 8 9 9 0 0 0 0, and
    // type 5 with ids 1 to 4 as 1 2 3 4 4 4 4 4.
    static const int patterns[9][8] = {{},
                                       {},
                                       {},
                                       {0, 1, 2, 2, -1, -1, -1, -1},
                                       {0, 1, 2, 3, -1, -1, -1, -1},
                                       {0, 1, 2, 3, 3, 3, 3, 3},
                                       {0, 1, 2, 3, 4, 4, 4, 4},
                                       {0, 1, 2, 3, 4, 5, 5, 5},
                                       {0, 1, 2, 3, 4, 5, 6, 7}};
    // Types outside 3 to 8 take the last row, so the empty rows 0 to 2 are never read.
    const int type = e->ElemType >= 3 && e->ElemType <= 8 ? e->ElemType : 8;
    for (int k = 0; k < 8; ++k) out[k] = patterns[type][k] < 0 ? 0 : id(patterns[type][k]);
}

// False when the file could not be written whole (its writer has said why).
bool Export_Distribution_Block_Mesh(const std::vector<Block>& blocks) {
    const std::string path = Work_File_Path("Distribution_Block_Ansys_To_Kelmor.dat");
    OutputFile out(path, "w");
    if (!out) return false;
    std::FILE* f = out.get();
    std::size_t elements = 0;
    for (const Block& b : blocks) elements += b.size();
    Out(f, "%d\t%d\n", Total_Node_Num, static_cast<int>(elements));
    // The whole node list is written, also nodes that no selected element uses, so the ids in the
    // element lines below refer to nodes of the same file.
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        Out(f, "%d\t%15.10e\t%15.10e\t%15.10e\n", n->Id, n->Coord()[0], n->Coord()[1], n->Coord()[2]);
    // Elements get new numbers from 1 in block order; their own Id does not appear in the file.
    // The last column is the block's place in discovery order, so block 1 here need not be row 1
    // of the table sorted by volume.
    int running = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b)
        for (const BlockElement* e : blocks[b]) {
            int32_t c[8];
            Ansys_Node_Columns(e, c);
            Out(f, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", ++running, c[0], c[1], c[2], c[3], c[4], c[5],
                c[6], c[7], static_cast<int>(b + 1));
        }
    return out.Close() == 0;
}

// admit is the element predicate and decides both where a block may start and where it may spread.
// Any failure to write ends the export before the closing message, which therefore means that both
// files are complete.
template <class Admit>
void Export_Curve(Admit admit) {
    const std::vector<Block> blocks = Form_Blocks(admit);
    const std::size_t n = blocks.size();
    std::vector<BlockMeasure> measures(n);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    // Each iteration writes just its own slot of measures and reads the model, so the threads need
    // no lock.
    for (std::size_t b = 0; b < n; ++b) measures[b] = Measure(blocks[b]);

    // By volume; equal volumes keep their discovery order.
    std::vector<std::size_t> order(n);
    // Only indices are sorted; blocks and measures stay in discovery order, on which the block
    // numbers of the mesh file rest.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return measures[a].volume < measures[b].volume; });
    // The sum runs in the sorted order, the same sequence in which the passing volume is added up
    // below, so the last fraction ends at 1. Volumes 1, 1 and 2 give 0.25, 0.5 and 1.
    double total = 0.0;
    for (std::size_t k : order) total += measures[k].volume;
    // The first element of the model decides for all blocks: below type 5 the measure is taken as
    // an area and its square root is the characteristic size, otherwise the cube root. An area of
    // 9 gives 3, a volume of 8 gives 2.
    const double exponent = Elem_List.first && Elem_List.first->ElemType < 5 ? 2.0 : 3.0;

    {
        const std::string path = Work_File_Path(Kernel_Tr("BlockGradation.dat", "块体级配曲线.dat"));
        OutputFile out(path, "w");
        if (!out) return;
        std::FILE* f = out.get();
        Out(f, "序号\t体积（面积）\t特征尺寸\t最大尺寸\t通过率\tXVel\tYVel\tZVel\n");
        double passing = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            const BlockMeasure& m = measures[order[k]];
            passing += m.volume;
            Out(f, "%d\t%15.6e\t%15.6e\t%15.6e\t%15.6e\t%15.6e\t%15.6e\t%15.6e\n", static_cast<int>(k + 1),
                m.volume, std::pow(m.volume, 1.0 / exponent), m.maxSize, total > 0.0 ? passing / total : 0.0,
                m.velocity[0], m.velocity[1], m.velocity[2]);
        }
        if (out.Close() != 0) return;
    }
    if (!Export_Distribution_Block_Mesh(blocks)) return;
    Set_String_To_Host(Kernel_Tr(
        "The files \"BlockGradation.dat\" and \"Distribution_Block_Ansys_To_Kelmor.dat\" are written in the "
        "current folder!",
        "在当前文件夹下产生 \"块体级配曲线.dat\" 及\"Distribution_Block_Ansys_To_Kelmor.dat\" 文件完毕!"));
}

// Both ends belong to the range, and a low bound above the upper one admits nothing.
bool In_Group_Range(const BlockElement* e, int32_t low, int32_t up) {
    return e->IfUsed == 1 && e->Group >= low && e->Group <= up;
}

}  // namespace

// Export_Curve stands above this template and finds it through argument-dependent lookup on the
// lambda's type, so it has to stay in the global namespace, where the functions passing those
// lambdas live.
template <class Admit>
std::vector<Block> Form_Blocks(Admit admit) {
    std::vector<Block> blocks;
    // Indexed by element Id, with one extra slot so that ids from 0 to Total_Block_Num fit.
    std::vector<bool> visited(static_cast<std::size_t>(std::max(Total_Block_Num, 0)) + 1, false);
    auto seen = [&](const BlockElement* e) {
        const auto id = static_cast<std::size_t>(e->Id);
        // An id outside the table counts as already seen, so such an element neither starts a
        // block nor joins one.
        return id < visited.size() ? bool(visited[id]) : true;
    };
    auto mark = [&](const BlockElement* e) {
        const auto id = static_cast<std::size_t>(e->Id);
        if (id < visited.size()) visited[id] = true;
    };
    for (const BlockElement* seed = Elem_List.first; seed; seed = seed->Next) {
        if (!admit(seed) || seen(seed)) continue;
        Block block{seed};
        // The vector is also the queue: elements appended in the body are visited by later turns.
        // It is walked by index because push_back may move the storage and invalidate iterators.
        for (std::size_t i = 0; i < block.size(); ++i) {
            const BlockElement* u = block[i];
            mark(u);
            for (int32_t k = 0; k < u->TotalFace; ++k) {
                const ElemFace& face = u->Faces[k];
                if (face.NeighborElem && face.NeighborFace != -1) {
                    const BlockElement* v = face.NeighborElem;
                    if (admit(v) && !seen(v)) {
                        block.push_back(v);
                        // Marking on entry rather than on the visit keeps an element that several
                        // faces lead to from being queued twice.
                        mark(v);
                    }
                    // A face joined to a neighbour is settled here, whether or not the neighbour
                    // was admitted; its springs are not looked at.
                    continue;
                }
                if (!face.Springs()[0]) continue;
                for (int32_t m = 0; m < face.NodeCount; ++m) {
                    const ContactSpring* s = face.Springs()[m];
                    if (!Spring_Holds(s) || !admit(s->TargetElem) || seen(s->TargetElem)) continue;
                    block.push_back(s->TargetElem);
                    mark(s->TargetElem);
                    break;
                }
            }
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::vector<Block> Blocks_Of_Group_Range(int32_t groupLow, int32_t groupUp) {
    return Form_Blocks([&](const BlockElement* e) { return In_Group_Range(e, groupLow, groupUp); });
}

void Export_Particle_Distribution_Curve(int32_t groupLow, int32_t groupUp) {
    Export_Curve([&](const BlockElement* e) { return In_Group_Range(e, groupLow, groupUp); });
}

void Export_Particle_Distribution_Curve(const double x[2], const double y[2], const double z[2]) {
    Export_Curve([&](const BlockElement* e) {
        if (e->IfUsed != 1) return false;
        // Every vertex has to lie in the closed box by its Coord0, so an element that straddles
        // the boundary is left out whole.
        for (int32_t k = 0; k < e->TotalVertex; ++k) {
            const double* c = e->Nodes[k]->Coord0;
            if (!(c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] &&
                  c[2] <= z[1]))
                return false;
        }
        return true;
    });
}
