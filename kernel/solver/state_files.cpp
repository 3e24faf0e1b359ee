#include "kernel/solver/state_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/blocks/block_dump.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/core/host_output.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/seepage/pore_seepage.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "platform/replace_file.h"
#include "runtime/document/output_loss.h"

namespace kelmor {

// ---- blocks of modules that are not built ---------------------------------------------------

namespace {

// A gas cell's fields: 15 doubles, then (in newer files) its gas type and solid flag, 12 bytes.
constexpr uint64_t Gas_Cell_Bytes = 15 * 8;

bool Any_Active_Spring() {
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next)
        if (s->Active == 1) return true;
    return false;
}

// What a module with nothing to dump writes: nothing for the blocks that carry no counts (and
// exist only while the module has records), a zero count for the others.
int Save_Empty_Block(DumpSlot slot, StateWriter& out) {
    switch (slot) {
        case DumpSlot::Nodes:
            return Node_List.first ? out.Fail("no module writes the nodes") : 0;
        case DumpSlot::Elements:
            return Elem_List.first ? out.Fail("no module writes the elements") : 0;
        case DumpSlot::Springs:
            return Any_Active_Spring() ? out.Fail("no module writes the contact springs") : 0;
        case DumpSlot::BrokenFaces:
        case DumpSlot::Particles:
        case DumpSlot::Gas:
            out.I32(0);
            return 0;
        case DumpSlot::Links:
        case DumpSlot::TransferFaces:
            out.I64(0);
            return 0;
        default:  // bars, rigid faces, fracture seepage: absent while the module has none
            return 0;
    }
}

int Restore_Empty_Block(DumpSlot slot, StateReader& in) {
    switch (slot) {
        case DumpSlot::Nodes:
            return Node_List.first ? in.Refuse("no module reads the nodes") : 0;
        case DumpSlot::Elements:
            return Elem_List.first ? in.Refuse("no module reads the elements") : 0;
        case DumpSlot::Springs:
            return Any_Active_Spring() ? in.Refuse("no module reads the contact springs") : 0;
        case DumpSlot::BrokenFaces: {
            const int32_t n = in.I32();
            if (n != 0)
                return in.Refuse(tovrix::FormatC(
                    "the file lists %d broken faces, which this model cannot break again", n));
            return 0;
        }
        case DumpSlot::Particles: {
            const int32_t n = in.I32();
            if (n != 0)
                return in.Refuse(
                    tovrix::FormatC("the file holds %d particles, which this model cannot hold", n));
            return 0;
        }
        case DumpSlot::Links:
        case DumpSlot::TransferFaces: {
            const int64_t n = in.I64();
            if (n != 0)
                return in.Refuse(tovrix::FormatC(
                    "the file holds %lld %s, which this model cannot hold", static_cast<long long>(n),
                    slot == DumpSlot::Links ? "link elements" : "transfer faces"));
            return 0;
        }
        case DumpSlot::Gas: {
            // A gas count that differs from the current grid (here: none) skips the cells.
            const int32_t n = in.I32();
            if (n < 0) return in.Refuse(tovrix::FormatC("the gas cell count %d is negative", n));
            const uint64_t cells = static_cast<uint64_t>(n);
            if (in.Remaining() != cells * Gas_Cell_Bytes && in.Remaining() != cells * (Gas_Cell_Bytes + 12))
                return in.Refuse(tovrix::FormatC("the gas block does not hold %d cells", n));
            in.Skip(in.Remaining());
            return 0;
        }
        default:
            return 0;
    }
}

// The trailer's byte count for the current model: every module's share.
uint64_t Working_Values_Bytes() {
    const ModuleRegistry& modules = Kernel_Modules();
    uint64_t bytes = 0;
    for (std::size_t i = 0; i < Index(WorkingSlot::Count); ++i) {
        const WorkingEntry& entry = modules.WorkingValues(static_cast<WorkingSlot>(i));
        if (entry.bytes) bytes += entry.bytes();
    }
    return bytes;
}

// The forces that the modules after the node motion (the grout and pre-tension of embedded bars,
// ...) left on the block nodes for the next cycle's motion; a model that has none writes no
// section, as before.
bool Has_Pending_Node_Forces() {
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        for (const double f : n->InternalForce())
            if (std::bit_cast<uint64_t>(f) != 0) return true;
    return false;
}

uint64_t Pending_Node_Forces_Bytes() {
    uint64_t nodes = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) ++nodes;
    return nodes * 3 * 8;
}

