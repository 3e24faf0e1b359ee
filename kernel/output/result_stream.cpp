/*
 * Writes the binary result stream, a header followed by frames of equal size, and the text mesh
 * file that goes with it. MsrFile_Open, MsrFile_AppendFrame and MsrFile_Close work on the shared
 * Msr_Result_File, while MsrFile_BuildFromSavedStates fills a separate stream from reloaded states
 * through the same header and frame writers. The header fixes the element count and frame size, so
 * it has to be written before any frame. A null file pointer means a closed stream, and the
 * writers then return without doing anything.
 */
#include "kernel/output/result_stream.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/output/output_files.h"
#include "kernel/output/saved_states.h"
#include "platform/numbers.h"
#include "platform/replace_file.h"

MsrResultFile Msr_Result_File;

namespace {

// The order is part of the format: Element_Record picks values by the same index, 0 to 2
// displacement, 3 to 8 stress, 9 to 14 strain, 15 damage and 16 state. A change here needs the
// same change there.
const char* const Msr_Variable_Names[Msr_Variable_Count] = {
    "fUx",  "fUy",  "fUz",  "fSx",   "fSy",   "fSz",   "fTxy",    "fTyz",  "fTzx",
    "fSnx", "fSny", "fSnz", "fTnxy", "fTnyz", "fTnzx", "fDamage", "fState"};

// Little-endian byte buffer.
struct Bytes {
    std::vector<unsigned char> data;
    // Shifting the value out low byte first makes the file independent of the machine's byte
    // order: 0x0102 with n = 2 is stored as 02 01.
    void Raw(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) data.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void I16(int16_t v) { Raw(static_cast<uint16_t>(v), 2); }
    void I32(int32_t v) { Raw(static_cast<uint32_t>(v), 4); }
    void I64(int64_t v) { Raw(static_cast<uint64_t>(v), 8); }
    void U8(uint8_t v) { data.push_back(v); }
    void F64(double v) {
        uint64_t u;
        // Copies the bit pattern, so the double goes into the file without rounding.
        std::memcpy(&u, &v, 8);
        Raw(u, 8);
    }
    void Text(const char* s, size_t n) { data.insert(data.end(), s, s + n); }
};

// A write failure (full disk, removed medium) closes the stream with one message.
constexpr long At_End = -1;

// Each block is flushed at once, so a full disk shows up at the write that met it. After a failure
// the file pointer is null and later writes to this stream are skipped.
bool Write_Or_Close(MsrResultFile* s, const Bytes& b, long offset) {
    const bool ok =
        (offset == At_End ? std::fseek(s->file, 0, SEEK_END) : std::fseek(s->file, offset, SEEK_SET)) == 0 &&
        std::fwrite(b.data.data(), 1, b.data.size(), s->file) == b.data.size() && std::fflush(s->file) == 0;
    if (ok) return true;
    // The message comes before fclose, which may itself change errno.
    Report_Lost_Output(s->path, "Error! The result stream \"%s\" cannot be written; it is closed: %s", errno);
    std::fclose(s->file);
    s->file = nullptr;
    return false;
}

// Types below 5 are flat and are stored as one extruded layer, so each vertex fills a slot in the
// lower and in the upper face: 3 vertices give 6 slots.
int32_t Slot_Count(const BlockElement* e) {
    return e->ElemType >= 5 ? e->TotalVertex : 2 * e->TotalVertex;
}

// Writes the slot count and then, for each variable, Msr_Slots doubles. Unused slots are filled
// with 0 so that all records have one length; Msr_Record_Bytes has to equal 4 + Msr_Variable_Count
// * Msr_Slots * 8, since the frame size in the header is computed from it.
void Element_Record(Bytes& b, const BlockElement* e) {
    const int32_t n = std::min<int32_t>(e->TotalVertex, Msr_Slots);
    const int32_t slots = std::min<int32_t>(Slot_Count(e), Msr_Slots);
    b.I32(slots);
    const double damage = Msr_Element_Damage(e);
    const double state = static_cast<double>(e->State);
    for (int v = 0; v < Msr_Variable_Count; ++v) {
        for (int j = 0; j < Msr_Slots; ++j) {
            double value = 0.0;
            if (j < slots) {
                // The index wraps for flat elements: with 3 vertices, slots 3, 4 and 5 take nodes
                // 0, 1 and 2 again, so both faces carry the same values.
                const BlockNode* node = e->Nodes[j % n];
                if (v < 3)
                    value = node->Displace()[v];
                else if (v < 9)
                    value = Node_Averages(node).Stress[v - 3];
                else if (v < 15)
                    value = Node_Averages(node).Strain[v - 9];
                else if (v == 15)
                    value = damage;
                else
                    value = state;
            }
            b.F64(value);
        }
    }
}

template <class F>
void For_Each_Element(F f) {
    // Next is read after f returns, so f must not delete or unlink the element it is given.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) f(e);
}

// The clear-all closes the stream and forgets it: the next model's stream is made anew.
void Close_Stream() {
    MsrFile_Close();
    Msr_Result_File = MsrResultFile{};
}

// Unlike Close_Stream, this gives no message when closing fails.
void Reset_Stream_To_Load() {
    if (Msr_Result_File.file) std::fclose(Msr_Result_File.file);
    Msr_Result_File = MsrResultFile{};
}

}  // namespace

