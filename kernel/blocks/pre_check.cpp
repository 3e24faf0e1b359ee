/*
 * Looks for input that a run cannot use: negative material values, models without their records,
 * and node stiffness sums that are not finite. A check returns 0 to go on, or shows a message and
 * returns -1 at the first item it refuses. The element check first hashes what the stiffness sums
 * read and compares the result with the last check's, so that the costly sums are formed only when
 * those hashes do not already answer the question. The element and edge contact checks are
 * registered as slots of the module registry, through which the whole set is run.
 */
#include "kernel/blocks/pre_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/material_records.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/blocks/node_positions.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/user_law.h"
#include "platform/numbers.h"

namespace {

// Counts among the spring models only; element model 20 in UnboundModelMessage is the statistical
// rock mass model.
constexpr int32_t HydroSupport_Model = 20;

// Returns -1 so that a check can show its text and refuse in one return statement. With setsStop
// false Stop_Cal keeps its value, and the refusal reaches the caller through the -1 alone.
int Refuse(const std::string& text, bool setsStop = true) {
    if (setsStop) Stop_Cal = 1;
    Kernel_MessageBox(text);
    return -1;
}

// Rayleigh damping switched on for an element without its coefficients: English, Chinese.
const char* const Rayleigh_Not_Set_Text[2] = {
    "error!\n  Group %d element %d: Rayleigh damping is switched on (If_Cal_Rayleigh 1), "
    "but its stiffness or mass damping coefficient is not set!\n",
    "error!\n  %d 组 %d 号 单元 开启了瑞利阻尼计算，但刚度阻尼或质量阻尼未赋值!\n"};

// Shared by the full element check and the one for Rayleigh damping alone, so both show the same
// text. Kernel_Language() indexes the pair directly and has to be 0 for English or 1 for Chinese.
int Refuse_Rayleigh_Not_Set(const BlockElement* e) {
    return Refuse(tovrix::FormatC(Rayleigh_Not_Set_Text[Kernel_Language()], e->Group, e->Id));
}

// A negative value marks a property as unset or wrong. Zero passes, so an element without cohesion
// or tensile strength is accepted.
bool AnyMaterialUnset(const BlockElement* e) {
    const double values[] = {e->Young,         e->Poisson, e->Tension, e->Cohesion, e->FrictionAngle,
                             e->DilationAngle, e->Density, e->Bulk,    e->Shear};
    for (double v : values)
        if (v < 0.0) return true;
    return false;
}

// A modulus near the largest double passes every range check, yet the stiffness its nodes sum
// overflows: the critical step would be 0 and the virtual masses infinite, and no node would move.
// Each element's share is formed once and each node's sum once, on the team, before the check
// walks the elements in order; a node that its Id does not find in Node_Vector is summed there.
class Node_Sums_Finite {
public:
    // Has to run before the questions below are asked, since they read the tables it fills. The
    // shares come first because every node sum is made from them.
    void Form() {
        Form_Elem_Stiffness_Shares(shares_);
        const long count = static_cast<long>(Node_Vector.size());
        int32_t top = -1;
        for (const BlockNode* n : Node_Vector) top = std::max(top, n->Id);
        // Ids may be sparse, so the cap ties the table's size to the node count. With 100 nodes
        // the table ends at Id 464, and a node with Id 5000 is summed on demand in Finite. Without
        // nodes top stays -1 and the table is empty.
        top = std::min<int32_t>(top, static_cast<int32_t>(4 * count + 64));
        slot_.assign(static_cast<std::size_t>(top + 1), -1);
        for (long i = 0; i < count; ++i) {
            const int32_t id = Node_Vector[static_cast<std::size_t>(i)]->Id;
            if (id < 0 || id > top) continue;
            int32_t& slot = slot_[static_cast<std::size_t>(id)];
            // The first node with an Id claims its slot and a second one turns it to -2. As -2 is
            // not -1, a third leaves it so, and Finite sums all nodes of that Id by itself.
            slot = slot == -1 ? static_cast<int32_t>(i) : -2;
        }
        finite_.assign(static_cast<std::size_t>(count), 1);
        const BlockNode* const* nodes = Node_Vector.data();
        // One byte for each node lets threads write neighbouring entries at the same time, which
        // the packed bits of a std::vector<bool> would not allow.
        uint8_t* out = finite_.data();
#pragma omp parallel for schedule(static) num_threads(kelmor::Team_Size(count, kelmor::Team_Light_Items))
        for (long i = 0; i < count; ++i)
            out[i] = std::isfinite(Node_Stiffness_From_Shares(nodes[i], shares_)) ? 1 : 0;
    }
    // The kept result counts only when the position found holds this very node, because a node
    // outside Node_Vector may carry an Id that another node has too. Otherwise the sum is formed
    // on the spot from the same shares.
    bool Finite(const BlockNode* n) const {
        const int32_t id = n->Id;
        if (id >= 0 && static_cast<std::size_t>(id) < slot_.size()) {
            const int32_t i = slot_[static_cast<std::size_t>(id)];
            if (i >= 0 && Node_Vector[static_cast<std::size_t>(i)] == n)
                return finite_[static_cast<std::size_t>(i)];
        }
        return std::isfinite(Node_Stiffness_From_Shares(n, shares_));
    }
    // Every sum of Node_Vector finite.
    bool All_Finite() const {
        return std::find(finite_.begin(), finite_.end(), 0) == finite_.end();
    }
    // Empty node pointers are passed over, so an element without a node list counts as finite.
    bool Elem_Finite(const BlockElement* e) const {
        for (int i = 0; i < e->TotalVertex; ++i)
            if (e->Nodes && e->Nodes[i] && !Finite(e->Nodes[i])) return false;
        return true;
    }

private:
    Elem_Stiffness_Shares shares_;
    std::vector<int32_t> slot_;  // node Id -> position in Node_Vector, -1 none, -2 shared
    std::vector<uint8_t> finite_;
};

// Words folded into a 64-bit hash, one multiply and rotation a word: a change of any word changes
// it but with a chance of about 2^-64.
class Fold {
public:
    // Multiplying by an odd constant loses nothing modulo 2^64, so two states that differ still
    // differ after the step. Its carries only run upward, and the rotation brings the high bits
    // down for the next word. The order of the words matters, so both sides of a comparison must
    // fold theirs in the same order.
    void Add(uint64_t v) {
        h_ = (h_ ^ v) * 0x9e3779b97f4a7c15ULL;
        h_ = h_ << 29 | h_ >> 35;
    }
    // Hashes the bit pattern instead of the value: 0.0 and -0.0 count as different, while a NaN
    // with unchanged bits counts as unchanged although it never equals itself.
    void Add(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    // Folds the address, not what lies there; the contents have to be added separately where they
    // matter.
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void Add3(const double* v) {
        for (int c = 0; c < 3; ++c) Add(v[c]);
    }
    // The last words added have gone through the fewest rounds, so the final shifts and the
    // multiplication spread them over the whole result.
    uint64_t Value() const {
        uint64_t h = (h_ ^ h_ >> 33) * 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return h == 0 ? 1 : h;  // 0 stands for no hash
    }

private:
    uint64_t h_ = 0x243f6a8885a308d3ULL;
};

// The hashes of everything the node stiffness sums read (Elem_Critical_Height, Elem_Stiffness_Per_
// Volume, the sums over NeighborElems), in two parts. The nodes: Node_Vector, each node's current
// and reference coordinates and its element list. The elements: the element list, each element's
// state, model (whether any), moduli K and G, type, node pointers and weights, and faces (node
// lists, geometry bits and the plane each face peeks: its record's centroid and normal, or the kept
// coordinates its waiting renewal forms them from); 0 when a node of an element is not the node of
// its Id in Node_Vector (its coordinates would go unhashed). Under large displacements the epoch of
// the node positions stands for the coordinates and what the geometry renewal forms from them (the
// node weights, the faces' planes and renewal bits): a share that was finite stays so within it.
// One loop for each mode, so that the small-displacement hash tests nothing it leaves out.
template <bool large>
uint64_t Node_Inputs() {
    const long count = static_cast<long>(Node_Vector.size());
    // Every node gets a hash of its own, and these are folded in index order after the loop. The
    // threads thus share no running state, and the result does not depend on the team's size.
    std::vector<uint64_t> parts(static_cast<std::size_t>(count));
    uint64_t* out = parts.data();
    BlockNode* const* nodes = Node_Vector.data();
#pragma omp parallel for schedule(static) num_threads(kelmor::Team_Size(count, kelmor::Team_Light_Items))
    for (long i = 0; i < count; ++i) {
        const BlockNode* n = nodes[i];
        Fold f;
        f.Add(n);
        if constexpr (!large) f.Add3(n->Coord());
        // The reference coordinates are hashed in both modes; only the current ones give way to
        // the epoch.
        f.Add3(n->Coord0);
        f.Add(static_cast<uint64_t>(n->NeighborElems.size()));
        // The stiffness sum of the node runs over this list, so an element that joins, leaves or
        // changes its place in it has to change the hash.
        for (const NodeElemRef& ref : n->NeighborElems) {
            f.Add(ref.Elem);
            f.Add(static_cast<uint64_t>(static_cast<uint32_t>(ref.LocalIndex)));
        }
        out[i] = f.Value();
    }
    Fold all;
    all.Add(static_cast<uint64_t>(count));
    // The + 1 keeps the two modes apart: epoch 0 gives the word 1, while small displacements give
    // 0, so switching Large_Displace changes the hash. The call may itself take new positions and
    // advance the epoch.
    all.Add(large ? Node_Positions_Epoch() + 1 : 0);
    for (uint64_t h : parts) all.Add(h);
    return all.Value();
}

template <bool large>
uint64_t Element_Inputs() {
    // These bits follow the renewal of a face's plane. They are masked out under large
    // displacements, where they could change within one epoch and make the hash differ for
    // nothing.
    const uint8_t renewal = Face_Renew_Waits | Face_Renew_Turned;
    // A linked list cannot be shared out by index, so its pointers are first collected in a
    // vector, which also fixes the order of the final fold.
    std::vector<const BlockElement*> elems;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) elems.push_back(e);
    const long count = static_cast<long>(elems.size());
    std::vector<uint64_t> parts(static_cast<std::size_t>(count));
    uint64_t* out = parts.data();
    int unhashed = 0;
    const BlockElement* const* es = elems.data();
#pragma omp parallel for schedule(static) reduction(|           \
                                                    : unhashed) \
    num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        const BlockElement* e = es[i];
        Fold f;
        f.Add(e);
        // Three facts share one word: IfUsed in the low bits, whether there is a model at bit 8,
        // the type from bit 32. IfUsed 1 with a model and type 5 gives 0x500000101. Going from one
        // nonzero model to another leaves the word as it is.
        f.Add(static_cast<uint64_t>(e->IfUsed) | static_cast<uint64_t>(e->Model != 0) << 8 |
              static_cast<uint64_t>(static_cast<uint32_t>(e->ElemType)) << 32);
        f.Add(e->Bulk);
        f.Add(e->Shear);
        f.Add(static_cast<uint64_t>(static_cast<uint32_t>(e->TotalVertex)) |
              static_cast<uint64_t>(static_cast<uint32_t>(e->TotalFace)) << 32);
        f.Add(e->Nodes);
        if (e->Nodes && e->TotalVertex <= Max_Elem_Vertex)
            for (int32_t k = 0; k < e->TotalVertex; ++k) {
                const BlockNode* n = e->Nodes[k];
                f.Add(n);
                if constexpr (!large) f.Add(e->NodeWeight ? e->NodeWeight[k] : 0.0);
                // This expects Id i + 1 at position i, so Id 7 has to stand at position 6. That is
                // stricter than the table of Node_Sums_Finite, where an Id may stand at any
                // position; a model numbered otherwise simply has its sums formed at every check.
                if (n && (n->Id < 1 || static_cast<std::size_t>(n->Id) > Node_Vector.size() ||
                          Node_Vector[static_cast<std::size_t>(n->Id - 1)] != n))
                    unhashed = 1;
            }
        bool waits = false;
        for (int32_t j = 0; j < e->TotalFace; ++j) {
            const ElemFace& face = e->Faces[j];
            static_assert(Max_Face_Node <= 4);
            // Gathers the face's Max_Face_Node bytes of node numbers in one word. Starting from 0
            // gives any bytes that are not copied a fixed value, without which equal faces could
            // hash differently.
            uint32_t nodes = 0;
            std::memcpy(&nodes, face.Nodes, Max_Face_Node);
            // Acquire order keeps the reads of the record further down from moving ahead of the
            // loads of these bits and of the record's pointer.
            const uint8_t bits = __atomic_load_n(&face.RefGeom, __ATOMIC_ACQUIRE);
            f.Add(static_cast<uint64_t>(nodes) | static_cast<uint64_t>(large ? bits & ~renewal : bits) << 32);
            f.Add(static_cast<uint64_t>(static_cast<uint32_t>(face.NodeCount)));
            const FaceCold* record = __atomic_load_n(&face.ColdRec, __ATOMIC_ACQUIRE);
            f.Add(record);
            // The epoch covers the plane here, so the record's address is enough. As a result
            // waits stays false under large displacements and the kept rows are not read.
            if constexpr (large) continue;
            // The faces of an element share one set of kept coordinates, so a waiting face only
            // raises the flag and the rows are folded in once after the loop.
            if (record && (bits & Face_Renew_Waits)) {
                waits = true;
            } else if (record) {
                f.Add3(record->Centroid);
                f.Add3(record->Frame[2]);
            }
        }
        if (waits) {
            // Without the kept rows nothing tells which plane the waiting face will get, so no
            // hash of the elements can be given.
            if (!e->Renewal) {
                unhashed = 1;
            } else {
                const double(*rows)[3] = e->Renewal->Rows();
                for (int32_t k = 0; k < e->TotalVertex; ++k) f.Add3(rows[k]);
            }
        }
        out[i] = f.Value();
    }
    // One such element voids the whole hash. The caller never takes 0 as a match and forms the
    // sums.
    if (unhashed) return 0;
    Fold all;
    all.Add(static_cast<uint64_t>(count));
    for (uint64_t h : parts) all.Add(h);
    return all.Value();
}