void Save_Working_Values(StateWriter& out) {
    const ModuleRegistry& modules = Kernel_Modules();
    const uint64_t bytes = Working_Values_Bytes();
    if (bytes == 0 || out.Failed()) return;
    const uint64_t before = out.Written();
    for (std::size_t i = 0; i < Index(WorkingSlot::Count) && !out.Failed(); ++i) {
        const WorkingEntry& entry = modules.WorkingValues(static_cast<WorkingSlot>(i));
        if (entry.bytes && entry.bytes() > 0 && entry.save(out) != 0)
            out.Fail("a module's working values cannot be written");
    }
    if (out.Failed()) return;
    if (out.Written() - before != bytes) {
        out.Fail("the working values cannot be written");
        return;
    }
    out.I64(static_cast<int64_t>(bytes));
    out.Bytes(Working_Values_Tag_Checked, sizeof Working_Values_Tag_Checked);
}

void Save_Pending_Node_Forces(StateWriter& out) {
    if (out.Failed() || !Has_Pending_Node_Forces()) return;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) out.F64s(n->InternalForce(), 3);
    out.I64(static_cast<int64_t>(Pending_Node_Forces_Bytes()));
    out.Bytes(Pending_Node_Forces_Tag_Checked, sizeof Pending_Node_Forces_Tag_Checked);
}

void Save_Blocks(StateWriter& out) {
    out.I64(Checked_Version);
    out.I32(Iter_Now);
    out.F64(Time_Now);
    const ModuleRegistry& modules = Kernel_Modules();
    for (std::size_t i = 0; i < Index(DumpSlot::Count) && !out.Failed(); ++i) {
        const auto slot = static_cast<DumpSlot>(i);
        const DumpEntry& entry = modules.DumpBlock(slot);
        if (entry.save) {
            if (entry.save(out) != 0) out.Fail("a block cannot be written");
        } else {
            Save_Empty_Block(slot, out);
        }
    }
    Save_Working_Values(out);
    Save_Pending_Node_Forces(out);
}

// The mark of a build that writes the check, then the check of the file's contents, after
// everything else.
void Save_Checksum(StateWriter& out) {
    if (out.Failed()) return;
    out.I64(0);
    out.Bytes(Checked_Build_Tag, sizeof Checked_Build_Tag);
    const uint64_t crc = out.Checksum();
    out.I64(static_cast<int64_t>(crc));
    out.I64(8);
    out.Bytes(Checksum_Tag, sizeof Checksum_Tag);
}

constexpr uint64_t Checksum_Section_Bytes = 8 + 8 + sizeof Checksum_Tag;

enum class ContentCheck { Absent, Fits, Fails, Unreadable };

// Whether the file ends with the check of its contents and, when it does, whether its bytes
// before the check still give it.
ContentCheck Check_Contents(std::FILE* file, uint64_t size) {
    unsigned char tail[Checksum_Section_Bytes];
    if (size < Checksum_Section_Bytes ||
        fseeko(file, static_cast<off_t>(size - Checksum_Section_Bytes), SEEK_SET) != 0 ||
        std::fread(tail, 1, sizeof tail, file) != sizeof tail)
        return ContentCheck::Absent;
    if (std::memcmp(tail + 16, Checksum_Tag, 8) != 0) {
        // A tag one bit away from the check's is a damaged check, not a file without one.
        int bits = 0;
        for (int i = 0; i < 8; ++i)
            bits += std::popcount(
                static_cast<unsigned char>(tail[16 + i] ^ static_cast<unsigned char>(Checksum_Tag[i])));
        return bits == 1 ? ContentCheck::Fails : ContentCheck::Absent;
    }
    if (Decode_LE<uint64_t>(tail + 8) != 8) return ContentCheck::Fails;
    const uint64_t stored = Decode_LE<uint64_t>(tail);
    if (std::fseek(file, 0, SEEK_SET) != 0) return ContentCheck::Unreadable;
    std::vector<unsigned char> buffer(1 << 16);
    uint64_t crc = 0, left = size - Checksum_Section_Bytes;
    while (left > 0) {
        const std::size_t k = static_cast<std::size_t>(std::min<uint64_t>(left, buffer.size()));
        if (std::fread(buffer.data(), 1, k, file) != k) return ContentCheck::Unreadable;
        crc = Crc64(crc, buffer.data(), k);
        left -= k;
    }
    return crc == stored ? ContentCheck::Fits : ContentCheck::Fails;
}