KELMOR_MODULE(result_stream) {
    modules.AddLoadReset("result_stream", &Reset_Stream_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::ResultStream, &Close_Stream);
    modules.SetHook<kelmor::Hook::WriteMsrMeshFile>(&WriteMsrMeshFile);
    modules.SetHook<kelmor::Hook::MsrFile_Open>(&MsrFile_Open);
}

// Damage is the lost share of the product of the two strength ratios. With half the cohesion and
// 0.8 of the tension left it is 1 - 0.5 * 0.8 = 0.6. The clamp keeps it at 0 if the strengths rise
// above their initial values.
double Msr_Element_Damage(const BlockElement* e) {
    double d = 0.0;
    if (e->MatCold().Tension0 > 0.0 && e->MatCold().Cohesion0 > 0.0) {
        d = 1.0 - (e->Cohesion / e->MatCold().Cohesion0) * (e->Tension / e->MatCold().Tension0);
        d = std::clamp(d, 0.0, 1.0);
    }
    // With an initial strength of 0 there is no ratio to form, so the state decides: damage is 1
    // once State is above 0 and 0 otherwise.
    if ((e->MatCold().Tension0 == 0.0 || e->MatCold().Cohesion0 == 0.0) && e->State > 0) d = 1.0;
    return d;
}

