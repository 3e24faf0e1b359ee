/*
 * Writes the block nodes and live elements to the state dump and reads them back in the same order
 * and field widths. The file holds no node or element counts, so a restore walks the model in
 * memory, and that model must have the same lists, live elements, faces and sub-cells as the one
 * saved. Node fields pass through one shared template for both directions, while the element
 * fields are listed separately in save and restore and must stay in step. Each restore function
 * also runs with a reader that is not applying, to measure or check its block without changing
 * records. Working values form a separate block, restored once the node block has made the pore
 * and heat records.
 */
#include "kernel/blocks/block_dump.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/dump_fields.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_fields.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/blocks/subcell_geometry.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "platform/numbers.h"

using kelmor::StateReader;
using kelmor::StateWriter;

namespace {

// 208 bytes, or 26 doubles: eight vectors of 24 bytes and two scalars of 8. This must equal what
// Node_Fields transfers, since Restore_Nodes multiplies it by the node count.
constexpr uint64_t Node_Base_Bytes = 6 * 24 + 2 * 8 + 2 * 24;
// Stress, strain, plastic strain; State, FailIter; material; centroid; Model, ForceFactor,
// user values, model state means. Faces and sub-cells come on top.
constexpr uint64_t Element_Base_Bytes = 3 * 48 + 2 * 4 + 20 * 8 + 24 + 4 + 8 + 2 * 48;
// One centroid of three doubles.
constexpr uint64_t Face_Bytes = 24;
// Strain, stress, model state and user state, six doubles each.
constexpr uint64_t SubCell_Bytes = 4 * 48;
constexpr int Material_Count = 20;

// The built-in codes run from 0 to Model_Code_Count - 1; Model_Custom is accepted by a test of its
// own. Restore_Elements refuses the dump on any other code.
bool Is_Element_Model_Code(int32_t code) {
    return (code >= 0 && code < Model_Code_Count) || code == Model_Custom;
}

// The order of the values is the order in the file. Set_Material lists the same 20 fields by
// address, so a change to one list has to be made in the other, and in Material_Count.
void Get_Material(const BlockElement* e, double m[Material_Count]) {
    const ElemMaterialCold& c = e->MatCold();
    const double values[Material_Count] = {e->Young,         e->Poisson,       e->Density,  e->Cohesion,
                                           e->FrictionAngle, e->DilationAngle, e->Tension,  e->Bulk,
                                           e->Shear,         c.Tension0,       c.Cohesion0, c.FrictionAngle0,
                                           c.DilationAngle0, c.Bulk0,          c.Shear0,    e->RayleighDampK,
                                           e->RayleighDampM, c.KCoeff[0],      c.KCoeff[1], c.KCoeff[2]};
    for (int i = 0; i < Material_Count; ++i) m[i] = values[i];
}

// Writes to both the element record and its cold material slot, so the element must already own a
// slot.
void Set_Material(BlockElement* e, const double m[Material_Count]) {
    ElemMaterialCold& c = e->MatCold();
    double* fields[Material_Count] = {&e->Young,         &e->Poisson,       &e->Density,  &e->Cohesion,
                                      &e->FrictionAngle, &e->DilationAngle, &e->Tension,  &e->Bulk,
                                      &e->Shear,         &c.Tension0,       &c.Cohesion0, &c.FrictionAngle0,
                                      &c.DilationAngle0, &c.Bulk0,          &c.Shear0,    &e->RayleighDampK,
                                      &e->RayleighDampM, &c.KCoeff[0],      &c.KCoeff[1], &c.KCoeff[2]};
    for (int i = 0; i < Material_Count; ++i) *fields[i] = m[i];
}

// The fields of a dump block of a node's pore or heat record, in the places of their tables.
template <class IO, class Pore>
void Pore_Fields(IO& io, Pore& p, uint16_t block = Field_Dump) {
    for (const PoreNodeField* f : Pore_Dump_Fields(block)) io.F64(*f->F64(p));
}

// The block argument picks the table: Field_Dump for the node block, Field_Working for the working
// values. The table's order is the file's order.
template <class IO, class Heat>
void Heat_Fields(IO& io, Heat& h, uint16_t block = Field_Dump) {
    for (const HeatNodeField* f : Heat_Dump_Fields(block)) io.F64(*f->F64(h));
}

// One list serves both directions: with Dump_Out the node is const and is written out, with
// Dump_In it is filled. A field added here changes the file layout and needs the same bytes in
// Node_Base_Bytes.
template <class IO, class Node>
void Node_Fields(IO& io, Node& n) {
    io.Vec3(n.Coord0);
    io.Vec3(n.Coord());
    io.Vec3(n.Displace());
    io.Vec3(n.Velocity());
    io.Vec3(n.InternalForceShow());
    io.Vec3(n.UnbalancedForce());
    io.F64(n.PoreP());
    io.F64(n.Temp0);
    io.Vec3(n.DeltDisp());
    io.Vec3(n.NodeVec5);
}

// A node's pore and heat records; a node without one saves the defaults and restores into a
// new one.
const NodePoreData& Pore_Of(const BlockNode* n) {
    // One default record is shared by all nodes without their own, so saving allocates nothing per
    // node.
    static const NodePoreData defaults;
    return n->PoreData ? *n->PoreData : defaults;
}

const NodeHeatData& Heat_Of(const BlockNode* n) {
    static const NodeHeatData defaults;
    return n->HeatData ? *n->HeatData : defaults;
}

// Chosen over the const overload when the node is not const, which is the restore path; the new
// record stays attached to the node.
NodePoreData& Pore_Of(BlockNode* n) {
    if (!n->PoreData) n->PoreData = new NodePoreData;
    return *n->PoreData;
}

NodeHeatData& Heat_Of(BlockNode* n) {
    if (!n->HeatData) n->HeatData = new NodeHeatData;
    return *n->HeatData;
}

// Node is deduced as const or not, and that alone decides whether Pore_Of and Heat_Of fall back on
// the defaults or create records.
template <class IO, class Node>
void Node_Block_Fields(IO& io, Node* n, bool pore, bool heat) {
    Node_Fields(io, *n);
    if (pore) Pore_Fields(io, Pore_Of(n));
    if (heat) Heat_Fields(io, Heat_Of(n));
}

// The switches are not written to the file here, so the restoring model must have the same
// settings for the block lengths to agree.
int Save_Nodes(StateWriter& out) {
    const bool pore = Config_PoreSeepage == 1, heat = Config_Heat == 1;
    kelmor::Dump_Out io{out};
    for (const BlockNode* n = Node_List.first; n; n = n->Next) Node_Block_Fields(io, n, pore, heat);
    return 0;
}

// The file carries no node count: its node block is as long as this model's nodes make it.
int Restore_Nodes(StateReader& in) {
    Settle_Nodal_Averages();  // the records are written over below
    const bool pore = Config_PoreSeepage == 1, heat = Config_Heat == 1;
    uint64_t count = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) ++count;
    const uint64_t bytes = count * Node_Dump_Bytes(pore, heat);
    // The whole block is asked for at once, before any node is touched. With both switches off, 10
    // nodes need 2080 bytes.
    if (!in.Need(bytes, "the node block")) return -1;
    if (!in.Applying()) {
        in.Skip(bytes);
        return 0;
    }
    kelmor::Dump_In io{in};
    for (BlockNode* n = Node_List.first; n; n = n->Next) Node_Block_Fields(io, n, pore, heat);
    Note_Reference_Coords_Edited();  // Coord0 restored
    return 0;
}