// True when the file starts with the version of a build that ends every file with its check.
bool Written_With_Check(std::FILE* file, uint64_t size) {
    unsigned char head[8];
    return size >= 8 && fseeko(file, 0, SEEK_SET) == 0 &&
           std::fread(head, 1, sizeof head, file) == sizeof head &&
           Decode_LE<uint64_t>(head) == static_cast<uint64_t>(Checked_Version);
}

// The byte count of the section that ends at `end` under the tag, or -1 when none ends there.
int64_t Section_Bytes(std::FILE* file, uint64_t end, const char (&tag)[8]) {
    constexpr uint64_t frame = 8 + 8;
    unsigned char tail[frame];
    if (end < frame || fseeko(file, static_cast<off_t>(end - frame), SEEK_SET) != 0 ||
        std::fread(tail, 1, frame, file) != frame || std::memcmp(tail + 8, tag, 8) != 0)
        return -1;
    const uint64_t bytes = Decode_LE<uint64_t>(tail);
    return bytes <= end - frame ? static_cast<int64_t>(bytes) : -1;
}

// Where the file's sections lie: the pending node forces at its end, when it has them, and
// before them the working values, when it has them.
struct FileSections {
    uint64_t size = 0;
    uint64_t end = 0;           // the end of the blocks and the working values
    int64_t trailer = -1;       // the working values' bytes
    int64_t forces = -1;        // the pending node forces' bytes
    int64_t particles = -1;     // the particle extras' bytes
    uint64_t particlesEnd = 0;  // where they end (with their frame)
    int64_t bars = -1;          // the bar extras' bytes
    uint64_t barsEnd = 0;       // where they end (with their frame)
    bool marked = false;        // a section carries the tag of a file written with its check
};

// The bytes of the section of either tag that ends at end (-1 for none); marked is set when it
// has the tag of files written with their check.
int64_t Tagged_Section_Bytes(std::FILE* file, uint64_t end, const char (&tag)[8], const char (&checked)[8],
                             bool& marked) {
    const int64_t bytes = Section_Bytes(file, end, checked);
    if (bytes >= 0) {
        marked = true;
        return bytes;
    }
    return Section_Bytes(file, end, tag);
}

FileSections Find_Sections(std::FILE* file, uint64_t size) {
    constexpr uint64_t frame = 8 + sizeof Working_Values_Tag;
    FileSections sections;
    if (Section_Bytes(file, size, Checked_Build_Tag) == 0) {
        sections.marked = true;
        size -= frame;
    }
    sections.bars = Section_Bytes(file, size, Bar_Extras_Tag);
    if (sections.bars >= 0) {
        sections.barsEnd = size;
        size -= frame + static_cast<uint64_t>(sections.bars);
    }
    sections.particles = Section_Bytes(file, size, Particle_Extras_Tag);
    if (sections.particles >= 0) {
        sections.particlesEnd = size;
        size -= frame + static_cast<uint64_t>(sections.particles);
    }
    sections.size = size;
    sections.forces = Tagged_Section_Bytes(file, size, Pending_Node_Forces_Tag,
                                           Pending_Node_Forces_Tag_Checked, sections.marked);
    sections.end = sections.forces >= 0 ? size - frame - static_cast<uint64_t>(sections.forces) : size;
    sections.trailer = Tagged_Section_Bytes(file, sections.end, Working_Values_Tag,
                                            Working_Values_Tag_Checked, sections.marked);
    return sections;
}

void Read_Blocks(StateReader& in);

