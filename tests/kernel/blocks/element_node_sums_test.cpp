#include "kernel/blocks/element_node_sums.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_parts.h"
#include "kernel/core/team_size.h"
#include "kernel/mesh_builder.h"

namespace {

// Small models go to a team too.
struct Lowered_Thresholds {
    Lowered_Thresholds() { kelmor::Team_Threshold_Divisor = 64; }
    ~Lowered_Thresholds() { kelmor::Team_Threshold_Divisor = 1; }
};

class ElementNodeSums : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsToLoad(); }
    void TearDown() override {
        omp_set_num_threads(2);
        ResetSettingsToLoad();
    }
};

uint64_t Key_Sum() {
    uint64_t key = 0;
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i)
        key += Nodal_Element_Key(static_cast<std::ptrdiff_t>(i), Elem_Vector[i]);
    return key;
}

// Every slot filled with forces of mixed magnitudes, every seventh element's left out, every
// node started from a value of its own, so that a sum taken in any other order shows in its bits.
ElementForceSlots Fill_Slots() {
    const ElementForceSlots slots = Element_Force_Slots(static_cast<long>(Elem_Vector.size()));
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        slots.Given[i] = i % 7 == 3 ? 0 : Slot_Given;
        for (long k = 0; k < slots.Stride; ++k)
            slots.Forces[static_cast<long>(i) * slots.Stride + k] =
                unit(random) * std::pow(10.0, 8 * unit(random));
    }
    for (std::size_t j = 0; j < Node_Vector.size(); ++j)
        for (int c = 0; c < 3; ++c)
            Node_Vector[j]->InternalForce()[c] = 1e3 * static_cast<double>(j % 11) + c;
    return slots;
}

std::vector<double> Node_Forces() {
    std::vector<double> f;
    for (const BlockNode* n : Node_Vector) f.insert(f.end(), n->InternalForce(), n->InternalForce() + 3);
    return f;
}

// The sums of one thread (the nodes are left as they were): the given elements in Elem_Vector
// order added into their nodes.
std::vector<double> Ordered_Sums(const ElementForceSlots& slots) {
    const std::vector<double> start = Node_Forces();
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        if (!(slots.Given[i] & Slot_Given) || e->IfUsed != 1) continue;
        for (int32_t a = 0; a < e->TotalVertex; ++a)
            for (int c = 0; c < 3; ++c)
                e->Nodes[a]->InternalForce()[c] +=
                    slots.Forces[static_cast<long>(i) * slots.Stride + 3 * a + c];
    }
    const std::vector<double> sums = Node_Forces();
    for (std::size_t j = 0; j < Node_Vector.size(); ++j)
        std::copy_n(start.begin() + static_cast<std::ptrdiff_t>(3 * j), 3, Node_Vector[j]->InternalForce());
    return sums;
}

// Whichever thread count, and so whichever nodes lie on the parts' borders, each node adds its
// elements' slots in Elem_Vector order: with the elements in mesh order (a few border nodes), in
// a random order (most nodes on borders) and with tetrahedra beside hexahedra, with an element
// out of use.
TEST_F(ElementNodeSums, TeamGatherAddsInElementOrder) {
    const Lowered_Thresholds lowered;
    for (const bool shuffled : {false, true}) {
        SCOPED_TRACE(shuffled ? "random order" : "mesh order");
        testmesh::MeshBuilder box;
        box.Hex_Box(10, 6, 6);
        box.Tet_Box(5, 4, 4);
        box.Finish();
        if (shuffled) std::shuffle(Elem_Vector.begin(), Elem_Vector.end(), std::mt19937_64(11));
        Elem_Vector[Elem_Vector.size() / 2]->IfUsed = 0;
        ElementForceSlots slots = Fill_Slots();
        ASSERT_EQ(slots.Stride, 24);
        const std::vector<double> expected = Ordered_Sums(slots);
        // Each count twice: the second gather reuses the plan of the first.
        for (const int threads : {1, 2, 3, 5, 8, 3, 8}) {
            SCOPED_TRACE(threads);
            omp_set_num_threads(threads);
            slots = Fill_Slots();
            Gather_Element_Force_Slots(Key_Sum(), slots);
            const std::vector<double> got = Node_Forces();
            ASSERT_EQ(got.size(), expected.size());
            EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0);
        }
    }
}