// Elements with IfUsed other than 1 are left out; Restore_Elements applies the same test, so the
// live elements must match one for one.
int Save_Elements(StateWriter& out) {
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        out.Tensor6(e->Stress);
        out.Tensor6(e->Strain);
        out.Tensor6(e->PlasticStrain);
        out.I32(e->State);
        out.I32(e->FailIter);
        double material[Material_Count];
        Get_Material(e, material);
        out.F64s(material, Material_Count);
        out.Vec3(e->Centroid);
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            double c[3];
            Face_Centroid_Peek(e->Faces[f], c);
            out.Vec3(c);
        }
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            const ElemSubCell& cell = e->SubCells[s];
            out.Tensor6(cell.Strain);
            out.Tensor6(cell.Stress);
            out.Tensor6(SubCell_Model_State(e, s));
            out.Tensor6(SubCell_User_State(e, s));
        }
        out.I32(e->Model);
        out.F64(e->ForceFactor);
        out.F64s(e->UserDefElemValue, 6);
        out.F64s(e->ModelStateMean, 6);
    }
    return 0;
}

// A missing node array passes only for an element with no vertices; otherwise every entry must be
// set.
bool Nodes_Linked(const BlockElement* e) {
    if (!e->Nodes) return e->TotalVertex == 0;
    for (int32_t i = 0; i < e->TotalVertex; ++i)
        if (!e->Nodes[i]) return false;
    return true;
}