// One pass over the blocks and, when the file has them, the trailer of working values and the
// pending node forces. In the apply pass a file without the forces leaves none on the nodes.
void Read_Sections(StateReader& in, const FileSections& file) {
    constexpr uint64_t frame = 8 + sizeof Working_Values_Tag;
    const int64_t trailer = file.trailer;
    in.SetEnd(trailer >= 0 ? file.end - frame - static_cast<uint64_t>(trailer) : file.end);
    Read_Blocks(in);
    if (in.Failed()) return;
    if (trailer >= 0) {
        in.SetEnd(file.end - frame);
        const uint64_t bytes = static_cast<uint64_t>(trailer);
        if (bytes != Working_Values_Bytes()) {
            in.Refuse("its working values do not fit");
            return;
        }
        const ModuleRegistry& modules = Kernel_Modules();
        for (std::size_t i = 0; i < Index(WorkingSlot::Count) && !in.Failed(); ++i) {
            const WorkingEntry& entry = modules.WorkingValues(static_cast<WorkingSlot>(i));
            const uint64_t own = entry.bytes ? entry.bytes() : 0;
            if (own == 0) continue;
            const uint64_t start = in.Position();
            if (entry.restore(in) != 0 || in.Position() - start != own)
                in.Refuse("its working values do not fit");
        }
        if (in.Failed()) return;
    }
    if (file.forces >= 0 && static_cast<uint64_t>(file.forces) != Pending_Node_Forces_Bytes()) {
        in.Refuse("its pending node forces do not fit");
        return;
    }
    if (in.Applying())
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            for (double& f : n->InternalForce()) f = 0.0;
    if (file.forces < 0) return;
    in.SetEnd(file.size - frame);
    in.Skip(file.end - in.Position());
    for (BlockNode* n = Node_List.first; n && !in.Failed(); n = n->Next) in.F64s(n->InternalForce(), 3);
}

// The sections before the particle extras, then those (always: their reader also checks the
// file's particles against the model's), then the bar extras (always: a file without them
// zeroes them).
void Read_File(StateReader& in, const FileSections& file) {
    constexpr uint64_t frame = 8 + sizeof Particle_Extras_Tag;
    Read_Sections(in, file);
    if (in.Failed()) return;
    if (file.particles >= 0) {
        const uint64_t start = file.particlesEnd - frame - static_cast<uint64_t>(file.particles);
        in.SetEnd(file.particlesEnd - frame);
        in.Skip(start - in.Position());
    }
    if (Call_Hook<Hook::Restore_Particle_Extras>(in, file.particles) != 0) {
        in.Refuse("its particles do not fit");
        return;
    }
    if (in.Failed()) return;
    if (file.bars >= 0) {
        const uint64_t start = file.barsEnd - frame - static_cast<uint64_t>(file.bars);
        in.SetEnd(file.barsEnd - frame);
        in.Skip(start - in.Position());
    }
    if (Call_Hook<Hook::Restore_Bar_Extras>(in, file.bars) != 0) in.Refuse("its bars do not fit");
}

// One pass over the whole file; in the apply pass it writes the clock and the blocks.
void Read_Blocks(StateReader& in) {
    const int64_t version = in.I64();
    const int32_t iter = in.I32();
    const double time = in.F64();
    if (in.Failed()) return;
    if (version != Version && version != Checked_Version) {
        in.Refuse(tovrix::FormatC("its version %lld is not %lld", static_cast<long long>(version),
                                  static_cast<long long>(Version)));
        return;
    }
    if (iter < 0) {
        in.Refuse(tovrix::FormatC("its step %d is negative", iter));
        return;
    }
    if (in.Applying()) {
        Iter_Now = iter;
        Time_Now = time;
        kelmor::Call_Hook<kelmor::Hook::Restore_Clear_Monitor_Values>();
    }
    const ModuleRegistry& modules = Kernel_Modules();
    for (std::size_t i = 0; i < Index(DumpSlot::Count) && !in.Failed(); ++i) {
        const auto slot = static_cast<DumpSlot>(i);
        const DumpEntry& entry = modules.DumpBlock(slot);
        const int result = entry.restore ? entry.restore(in) : Restore_Empty_Block(slot, in);
        if (result != 0) in.Refuse("a block does not fit");
        if (slot == DumpSlot::Particles && in.Applying() && !in.Failed())
            kelmor::Call_Hook<kelmor::Hook::Restore_After_Particles>();
    }
    if (!in.Failed() && in.Remaining() != 0)
        in.Refuse(tovrix::FormatC("%llu bytes follow its last block",
                                  static_cast<unsigned long long>(in.Remaining())));
}