// The parts' hashes at the last check, and whether its sums were all finite. The elements' part is
// formed while the nodes' part has changed at most once in a row (at the first check of a model,
// and the first after it moved): a model that keeps moving forms it no more; 0 when not formed.
struct Last_Sums {
    // The starting 0 equals no hash that Fold::Value returns, so the first check always counts as
    // a change.
    uint64_t Nodes = 0;
    uint64_t Elements = 0;
    // Belongs to the sums formed last; a check that skips them leaves it as it is.
    bool Finite = false;
    int Moved = 0;  // checks in a row whose nodes' part changed
};
// Lives from one check to the next and is changed without a lock, so PreCheck_Elements must not
// run on two threads at once.
Last_Sums Last_Check;

// The message of a model whose material record is not bound (no number, or a number that names
// no defined entry), or null when the element's model has its record (or needs none).
const char* UnboundModelMessage(const BlockElement* e) {
    // The text returned still holds two %d, for the group and then the element's Id, which the
    // caller fills in. A new text has to keep this pair and its order in both languages.
    switch (e->Model) {
        case 5:
            return !Table_Entry(CreepMat_Table, Elem_Cold(e).CreepMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the creep calculation on, but no creep "
                             "material is assigned! \n",
                             "error! %d 组 %d 号 单元开启了蠕变计算，但单元蠕变材料参数未关联! \n")
                       : nullptr;
        // This model needs two records, and either one missing is enough to refuse it.
        case 6:
            return !Table_Entry(JCMat_Table, Elem_Cold(e).JCMatNo) ||
                           !Table_Entry(MGMat_Table, Elem_Cold(e).MGMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the fluid elasto-plastic calculation on, but "
                             "no fluid elasto-plastic material is assigned! \n",
                             "error! %d 组 %d 号 单元开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n")
                       : nullptr;
        case 8:
            return !Table_Entry(TransIsoMat_Table, Elem_Cold(e).TransIsoMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the transversely isotropic model on, but no "
                             "transversely isotropic material is assigned! \n",
                             "error! %d 组 %d 号 "
                             "单元开启了横观各向同性模型计算，但横观各向同性材料参数未关联! \n")
                       : nullptr;
        // No record number is involved here; what has to be present is the loaded user library.
        case Model_Custom:
            return !UserLaw_Loaded()
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the user-defined model (1024) on, but "
                             "CustomModel.dll was not imported! \n",
                             "error! %d 组 %d 号 "
                             "单元开启了用户自定义模型(1024)，但CustomModel.dll未成功导入! \n")
                       : nullptr;
        case 9:
            return !Table_Entry(LandauSource_Table, Elem_Cold(e).LandauMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the Landau explosive model on, but no Landau "
                             "parameters are assigned! \n",
                             "error! %d 组 %d 号 单元开启了朗道爆源模型计算，但朗道参数未关联! \n")
                       : nullptr;
        case 10:
            return !Table_Entry(JWLSource_Table, Elem_Cold(e).JWLMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the JWL explosive model on, but no JWL "
                             "parameters are assigned! \n",
                             "error! %d 组 %d 号 单元开启了JWL爆源模型计算，但JWL参数未关联! \n")
                       : nullptr;
        case 14:
            return !Table_Entry(HJCMat_Table, Elem_Cold(e).HJCMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the HJC model on, but no HJC parameters are "
                             "assigned! \n",
                             "error! %d 组 %d 号 单元开启了HJC模型计算，但HJC参数未关联! \n")
                       : nullptr;
        case 15:
            return !Table_Entry(JH2Mat_Table, Elem_Cold(e).JH2MatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the JH2 model on, but no JH2 parameters are "
                             "assigned! \n",
                             "error! %d 组 %d 号 单元开启了JH2模型计算，但JH2参数未关联! \n")
                       : nullptr;
        case 16:
        case 17:
            return !Table_Entry(TCKUSMat_Table, Elem_Cold(e).TCKUSMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the TCK or KUS model on, but no TCKUS "
                             "parameters are assigned! \n",
                             "error! %d 组 %d 号 单元开启了TCK 或 KUS模型计算，但TCKUS参数未关联! \n")
                       : nullptr;
        case 19:
            return !Table_Entry(MRMat_Table, Elem_Cold(e).MRMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the MR model on, but no MR parameters are "
                             "assigned! \n",
                             "error! %d 组 %d 号 单元开启了MR模型计算，但MR参数未关联! \n")
                       : nullptr;
        case 12:
            return !Table_Entry(AirMat_Table, Elem_Cold(e).AirMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the air model on, but no air parameters are "
                             "assigned! \n",
                             "error! %d 组 %d 号 单元开启了空气模型计算，但空气参数未关联! \n")
                       : nullptr;
        // These parameters are not in a table reached from the element, so the hook is asked by
        // the element's Id whether they are set.
        case 20:
            return !kelmor::Call_Hook<kelmor::Hook::StaRock_Joint_Record_Set>(e->Id)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the statistical rock mass model on, but its "
                             "parameters are not set! \n",
                             "error! %d 组 %d 号 单元开启了统计岩体力学计算模型，但未设置相应的参数! \n")
                       : nullptr;
        // Model 0 and every number not listed pass without a message, so a new model that needs a
        // record has to get a case of its own.
        default:
            return nullptr;
    }
}