// A node none of whose elements gave slots keeps its value; after the elements change (one goes
// out of use) the gather follows the new key.
TEST_F(ElementNodeSums, NodesWithoutGivenSlotsKeepTheirValues) {
    const Lowered_Thresholds lowered;
    omp_set_num_threads(3);
    testmesh::MeshBuilder box;
    box.Hex_Box(12, 4, 4);
    box.Finish();
    ElementForceSlots slots = Fill_Slots();
    Gather_Element_Force_Slots(Key_Sum(), slots);
    slots = Fill_Slots();
    std::fill_n(slots.Given, Elem_Vector.size(), uint8_t{0});
    const std::vector<double> before = Node_Forces();
    Gather_Element_Force_Slots(Key_Sum(), slots);
    EXPECT_EQ(Node_Forces(), before);

    Elem_Vector[5]->IfUsed = 0;
    slots = Fill_Slots();
    const std::vector<double> expected = Ordered_Sums(slots);
    Gather_Element_Force_Slots(Key_Sum(), slots);
    const std::vector<double> got = Node_Forces();
    EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0);
}

// The element force pass's form, walked here on the calling thread as a team of `threads` would
// leave it: in each part the elements before a point chosen at random (the owner's chunks that
// followed each other from the part's start) add their own nodes' forces straight in, in order;
// the chunks after it are kept in the buffers of threads chosen at random and asked for in a
// random order; border vertices go to their slots. The node sums are one thread's in element
// order, bit for bit, in mesh and in random element order, on a plan made for the first walk and
// reused.
TEST_F(ElementNodeSums, TeamPassKeepsElementOrderOnEveryNode) {
    const Lowered_Thresholds lowered;
    constexpr long Chunk = 5;
    for (const bool shuffled : {false, true}) {
        SCOPED_TRACE(shuffled ? "random order" : "mesh order");
        testmesh::MeshBuilder box;
        box.Hex_Box(10, 6, 6);
        box.Tet_Box(5, 4, 4);
        box.Finish();
        if (shuffled) std::shuffle(Elem_Vector.begin(), Elem_Vector.end(), std::mt19937_64(11));
        Elem_Vector[Elem_Vector.size() / 3]->IfUsed = 0;
        std::mt19937_64 random(5);
        for (const int threads : {2, 3, 8, 8}) {
            SCOPED_TRACE(threads);
            omp_set_num_threads(threads);
            const ElementForceSlots slots = Fill_Slots();
            const std::vector<double> expected = Ordered_Sums(slots);
            const TeamForceTargets t = Begin_Team_Element_Forces(Chunk);
            ASSERT_EQ(t.Parts, threads);
            ASSERT_EQ(t.Stride, slots.Stride);
            const long count = static_cast<long>(Elem_Vector.size());
            std::copy_n(slots.Given, count, t.Given);
            // One element's forces: the own vertices' into `kept` (3 a) or into the nodes, the
            // border vertices' into their slots.
            const auto write = [&](long i, double* kept) {
                const BlockElement* e = Elem_Vector[static_cast<std::size_t>(i)];
                if (!(t.Given[i] & Slot_Given) || e->IfUsed != 1) return;
                const double* f = slots.Forces + i * slots.Stride;
                double* border = t.BorderForces + 3 * static_cast<long>(t.BorderStart[i]);
                for (int32_t a = 0; a < e->TotalVertex; ++a) {
                    for (int c = 0; c < 3; ++c) {
                        if (t.Own[i] & (1u << a)) {
                            if (kept)
                                kept[3 * a + c] = f[3 * a + c];
                            else
                                e->Nodes[a]->InternalForce()[c] += f[3 * a + c];
                        } else if (t.Border[i] & (1u << a)) {
                            border[c] = f[3 * a + c];
                        }
                    }
                    if (t.Border[i] & (1u << a)) border += 3;
                }
            };
            std::vector<std::pair<long, long>> keptChunks;
            for (int p = 0; p < threads; ++p) {
                long begin, end;
                kelmor::Static_Part(count, threads, p, &begin, &end);
                const long chunks = (end - begin + Chunk - 1) / Chunk;
                const long direct =
                    begin + Chunk * static_cast<long>(random() % static_cast<uint64_t>(chunks + 1));
                for (long i = begin; i < std::min(direct, end); ++i) write(i, nullptr);
                for (long from = direct; from < end; from += Chunk)
                    keptChunks.push_back({from, std::min(end, from + Chunk)});
            }
            std::shuffle(keptChunks.begin(), keptChunks.end(), random);
            for (const auto& [from, to] : keptChunks) {
                double* kept =
                    Team_Chunk_Forces(static_cast<int>(random() % static_cast<uint64_t>(threads)), from, to);
                for (long i = from; i < to; ++i) write(i, kept + (i - from) * t.Stride);
            }
            End_Team_Element_Forces(t);
            const std::vector<double> got = Node_Forces();
            ASSERT_EQ(got.size(), expected.size());
            EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0);
        }
    }
}

}  // namespace