// The pore-seepage and heat switches under which this model's own file would have the length and
// the trailer of the file at hand, when they are not the model's. The file keeps no switches, but
// they lengthen its node block and its trailer of working values. False when no other setting fits.
// The end of the blocks and the working values in this model's own state file; false when it
// cannot be measured.
bool Own_State_End(uint64_t& end) {
    constexpr uint64_t frame = 8 + sizeof Working_Values_Tag;
    std::FILE* sink = std::fopen("/dev/null", "wb");
    if (!sink) return false;
    uint64_t written = 0;
    bool failed = false;
    {
        StateWriter out(sink);
        Save_Blocks(out);
        failed = !out.Flush() || out.Failed();
        written = out.Written();
    }
    std::fclose(sink);
    if (failed) return false;
    if (Has_Pending_Node_Forces()) written -= Pending_Node_Forces_Bytes() + frame;
    end = written;
    return true;
}

bool Switches_Of_File(const FileSections& file, bool& pore, bool& heat) {
    constexpr uint64_t frame = 8 + sizeof Working_Values_Tag;
    uint64_t nodes = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) ++nodes;
    if (nodes == 0) return false;
    uint64_t written = 0;
    if (!Own_State_End(written)) return false;
    const bool modelPore = Config_PoreSeepage == 1, modelHeat = Config_Heat == 1;
    const uint64_t working = Working_Values_Bytes();
    const uint64_t blocks =
        written - (working > 0 ? working + frame : 0) - nodes * Node_Dump_Bytes(modelPore, modelHeat);
    const uint64_t otherWorking = working - nodes * Node_Working_Bytes(modelPore, modelHeat);
    for (const bool p : {false, true})
        for (const bool h : {false, true}) {
            if (p == modelPore && h == modelHeat) continue;
            const uint64_t w = otherWorking + nodes * Node_Working_Bytes(p, h);
            const uint64_t end = blocks + nodes * Node_Dump_Bytes(p, h) + (w > 0 ? w + frame : 0);
            if (end != file.end || (w > 0 ? file.trailer != static_cast<int64_t>(w) : file.trailer >= 0))
                continue;
            pore = p;
            heat = h;
            return true;
        }
    return false;
}

// Why the file may not fit this model's switches, and how to set them as when it was saved.
std::string Switches_Text(bool pore, bool heat) {
    struct Switch {
        const char* name;
        const char* key;
        bool file, model;
    };
    const Switch switches[] = {{"heat conduction", "Config_Heat", heat, Config_Heat == 1},
                               {"pore seepage", "Config_PoreSeepage", pore, Config_PoreSeepage == 1}};
    std::string why, fits, advice;
    int differing = 0;
    for (const Switch& s : switches) {
        if (s.file == s.model) continue;
        ++differing;
        if (!why.empty()) why += ", and ";
        why += s.file ? tovrix::FormatC("the file may hold %s, which is switched off in this model", s.name)
                      : tovrix::FormatC(
                            "the file may have been saved with %s switched off, which is on in this model",
                            s.name);
        const std::string set = tovrix::FormatC("%s %d", s.key, s.file ? 1 : 0);
        fits += (fits.empty() ? "" : " and ") + set;
        advice += (advice.empty() ? "" : " and ") + ("dyna.Set(\"" + set + "\")");
    }
    return why + " (its length fits this model with " + fits + "): switch " +
           (differing > 1 ? "them" : "it") + " as when the file was saved, with " + advice + ", then restore";
}