extern "C" {

// The element count is taken here and holds for the life of the stream. Frame k, counted from 0,
// then starts at headerLength + k * frameSize, which lets a reader go straight to it.
void MsrFile_WriteHeader(MsrResultFile* s) {
    if (!s || !s->file) return;
    s->elementCount = Total_Block_Num;
    // The 24 bytes are the frame's own head: stage 4, step 8, time 8 and a closing zero of 4.
    s->frameSize = int64_t(Msr_Record_Bytes) * s->elementCount + 24;
    s->frameCount = 0;
    Bytes b;
    // Two places filled in later: the header length at byte 0 and the frame count at byte 8.
    // MsrFile_WriteFrame relies on the second offset, so nothing may be put before or between
    // them.
    b.I64(0);
    b.I64(0);
    b.Text("ZoziRslt    1.03", 16);
    b.I32(8);
    b.I64(s->elementCount);
    b.I32(Msr_Slots);
    b.I32(Msr_Variable_Count);
    b.I32(Msr_Variable_Count * Msr_Slots * 8);
    b.I64(s->frameSize);
    b.I32(0);
    b.I64(0);
    for (const char* name : Msr_Variable_Names) {
        // Each name is a zero byte, a 16-bit length and the characters without a terminator, so
        // "fUx" takes 6 bytes.
        b.U8(0);
        b.I16(static_cast<int16_t>(std::strlen(name)));
        b.Text(name, std::strlen(name));
    }
    s->headerLength = static_cast<int64_t>(b.data.size());
    // The length is known only after the names are in the buffer, so it is written over the first
    // 8 bytes, low byte first as in Raw.
    for (int i = 0; i < 8; ++i) b.data[i] = static_cast<unsigned char>(uint64_t(s->headerLength) >> (8 * i));
    Write_Or_Close(s, b, 0);
}

void MsrFile_WriteFrame(int32_t stage, int64_t step, double time, MsrResultFile* s) {
    if (!s || !s->file) return;
    // Frames keep the size the header announces: a frame of another element count (elements
    // split or removed from the lists during the run) would make every later frame unreadable.
    int64_t count = 0;
    // The list itself is counted, because the records below come from the same walk.
    For_Each_Element([&](BlockElement*) { ++count; });
    if (count != s->elementCount) {
        Message_Buffer += tovrix::FormatC(
            "Error! The model has %lld elements while the result stream holds %lld per frame; frame of step "
            "%lld "
            "is not written.\r\n",
            static_cast<long long>(count), static_cast<long long>(s->elementCount),
            static_cast<long long>(step));
        Flush_Message_To_Host();
        return;
    }
    Bytes b;
    b.data.reserve(static_cast<size_t>(s->frameSize));
    b.I32(stage);
    b.I64(step);
    b.F64(time);
    b.I32(0);
    For_Each_Element([&](BlockElement* e) { Element_Record(b, e); });
    // The frame goes out before the count in the header is raised. If this write fails, the header
    // still gives the number of whole frames.
    if (!Write_Or_Close(s, b, At_End)) return;
    s->frameCount += 1;
    Bytes c;
    c.I64(s->frameCount);
    if (!Write_Or_Close(s, c, 8)) return;
    std::fseek(s->file, 0, SEEK_END);
}

// Frames of the running solve carry stage 0; those built from saved states carry stage 1.
void MsrFile_AppendFrame() {
    MsrFile_WriteFrame(0, Iter_Now, Time_Now, &Msr_Result_File);
}

void MsrFile_Close() {
    std::FILE* f = Msr_Result_File.file;
    // The pointer is cleared before closing, so a second call does nothing. The path stays for the
    // message, since fclose can still report a failed write.
    Msr_Result_File.file = nullptr;
    if (f && std::fclose(f) != 0)
        Report_Lost_Output(Msr_Result_File.path,
                           "Error! The result stream \"%s\" cannot be written; it is closed: %s", errno);
}

void MsrFile_Open() {
    MsrFile_Close();
    // Starts from an empty record, so no count or size of the previous stream is carried over.
    Msr_Result_File = MsrResultFile{};
    Msr_Result_File.path = Result_File_Path("StonevaResult.msr");
    Msr_Result_File.file = Open_Output_File(Msr_Result_File.path, "w+b");
    MsrFile_WriteHeader(&Msr_Result_File);
}

// Loading a state overwrites the model in memory, so the present model is set aside first and put
// back at the end. The result is 0 only when all the requested frames were written, the model was
// restored and the new file took its name; otherwise it is -1.
int MsrFile_BuildFromSavedStates(int32_t initial, int32_t interval, int32_t number) {
    // An interval of 0 would write one state again and again, no state a stream of its header
    // only, in place of the stream an earlier call wrote.
    if (interval < 1 || number < 1) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error! The interval and the number of the saved states should both be at least 1; now "
                      "they are %d and %d. No file is written.",
                      "错误! 保存状态的间隔与个数均应至少为1；现在分别为%d和%d。未写出任何文件。"),
            interval, number));
        return -1;
    }
    // Beside the run's stream, in the Result folder this run holds; the earlier file is replaced
    // only by a complete one (a link under the name is replaced, never written through).
    MsrResultFile stream;
    stream.path = Result_File_Path("ZoziToQarn.msr");
    tovrix::ReplacingFile replacing;
    std::string reason;
    if (!replacing.Open(stream.path, reason, tovrix::ReplacingFile::Links::Replace)) {
        Report_Lost_Output(stream.path, "Error! The file \"%s\" cannot be opened: %s", errno);
        return -1;
    }
    stream.file = ::fdopen(replacing.Fd(), "wb");
    if (!stream.file) return -1;
    // Released only once fdopen has succeeded: from here the FILE owns the descriptor and closes
    // it, and two owners would close it twice.
    replacing.Release();
    MsrFile_WriteHeader(&stream);
    // Writing the header may already have failed and closed the stream.
    bool complete = stream.file != nullptr;
    {
        KeptModel kept;
        complete = complete && kept.Kept();
        for (int32_t k = 0; complete && k < number; ++k) {
            if (!Load_State(initial, interval, k)) {
                complete = false;
                break;
            }
            // The frame reads stresses and strains from the nodal averages, which have to be
            // renewed for the state just loaded.
            Renew_Nodal_Strain_Stress();
            const int64_t written = stream.frameCount;
            MsrFile_WriteFrame(1, Iter_Now, Time_Now, &stream);
            // MsrFile_WriteFrame returns nothing, so success is read from the count: a frame
            // refused for its element count leaves the file open but the count unchanged.
            complete = stream.file != nullptr && stream.frameCount == written + 1;
        }
        // Runs after a failed load too, since the model may already have been altered by then.
        if (!kept.PutBack()) complete = false;
    }
    // Closing comes before Commit, so that buffered bytes are in the file and a late write error
    // can still stop the replacement.
    if (stream.file && std::fclose(stream.file) != 0) {
        Report_Lost_Output(stream.path, "Error! The result stream \"%s\" cannot be written; it is closed: %s",
                           errno);
        complete = false;
    }
    if (complete && !replacing.Commit(reason)) {
        Report_Lost_Output(stream.path, "Error! The result stream \"%s\" cannot be written; it is closed: %s",
                           errno);
        complete = false;
    }
    if (!complete) return -1;
    // The file lies in the run's Result folder, not in the current one: the text names its path.
    Kernel_InfoBox(tovrix::FormatC(
        Kernel_Tr("The post-processing file \"%s\" has been created!!", "后处理文件\"%s\"创建完毕!!"),
        stream.path.c_str()));
    return 0;
}