int Restore_Elements(StateReader& in) {
    Settle_Nodal_Averages();  // the records are written over below
    const bool apply = in.Applying();
    const bool material = If_Rep_Mat_When_Rest == 1;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        // Asked only while not applying, because the apply pass goes on to renew sub-cell geometry
        // and add mass to the nodes, which needs them linked.
        if (!apply && !Nodes_Linked(e))
            return in.Refuse(tovrix::FormatC("element %d of the model has unlinked nodes", e->Id));
        if (!in.Need(Element_Dump_Bytes(e), "the element block")) return -1;
        in.Tensor6(e->Stress);
        in.Tensor6(e->Strain);
        in.Tensor6(e->PlasticStrain);
        // State and FailIter are held in locals and reach the element only at the end of an apply
        // pass.
        const int32_t state = in.I32();
        const int32_t failIter = in.I32();
        if (material) {
            double m[Material_Count];
            in.F64s(m, Material_Count);
            if (apply) Set_Material(e, m);
        } else {
            // The 160 material bytes are in the file either way; passing over them keeps the
            // centroid that follows at the right place, and the element keeps its present
            // material.
            in.Skip(Material_Count * 8);
        }
        in.Vec3(e->Centroid);
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            // A face whose centroid the set-up formed keeps no record for the same value.
            double c[3] = {}, now[3];
            in.Vec3(c);
            if (!apply) continue;
            Face_Centroid_Peek(e->Faces[f], now);
            // The comparison is by bytes, so even 0.0 against -0.0 counts as a difference. Only a
            // differing centroid goes through Mut(), which gives the face a record to write in.
            if (std::memcmp(c, now, sizeof c) != 0) std::copy_n(c, 3, e->Faces[f].Mut().Centroid);
        }
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            ElemSubCell& cell = e->SubCells[s];
            in.Tensor6(cell.Strain);
            in.Tensor6(cell.Stress);
            // Zero states are stored only where the element keeps states already.
            double states[SubCell_State_Doubles] = {};
            // The model and user states, saved as two tensors, are read back as one run in that
            // order.
            in.F64s(states, SubCell_State_Doubles);
            if (!apply) continue;
            uint64_t bits = 0;
            // OR-ing the bit patterns gives zero only if every value is +0.0; a stored -0.0 still
            // counts as a state to keep.
            for (const double v : states) bits |= std::bit_cast<uint64_t>(v);
            // Zeros must be copied when the element already has states, or the old values would
            // survive the restore.
            if (bits != 0 || Has_SubCell_States(e))
                std::copy_n(states, SubCell_State_Doubles, Ensure_SubCell_Model_State(e, s));
            // Sub-cell geometry is not in the dump; it is formed again here. Type codes above 4
            // take the tetrahedral form, the others the triangular one.
            if (e->ElemType > 4)
                Renew_SubCell_Geometry_Tet(e, s);
            else
                Renew_SubCell_Geometry_Tri(e, s);
        }
        if (apply) Mark_SubCell_Geom_Ref(e);
        const int32_t model = in.I32();
        // Tested in both passes, before the code is used for anything.
        if (!Is_Element_Model_Code(model))
            return in.Refuse(tovrix::FormatC("element %d has the unknown model code %d", e->Id, model));
        in.F64s(&e->ForceFactor, 1);
        in.F64s(e->UserDefElemValue, 6);
        in.F64s(e->ModelStateMean, 6);
        if (apply) {
            e->State = state;
            e->FailIter = failIter;
            // The model code is passed on here and not assigned to e->Model in this function. The
            // call comes after the material and ForceFactor have been read, so it works with
            // restored values.
            Elem_Add_Mass_And_Gravity_To_Nodes(model, e);
        }
    }
    // Runs after the loop, once every element has been restored, and replaces the centroids just
    // read when large displacement is on.
    if (apply && Large_Displace == 1) Renew_All_Element_Centroid_And_Faces();
    return 0;
}