// Why a file does not fit, with the counts of the model as built: a dump holds the state of a
// model, so the model must be built the same way before the restore.
std::string Misfit_Text(const std::string& path, const std::string& reason, uint64_t size,
                        const FileSections& file) {
    uint64_t nodes = 0, elements = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) ++nodes;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1) ++elements;
    const uint64_t particles = Particle_Record_Count(), bars = Bar_Record_Count();
    const uint64_t faces = RigidFace_Record_Count(), fracture = FracSeepage_Elem_Count();
    const bool empty = nodes == 0 && elements == 0 && particles == 0 && bars == 0 && faces == 0 &&
                       fracture == 0 && Call_Hook<Hook::Gas_Cell_Count>() == 0;
    // In an empty model every block reads as empty, and the first reason is the file's first
    // state bytes misread as a count: the model's emptiness is the reason.
    bool pore = false, heat = false;
    const bool switched = !empty && Switches_Of_File(file, pore, heat);
    // A file of another length than this model's own state was saved from a model of other
    // counts: its records do not line up with this model's, and what misreads first says little.
    uint64_t own = 0;
    const bool counts = !empty && !switched && Own_State_End(own) && own != file.end;
    const std::string why =
        empty      ? tovrix::FormatC("the model is empty, and the file holds %llu bytes of state",
                                     static_cast<unsigned long long>(size))
        : switched ? Switches_Text(pore, heat)
        : counts
            ? tovrix::FormatC(
                  Kernel_Tr("its element, node or spring counts differ from this model's (the file holds "
                            "%llu bytes of state, this model's state takes %llu; elements cut by "
                            "splitting in a run add elements, nodes and springs): %s",
                            "其单元、节点或弹簧数与当前模型不同（文件含%llu字节状态，当前模型的状态为%llu"
                            "字节；计算中劈裂的单元会增加单元、节点和弹簧）：%s"),
                  static_cast<unsigned long long>(file.end), static_cast<unsigned long long>(own),
                  reason.c_str())
            : reason;
    return tovrix::FormatC(
        Kernel_Tr(
            "Error! The state file %s does not fit the current model: %s. The model as built has %llu nodes, "
            "%llu elements, %llu particles, %llu bars, %llu rigid faces and %llu fracture seepage elements. "
            "A state file holds the state of a model, not the model: build the same model first (the same "
            "grid, elements, interfaces, particles and bars%s), then restore. Nothing was restored.\n",
            "错误! 状态文件%s与当前模型不符：%s。当前模型有%llu个节点、%llu个单元、%llu个颗粒、%llu个杆件、"
            "%llu个刚性面及%llu个裂隙渗流单元。状态文件保存的是模型的状态而非模型本身：请先建立相同的模型"
            "（相同的网格、单元、界面、颗粒及杆件%s），再恢复。未恢复任何数据。\n"),
        path.c_str(), why.c_str(), static_cast<unsigned long long>(nodes),
        static_cast<unsigned long long>(elements), static_cast<unsigned long long>(particles),
        static_cast<unsigned long long>(bars), static_cast<unsigned long long>(faces),
        static_cast<unsigned long long>(fracture),
        switched ? Kernel_Tr(", with the same modules switched on", "，并开启相同的模块") : "");
}

std::string& Last_Error() {
    static std::string text;
    return text;
}

// Shows text in a message box and keeps it as the last failure; -1.
int Fail_With(const std::string& text) {
    Last_Error() = text;
    Kernel_MessageBox(text);
    return -1;
}

int Save_Failed(const std::string& path, const std::string& reason) {
    tovrix::NoteLostOutput(path);
    return Fail_With(tovrix::FormatC(
        Kernel_Tr("Error! The state file %s could not be written: %s.\n", "错误! 状态文件%s无法写入：%s。\n"),
        path.c_str(), reason.c_str()));
}

}  // namespace
}  // namespace kelmor

const char* State_File_Error() {
    return kelmor::Last_Error().c_str();
}

int save(const char* pathText) {
    kelmor::Last_Error().clear();
    const std::string path = pathText ? pathText : "";
    if (path.empty()) return kelmor::Save_Failed(path, "no file name");
    // A pipe, a device or a folder at the path is never renamed over.
    if (!tovrix::IsOutputPathUsable(path)) return kelmor::Save_Failed(path, tovrix::FileErrorText(errno));
    // Written beside the target (a link's own target) and renamed over it when complete.
    tovrix::ReplacingFile replacing;
    std::string reason;
    if (!replacing.Open(path, reason)) return kelmor::Save_Failed(path, reason);
    std::FILE* file = fdopen(replacing.Fd(), "wb");
    if (!file) return kelmor::Save_Failed(path, "the file cannot be opened");
    replacing.Release();
    {
        kelmor::StateWriter out(file);
        kelmor::Save_Blocks(out);
        if (!out.Failed() && kelmor::Call_Hook<kelmor::Hook::Save_Particle_Extras>(out) != 0)
            out.Fail("the particles cannot be written");
        if (!out.Failed() && kelmor::Call_Hook<kelmor::Hook::Save_Bar_Extras>(out) != 0)
            out.Fail("the bars cannot be written");
        kelmor::Save_Checksum(out);
        out.Flush();
        if (out.Failed()) reason = out.Reason();
    }
    if (std::fclose(file) != 0 && reason.empty()) reason = tovrix::FileErrorText(errno);
    if (reason.empty()) replacing.Commit(reason);
    if (!reason.empty()) {
        replacing.Discard();
        return kelmor::Save_Failed(path, reason);
    }
    return 0;
}