// The first element decides for the whole model: type 5 and above goes to the grid hook, a flat
// one is extruded by one layer. The layer height is the square root of that element's Volume, so
// 4.0 gives 2.0. An empty list writes no file.
void WriteMsrMeshFile() {
    const BlockElement* first = Elem_List.first;
    if (!first) return;
    const std::string path = Result_File_Path("StonevaMesh.dat");
    if (first->ElemType >= 5) {
        kelmor::Call_Hook<kelmor::Hook::Grid_To_AnsysZOZI>(path.c_str());
        return;
    }
    WriteExtrudedMeshFile(path.c_str(), std::sqrt(first->Volume), 1);
}

// Turns a flat mesh into a solid one by stacking layers + 1 copies of the nodes at spacing h. Ids
// are shifted by whole layers, so node Ids have to lie in 1 to N to stay distinct: with N = 100,
// node 7 becomes 107 in the next copy.
int WriteExtrudedMeshFile(const char* path, double h, int32_t layers) {
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    const int32_t N = Total_Node_Num;
    Out(f, "%d\t%d\n", (layers + 1) * N, layers * Total_Block_Num);
    for (int32_t i = 0; i <= layers; ++i)
        for (const BlockNode* n = Node_List.first; n; n = n->Next)
            Out(f, "%d\t%15.10e\t%15.10e\t%15.10e\n", i * N + n->Id, n->Coord()[0], n->Coord()[1],
                n->Coord()[2] + i * h);
    for (int32_t i = 0; i < layers; ++i) {
        const int32_t a = i * N, b = (i + 1) * N;
        for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
            const int32_t* id = e->NodeIds;
            const int32_t eid = i * Total_Block_Num + e->Id;
            // Every row has eight node columns, so a triangle's prism repeats its last upper node
            // three times.
            if (e->ElemType == 3)
                Out(f, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", eid, id[0] + a, id[1] + a, id[2] + a,
                    id[0] + b, id[1] + b, id[2] + b, id[2] + b, id[2] + b, e->Group);
            else if (e->ElemType == 4)
                Out(f, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", eid, id[0] + a, id[1] + a, id[2] + a,
                    id[3] + a, id[0] + b, id[1] + b, id[2] + b, id[3] + b, e->Group);
        }
    }
    return out.Close();
}

}  // extern "C"