// A bound creep material that the creep update cannot run with: a viscosity not above 0 (an
// entry the table grew past holds zeros), or a Maxwell shear modulus not above 0 that
// Creep_G_Inherit does not replace.
bool CreepMaterialUnfit(const BlockElement* e) {
    if (e->Model != 5) return false;
    const CreepMat* m = Table_Entry(CreepMat_Table, Elem_Cold(e).CreepMatNo);
    // A missing record is no matter for this test, as PreCheck_Elements has refused the element
    // through UnboundModelMessage before it gets here.
    if (!m) return false;
    // Written as a negated comparison so that a viscosity that is not a number is refused as well.
    if (!(m->MaxwellV > 0.0) || !(m->KelvinV > 0.0)) return true;
    // With Creep_G_Inherit 0 a MaxwellG of 0 is unfit while a KelvinG of 0 passes; with
    // Creep_G_Inherit 1 neither modulus is looked at.
    return Creep_G_Inherit != 1 && (!(m->MaxwellG > 0.0) || !(m->KelvinG >= 0.0));
}

}  // namespace

// Walks the used elements in list order and stops at the first refusal, so the order of the tests
// decides which message an element with several faults gets. The sums are prepared before the
// walk, while the material and record tests run at every check, whether or not the hashes match.
// With mechanics off nothing is tested and the model passes.
int PreCheck_Elements() {
    if (Mechanic_Cal != 1) return 0;
    // The sums are formed again only when something they read changed since they were last all
    // finite: a model at rest solved again skips them from its second solve on.
    const bool large = Large_Displace != 0;
    const uint64_t nodes = large ? Node_Inputs<true>() : Node_Inputs<false>();
    // Counts 1, 2, 2 and so on while the nodes keep changing, and the elements are hashed only
    // below 2. Once such a model rests, the first check has Moved 0 and hashes the elements, but
    // finds 0 stored from before and forms the sums again. The second check at rest can then skip
    // them.
    Last_Check.Moved = nodes == Last_Check.Nodes ? 0 : std::min(Last_Check.Moved + 1, 2);
    const uint64_t elements = Last_Check.Moved >= 2 ? 0
                              : large               ? Element_Inputs<true>()
                                                    : Element_Inputs<false>();
    // Needs a finite result last time and both hashes unchanged. An elements' hash of 0 never
    // matches, not even a stored 0, and a model whose sums were not finite is summed anew at each
    // check until it is corrected.
    bool known =
        Last_Check.Finite && nodes == Last_Check.Nodes && elements != 0 && elements == Last_Check.Elements;
    // Stays empty when the answer is known, and so the walk has to test known before it asks for
    // Elem_Finite.
    Node_Sums_Finite sums;
    if (!known) {
        sums.Form();
        Last_Check.Finite = sums.All_Finite();
    }
    // Stored before the walk, so that a refusal for another reason, such as a missing record, does
    // not cost the next check its comparison.
    Last_Check.Nodes = nodes;
    Last_Check.Elements = elements;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        if (AnyMaterialUnset(e))
            return Refuse(tovrix::FormatC(
                Kernel_Tr("error!\n  Group %d, element %d has a wrong material or no material "
                          "properties assigned!\n",
                          "error!\n  %d 组 %d 号 单元 材料错误或没有进行材料性质赋值!\n"),
                e->Group, e->Id));
        if (If_Cal_Rayleigh == 1 && !Rayleigh_Coefficients_Set(e)) return Refuse_Rayleigh_Not_Set(e);
        if (const char* text = UnboundModelMessage(e)) return Refuse(tovrix::FormatC(text, e->Group, e->Id));
        // An element without a model adds nothing to the sums, so it is not named for a node it
        // shares with a modelled one. Among the modelled elements the message names the first in
        // list order that has such a node.
        if (!known && e->Model != 0 && !sums.Elem_Finite(e))
            return Refuse(tovrix::FormatC(
                Kernel_Tr(
                    "error!\n  Group %d, element %d: its Young's modulus %g gives its nodes a stiffness "
                    "that is no finite number (no time step or virtual mass follows from it)!\n",
                    "error!\n  %d 组 %d 号 单元: 其弹性模量 %g "
                    "使节点刚度不是有限数(由此求不出时间步和虚质量)!\n"),
                e->Group, e->Id, e->Young));
        if (CreepMaterialUnfit(e))
            return Refuse(tovrix::FormatC(
                Kernel_Tr(
                    "error! Group %d, element %d: its creep material %d has a viscosity not larger than 0, "
                    "or a Maxwell shear modulus not larger than 0 while Creep_G_Inherit is 0; set it with "
                    "kelmor.SetCreepMat! \n",
                    "error! %d 组 %d 号 单元: 其 %d 号蠕变材料的黏滞系数不大于0, 或在 Creep_G_Inherit 为0时 "
                    "Maxwell 剪切模量不大于0; 请用 kelmor.SetCreepMat 设置! \n"),
                e->Group, e->Id, Elem_Cold(e).CreepMatNo));
    }
    return 0;
}