int restore(const char* pathText) {
    kelmor::Last_Error().clear();
    const std::string path = pathText ? pathText : "";
    uint64_t size = 0;
    tovrix::InputFileStatus status = tovrix::InputFileStatus::Ok;
    std::FILE* file = tovrix::OpenInputStream(path, tovrix::kBinaryFileBound, &size, &status);
    if (!file) {
        const int error = path.empty()                                    ? ENOENT
                          : status == tovrix::InputFileStatus::NotRegular ? tovrix::kNotRegularFile
                          : status == tovrix::InputFileStatus::TooLarge   ? EFBIG
                                                                          : errno;
        kelmor::Last_Error() =
            tovrix::FormatC(Kernel_Tr("The state file %s cannot be opened: %s.", "状态文件%s无法打开：%s。"),
                            path.c_str(), tovrix::FileErrorText(error));
        // The box says the file is missing only when it is; otherwise why it cannot be read.
        if (error == ENOENT)
            Kernel_MessageBox(
                tovrix::FormatC(Kernel_Tr("Error!!!!!  The file %s does not exist, please check!\n",
                                          "错误!!!!!  %s文件不存在，请检查！\n"),
                                path.c_str()));
        else
            Kernel_MessageBox(Kernel_Tr("Error!!!!!  ", "错误!!!!!  ") + kelmor::Last_Error() + "\n");
        return -1;
    }
    Message_Buffer +=
        tovrix::FormatC(Kernel_Tr("The save file %s is opened\n", "成功打开save文件  %s\n"), path.c_str());
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();

    switch (kelmor::Check_Contents(file, size)) {
        case kelmor::ContentCheck::Absent:
            // A build that writes the check wrote it (its version, or its sections), and it is gone:
            // the file was cut.
            if (kelmor::Written_With_Check(file, size) || kelmor::Find_Sections(file, size).marked) {
                std::fclose(file);
                return kelmor::Fail_With(tovrix::FormatC(
                    Kernel_Tr(
                        "Error! The state file %s is cut: it lacks the check that ends the files of "
                        "the build that wrote it. Nothing was restored.\n",
                        "错误! 状态文件%s被截断：缺少写入它的版本在文件末尾保存的校验。未恢复任何数据。\n"),
                    path.c_str()));
            }
            break;
        case kelmor::ContentCheck::Fits:
            size -= kelmor::Checksum_Section_Bytes;
            break;
        case kelmor::ContentCheck::Fails:
            std::fclose(file);
            return kelmor::Fail_With(tovrix::FormatC(
                Kernel_Tr(
                    "Error! The state file %s is damaged: its contents do not match the check saved with "
                    "them. Nothing was restored.\n",
                    "错误! 状态文件%s已损坏：其内容与保存时的校验不符。未恢复任何数据。\n"),
                path.c_str()));
        case kelmor::ContentCheck::Unreadable:
            std::fclose(file);
            return kelmor::Fail_With(tovrix::FormatC(
                Kernel_Tr("Error! The state file %s could not be read: %s. Nothing was restored.\n",
                          "错误! 状态文件%s无法读取：%s。未恢复任何数据。\n"),
                path.c_str(), tovrix::FileErrorText(errno ? errno : EIO)));
    }
    const kelmor::FileSections sections = kelmor::Find_Sections(file, size);
    kelmor::StateReader in(file, size);
    in.Begin(false);
    kelmor::Read_File(in, sections);
    if (in.Failed()) {
        std::fclose(file);
        kelmor::Fail_With(kelmor::Misfit_Text(path, in.Reason(), size, sections));
        return -1;
    }
    in.Begin(true);
    kelmor::Read_File(in, sections);
    std::fclose(file);
    if (in.Failed()) {
        kelmor::Fail_With(
            tovrix::FormatC(Kernel_Tr("Error! The state file %s changed while it was read: %s.\n",
                                      "错误! 状态文件%s在读取过程中被改动：%s。\n"),
                            path.c_str(), in.Reason().c_str()));
        return -1;
    }
    PoreSeepage_After_Restore();
    return 0;
}

KELMOR_MODULE(state_files) {
    modules.SetHook<kelmor::Hook::Output_Save>(&save);
    modules.SetHook<kelmor::Hook::Output_Restore>(&restore);
}