// Working values of the node passes that the node block leaves out: the averaged pore-pressure
// and saturation increments; the heat gathered for the next temperature pass and the thermal
// volumetric strain of this pass and the last.
uint64_t Node_Working_Fields() {
    return Node_Working_Bytes(Config_PoreSeepage == 1, Config_Heat == 1) / 8;
}

uint64_t Working_Values_Bytes() {
    const uint64_t fields = Node_Working_Fields();
    // With no working fields the size is zero, and the node list need not be counted.
    if (fields == 0) return 0;
    uint64_t count = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) ++count;
    return count * fields * 8;
}

// Moves nothing when both switches are off, matching the zero size reported by
// Working_Values_Bytes.
template <class IO, class Node>
void Working_Fields(IO& io, Node* n, bool pore, bool heat) {
    if (pore) Pore_Fields(io, Pore_Of(n), Field_Working);
    if (heat) Heat_Fields(io, Heat_Of(n), Field_Working);
}

int Save_Working_Values(kelmor::StateWriter& out) {
    const bool pore = Config_PoreSeepage == 1, heat = Config_Heat == 1;
    kelmor::Dump_Out io{out};
    for (const BlockNode* n = Node_List.first; n; n = n->Next) Working_Fields(io, n, pore, heat);
    return 0;
}

// The node block has already given every node its pore and heat records in the apply pass.
int Restore_Working_Values(kelmor::StateReader& in) {
    // The size is worked out from the present node list and switches, as for the node block.
    const uint64_t bytes = Working_Values_Bytes();
    if (!in.Applying()) {
        in.Skip(bytes);
        return 0;
    }
    const bool pore = Config_PoreSeepage == 1, heat = Config_Heat == 1;
    kelmor::Dump_In io{in};
    for (BlockNode* n = Node_List.first; n; n = n->Next) Working_Fields(io, n, pore, heat);
    return 0;
}

// After the particle block: element stresses from their sub-cells, the nodal averages and the
// removal of failed elements.
void Renew_After_Particles() {
    // Stresses are renewed first, so the removal hook runs on elements whose stresses agree with
    // their sub-cells.
    Renew_Elem_Stress_From_SubCells();
    if (Elem_Kill_Option > 0) kelmor::Call_Hook<kelmor::Hook::KillFailedElements>();
}

}  // namespace

// Must follow Node_Block_Fields: the same switches and the same Field_Dump tables. Each table
// field adds 8 bytes to the base of 208.
uint64_t Node_Dump_Bytes(bool pore, bool heat) {
    return Node_Base_Bytes + 8 * ((pore ? Pore_Dump_Fields(Field_Dump).size() : 0) +
                                  (heat ? Heat_Dump_Fields(Field_Dump).size() : 0));
}

uint64_t Node_Working_Bytes(bool pore, bool heat) {
    return 8 * ((pore ? Pore_Dump_Fields(Field_Working).size() : 0) +
                (heat ? Heat_Dump_Fields(Field_Working).size() : 0));
}

// The base is 444 bytes. An element with 4 faces and 1 sub-cell takes 444 + 96 + 192 = 732.
uint64_t Element_Dump_Bytes(const BlockElement* e) {
    return Element_Base_Bytes + Face_Bytes * static_cast<uint64_t>(e->TotalFace) +
           SubCell_Bytes * static_cast<uint64_t>(e->TotalSubCell);
}

// Each slot pairs a save with its restore, and the two must agree byte for byte. The working
// values also register a size function, since their length depends on the switches and the node
// count.
KELMOR_MODULE(block_dump) {
    modules.SetDumpBlock(kelmor::DumpSlot::Nodes, &Save_Nodes, &Restore_Nodes);
    modules.SetDumpBlock(kelmor::DumpSlot::Elements, &Save_Elements, &Restore_Elements);
    modules.SetHook<kelmor::Hook::Restore_After_Particles>(&Renew_After_Particles);
    modules.SetWorkingValues(kelmor::WorkingSlot::Nodes, &Working_Values_Bytes, &Save_Working_Values,
                             &Restore_Working_Values);
}