// The Rayleigh test of PreCheck_Elements on its own: it depends neither on Mechanic_Cal nor on the
// stiffness sums, and passes at once when the damping is off.
int PreCheck_Rayleigh_Coefficients() {
    if (If_Cal_Rayleigh != 1) return 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && !Rayleigh_Coefficients_Set(e)) return Refuse_Rayleigh_Not_Set(e);
    return 0;
}

// The type of the first element stands for the whole model, with types up to 4 taken as 2D. An
// empty list passes, and a refusal leaves Stop_Cal untouched.
int PreCheck_Edge_Contacts() {
    if (Mechanic_Cal != 1 || If_Cal_EE_Contact != 1 || !Elem_List.first) return 0;
    if (Elem_List.first->ElemType <= 4)
        return Refuse(
            Kernel_Tr(
                "Error!\nThis is a 2D model, yet the half-edge to target-edge contact is on; please switch "
                "it off with dyna.Set(\"If_Cal_EE_Contact 0\")!!\n",
                "错误!\n本模型是个二维模型，却开启了半棱-目标棱接触，请用dyna.Set(\"If_Cal_EE_Contact "
                "0\")关闭该设置!!\n"),
            false);
    return 0;
}

// Tests the values handed over for a single spring. Any of the five below 0 refuses it, while 0 is
// accepted.
int PreCheck_Active_Spring(int32_t springId, const double basicValues[5], int32_t model,
                           int32_t hydroPropNo) {
    for (int i = 0; i < 5; ++i)
        if (basicValues[i] < 0.0)
            return Refuse(tovrix::FormatC(
                Kernel_Tr("error!\n Spring %d has a wrong material or no material properties assigned!\n",
                          "error!\n %d 号弹簧材料错误或没有进行材料性质赋值!\n"),
                springId));
    // A record number counts as assigned from 0 upward, so -1 refuses the spring and 0 does not.
    // Other models pass whatever the number is.
    if (model == HydroSupport_Model && hydroPropNo < 0)
        return Refuse(
            tovrix::FormatC(Kernel_Tr("error!\n Spring %d has the hydraulic support model on, but no "
                                      "hydraulic parameters are assigned!\n",
                                      "error!\n %d 号弹簧开启了液压支架模型的计算，但液压参数未关联!\n"),
                            springId));
    return 0;
}

