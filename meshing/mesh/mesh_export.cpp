// The mesh store written as the element list file (bars, shells and solids) or as the particle
// file (particles), through the shared writers of both formats. Group numbers: a name of digits
// keeps its number; any other group takes its index + 1 unless that number is already taken,
// then the next unused one, so that no two groups share a number in the file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "meshing/mesh/mesh_store.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "runtime/model/element_list_file.h"
#include "runtime/model/particle_file.h"

namespace GeoMesh {

namespace {

using tovrix::FormatC;

// The number of each group index that the elements use (by position; index beyond the names
// included up to the largest used).
std::vector<long long> GroupNumbers(const CMeshing& m, const std::vector<const MeshElem*>& elems) {
    std::uint64_t top = m.m_vGroupNames.size();
    for (const MeshElem* e : elems)
        if (e->group != kNoGroup && e->group + 1 > top) top = e->group + 1;
    std::vector<long long> number(static_cast<std::size_t>(top), -1);
    std::set<long long> taken;
    for (std::size_t i = 0; i < m.m_vGroupNames.size(); ++i) {
        const std::string& name = m.m_vGroupNames[i];
        if (!IsAllDigits(name) || name.size() > 9) continue;
        number[i] = name.empty() ? 0 : std::stoll(name);
        taken.insert(number[i]);
    }
    long long next = 1;
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (number[i] >= 0) continue;
        long long want = static_cast<long long>(i) + 1;
        if (taken.count(want)) {
            while (taken.count(next)) ++next;
            want = next;
        }
        number[i] = want;
        taken.insert(want);
    }
    return number;
}

long long NumberOf(const std::vector<long long>& numbers, const MeshElem& e) {
    return e.group < numbers.size() ? numbers[static_cast<std::size_t>(e.group)] : 0;
}

// Writes the text; false after the open-failure message when the file cannot be created.
bool WriteText(const char* file, const std::string& text) {
    std::FILE* f = tovrix::OpenOutputStream(file ? file : "", "wb");
    if (!f) {
        ShowErrorMessage(tovrix::WithLinkReason(
            FormatC("Couldn't open file \"%s\", please check!\n", file ? file : ""), errno));
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written) {
        const int reason = errno;
        // A cut file is removed, as the kernel's writers do.
        std::remove(file ? file : "");
        ShowErrorMessage(FormatC("Error! The file \"%s\" could not be written completely: %s\n",
                                 file ? file : "", tovrix::FileErrorText(reason)));
        return false;
    }
    return true;
}

tovrix::ListShape ShapeOf(int type) {
    switch (type) {
        case ELEM_BAR:
            return tovrix::ListShape::Bar;
        case ELEM_TRIANGLE:
            return tovrix::ListShape::Triangle;
        case ELEM_QUAD:
            return tovrix::ListShape::Quad;
        case ELEM_TET:
            return tovrix::ListShape::Tet;
        case ELEM_PYRAMID:
            return tovrix::ListShape::Pyramid;
        case ELEM_WEDGE:
            return tovrix::ListShape::Wedge;
        case ELEM_HEX:
            return tovrix::ListShape::Hex;
        default:
            return tovrix::ListShape::None;
    }
}

// False after the open-failure message when file is a path no file can be written at (a pipe, a
// device, a folder), checked even when there is nothing to write.
bool UsableTarget(const char* file) {
    if (tovrix::IsOutputPathUsable(file ? file : "")) return true;
    ShowErrorMessage(tovrix::WithLinkReason(
        FormatC("Couldn't open file \"%s\", please check!\n", file ? file : ""), errno));
    return false;
}

}  // namespace

int CMeshing::ExportGrid(int type, const char* file) {
    if (type == 1) {
        ExportGridToAnsysKelmor(file);
        return 0;
    }
    if (type == 2) {
        ExportGridToSabulo(file);
        return 0;
    }
    return -1;
}

int CMeshing::ExportGridToAnsysKelmor(const char* file) {
    if (!UsableTarget(file)) return -1;
    if (m_vNodes.empty() || m_vElems.empty()) return 0;
    std::vector<const MeshElem*> elems;
    for (const MeshElem& e : m_vElems)
        if (ShapeOf(e.type) != tovrix::ListShape::None &&
            e.nodes.size() >= static_cast<std::size_t>(ElemNodeCount(e.type)))
            elems.push_back(&e);
    if (elems.empty()) return 0;
    const std::vector<long long> groups = GroupNumbers(*this, elems);
    std::string text =
        tovrix::ElementListHeader(static_cast<int64_t>(m_vNodes.size()), static_cast<int64_t>(elems.size()));
    text.reserve(m_vNodes.size() * 64 + elems.size() * 48);
    for (std::size_t i = 0; i < m_vNodes.size(); ++i)
        text +=
            tovrix::ElementListNode(static_cast<int64_t>(i) + 1, m_vNodes[i].x, m_vNodes[i].y, m_vNodes[i].z);
    int64_t running = 0;
    for (const MeshElem* e : elems) {
        int64_t ids[8] = {}, slots[8];
        for (int k = 0; k < ElemNodeCount(e->type); ++k) ids[k] = e->nodes[static_cast<std::size_t>(k)] + 1;
        tovrix::ElementListSlots(ShapeOf(e->type), ids, slots);
        text += tovrix::ElementListRow(++running, slots, NumberOf(groups, *e));
    }
    if (!WriteText(file, text)) return -1;
    PrintMessage("Element file with AnsysKelmor format is exported successfully.\n");
    return 0;
}

int CMeshing::ExportGridToSabulo(const char* file) {
    if (!UsableTarget(file)) return -1;
    if (m_vElems.empty()) return 0;
    std::vector<const MeshElem*> elems;
    for (const MeshElem& e : m_vElems)
        if ((e.type == ELEM_PARTICLE_2D || e.type == ELEM_PARTICLE_3D) && !e.nodes.empty() &&
            e.nodes[0] >= 0 && static_cast<std::size_t>(e.nodes[0]) < m_vNodes.size())
            elems.push_back(&e);
    if (elems.empty()) return 0;
    const std::vector<long long> groups = GroupNumbers(*this, elems);
    std::vector<tovrix::ParticleFileRecord> records;
    records.reserve(elems.size());
    for (const MeshElem* e : elems) {
        tovrix::ParticleFileRecord& r = records.emplace_back();
        r.Type = e->type == ELEM_PARTICLE_3D ? 2 : 1;
        r.Group = static_cast<int32_t>(NumberOf(groups, *e));
        r.Model = 1;
        r.Rad = e->radius;
        const MeshNode& n = m_vNodes[static_cast<std::size_t>(e->nodes[0])];
        r.Centre[0] = n.x, r.Centre[1] = n.y, r.Centre[2] = n.z;
    }
    if (!WriteText(file, tovrix::FormatParticleFile(records))) return -1;
    PrintMessage("Particle file with sabulo format is exported successfully.\n");
    return 0;
}

}  // namespace GeoMesh