// The same condition as for an active spring, but for an interface: the text names no spring, and
// Stop_Cal is left alone.
int PreCheck_Spring_HydroSupport(int32_t model, int32_t hydroPropNo) {
    if (model == HydroSupport_Model && hydroPropNo < 0)
        return Refuse(
            "Error! The constitutive model of interface is \"HydroSupport\", but the interface has not "
            "related "
            "to the global hydraulic prop no. Please check.",
            false);
    return 0;
}

// Particle models have a numbering of their own: 8 is the JWL explosive here but the transversely
// isotropic model for an element. A case picks the record numbers its model needs, and a single
// exit at the end formats the text with the group and the position.
int PreCheck_Particle(int32_t group, int32_t position, int32_t model, const int32_t nos[8]) {
    // Names the places in nos, which the caller has to fill in this order: nos[3], for instance,
    // is the JWL number. Moving or inserting a name here shifts what every caller passes.
    enum { FluidEP1, FluidEP2, Air, JWL, Landau, JH2, TCKUS, HJC };
    const char* text = nullptr;
    switch (model) {
        case 7:
            // Both numbers have to be assigned: {0, -1} is refused and {0, 0} passes.
            if (nos[FluidEP1] < 0 || nos[FluidEP2] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the fluid elasto-plastic calculation on, but no "
                    "fluid elasto-plastic material is assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n");
            break;
        case 8:
            if (nos[JWL] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the JWL explosive model on, but no JWL material is "
                    "assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了JWL爆源模型计算，但JWL材料参数未关联! \n");
            break;
        case 9:
            if (nos[Air] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the air model on, but no air material is assigned! "
                    "\n",
                    "error! %d 组 %d 号 颗粒开启了空气模型计算，但空气材料参数未关联! \n");
            break;
        case 10:
            if (nos[Landau] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the Landau explosive model on, but no Landau "
                    "parameters are assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了朗道爆源模型计算，但朗道参数未关联! \n");
            break;
        case 11:
            if (nos[HJC] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the HJC model on, but no HJC parameters are "
                    "assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了HJC模型计算，但HJC参数未关联! \n");
            break;
        case 12:
            if (nos[JH2] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the JH2 model on, but no JH2 parameters are "
                    "assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了JH2模型计算，但JH2参数未关联! \n");
            break;
        // Both models take their parameters from one record number, so they share the test and the
        // text.
        case 13:
        case 14:
            if (nos[TCKUS] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the TCK (KUS) model on, but no TCK (KUS) parameters "
                    "are assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了TCK（KUS）模型计算，但TCK（KUS）参数未关联! \n");
            break;
        // Models not listed need no number here and leave text null, which returns 0 below.
        default:
            break;
    }
    return text ? Refuse(tovrix::FormatC(text, group, position)) : 0;
}

// Only types 4 and 5 need the Landau record: type 4 with number -1 is refused, type 3 with -1
// passes.
int PreCheck_Bar(int32_t barNo, int32_t type, int32_t landauMatNo) {
    if ((type == 4 || type == 5) && landauMatNo < 0)
        return Refuse(tovrix::FormatC(Kernel_Tr("error! Bar %d has the bar Landau explosive model on, but "
                                                "its parameters are not assigned! \n",
                                                "error! %d 号 杆件 开启了杆件朗道爆源模型，但参数未关联! \n"),
                                      barNo));
    return 0;
}

// The caller fills p with eleven values in the order of the enum below. All of them are tested
// before one common message is shown, so it names the segment but not the value at fault.
int PreCheck_Bar_Segment(int32_t barNo, int32_t segmentNo, const double p[11]) {
    enum {
        Area,
        Density,
        Young,
        Poisson,
        Tension,
        Compression,
        GrCohesion,
        GrFriction,
        GrStiffness,
        LocalDamp,
        StiffDamp
    };
    bool bad = false;
    // These have to be above 0, and the negated comparison refuses a value that is not a number
    // too.
    for (int i : {Area, Density, Young, Poisson, GrStiffness}) bad = bad || !(p[i] > 0.0);
    // Zero is allowed for strengths, grout values and damping in this group: a Tension of 0
    // passes, whereas an Area of 0 is refused above.
    for (int i : {Tension, Compression, GrCohesion, GrFriction, LocalDamp, StiffDamp})
        bad = bad || p[i] < 0.0;
    if (bad)
        return Refuse(tovrix::FormatC(
            Kernel_Tr("error! The basic material values of bar %d, segment %d are below 0; please check "
                      "the material settings! \n",
                      "error! %d 号 杆件 %d 段 单元 的基本材料参数小于0，请检查材料参数设置是否正确! \n"),
            barNo, segmentNo));
    return 0;
}

// Leaves the choice of checks to the registry and passes on its result; a module adds a check by
// setting a slot, not by a call from here.
int Check_Model_Parameters_Before_Cal() {
    return kelmor::Kernel_Modules().RunPreChecks();
}

// Puts two of the checks above into their slots. PreCheck_Rayleigh_Coefficients and the checks
// that take arguments are not registered here and have to be called by name.
KELMOR_MODULE(block_pre_check) {
    modules.SetPreCheck(kelmor::PreCheckSlot::Elements, &PreCheck_Elements);
    modules.SetPreCheck(kelmor::PreCheckSlot::EdgeContacts, &PreCheck_Edge_Contacts);
}
