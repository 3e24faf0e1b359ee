// Patran neutral and nodal result files, GiD meshes and GiD post results of the runtime model.
// The Patran files, the GiD post mesh and the GiD post results give every written element its own
// copies of its nodes, numbered from 1 in element order; the GiD mesh writes the shared nodes.
// Result values come from the result stream open on the model (its frames located as the
// dynamic result reader locates them). Each writer returns 0, or 1 when the file cannot be
// written completely or the open stream does not hold what it needs.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "runtime/model/elements.h"
#include "runtime/model/model.h"

namespace DemV {

namespace {

// Owns one output stream. Print only records a failure, so writers can print without checking each
// call and learn the outcome from Close. Leaving a writer early lets the destructor close the
// stream without any report, which is why every successful path ends in Close.
class OutFile {
public:
    explicit OutFile(const char* path) : m_f(path ? tovrix::OpenOutputStream(path, "w") : nullptr) {}
    ~OutFile() {
        if (m_f) std::fclose(m_f);
    }
    // A copy would hold the same stream, and the second destructor would close it again.
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    bool Open() const { return m_f != nullptr; }
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        // The flag is sticky: one failed print makes Close return 1 even if later prints succeed.
        if (m_f && std::vfprintf(m_f, format, args) < 0) m_failed = true;
        va_end(args);
    }
    // 0 when everything reached the file.
    int Close() {
        if (!m_f) return 1;
        // Must be read before fclose, because the stream may not be touched afterwards.
        const bool ok = !m_failed && std::ferror(m_f) == 0;
        // Closing flushes what is still buffered, so a full disk may show up only here; its result
        // counts as much as the prints.
        const bool closed = std::fclose(m_f) == 0;
        // Keeps the destructor from closing twice; a second Close returns 1.
        m_f = nullptr;
        return ok && closed ? 0 : 1;
    }

private:
    std::FILE* m_f;
    bool m_failed = false;
};

// Accepts null, so loops over m_aElems can pass each slot unchecked; elements of dimension 0 are
// left out as well.
bool Written(const CVirtualElem* e) {
    return e && e->GetDim() != 0;
}

bool Live(const CVirtualElem* e) {
    // The cast of a null pointer gives null, so it may come before the null check in Written. An
    // element not derived from CElem has no m_bLive to read and counts as not live.
    const CElem* solid = dynamic_cast<const CElem*>(e);
    return Written(e) && solid && solid->m_bLive;
}

void PatranHeader(OutFile& f, int it, long long id, int iv, int kc, long long n1, long long n2, int n3,
                  int n4, int n5) {
    // Fixed columns: the packet type takes 2, the eight other fields 8 each, 66 in all. The widths
    // are minimums, so a number of more than 8 digits shifts the columns after it.
    f.Print("%2d%8lld%8d%8d%8lld%8lld%8d%8d%8d\n", it, id, iv, kc, n1, n2, n3, n4, n5);
}

// Packets 25, 26, 01 and 02 of the live written elements; the node copies of each element in
// order, their count returned through copies.
void WritePatranMesh(ZOzi& m, OutFile& f, long long& copies) {
    PatranHeader(f, 25, 0, 0, 1, 0, 0, 0, 0, 0);
    f.Print("P3/PATRAN Neutral File from in-house data and results\n");
    copies = 0;
    // Counted in a pass of its own because packet 26 states the node total ahead of the nodes.
    for (CVirtualElem* e : m.m_aElems)
        if (Live(e)) copies += e->GetVertexCount();
    PatranHeader(f, 26, 0, 0, 1, copies, static_cast<long long>(m.m_aElems.size()), 0, 0, -1);
    f.Print("%-12s%8s%12s\n", "14--04", "14:28:51", "3.0");
    long long copy = 0;
    for (CVirtualElem* e : m.m_aElems) {
        if (!Live(e)) continue;
        for (unsigned i = 0; i < e->GetVertexCount(); ++i) {
            const unsigned node = e->GetNode(static_cast<int>(i));
            // A node index outside the table is written as the origin. The copy still gets its
            // number, so the numbering of later elements stays in step.
            const real3<double> p = node < m.m_aNodes.size() ? m.m_aNodes[node] : real3<double>{0, 0, 0};
            PatranHeader(f, 1, ++copy, 0, 2, 0, 0, 0, 0, 0);
            f.Print("%16.8E%16.8E%16.8E\n", p.x, p.y, p.z);
            f.Print("%d%c%8d%8d%8d  %d%d%d%d%d%d\n", 1, 'G', 6, 0, 0, 0, 0, 0, 0, 0, 0);
        }
    }
    // The second pass numbers the copies again from 1 and must visit the same elements and
    // vertices in the same order as the first. With two tetrahedra, the first refers to copies 1
    // to 4 and the second to 5 to 8.
    copy = 0;
    for (std::size_t i = 0; i < m.m_aElems.size(); ++i) {
        CVirtualElem* e = m.m_aElems[i];
        if (!Live(e)) continue;
        const unsigned n = e->GetVertexCount();
        // The element number is the position in m_aElems plus 1, so skipped elements leave gaps.
        // The card count is one property line plus the node lines at ten numbers each: 8 vertices
        // give (8 + 9) / 10 + 1 = 2.
        PatranHeader(f, 2, static_cast<long long>(i) + 1, e->GetPatranType(),
                     static_cast<int>((n + 9) / 10) + 1, 0, 0, 0, 0, 0);
        f.Print("%8d%8d%8d%8d", static_cast<int>(n), 0, 0, 0);
        f.Print("%16.8E%16.8E%16.8E\n", 0.0, 0.0, 0.0);
        for (unsigned k = 0; k < n; ++k) f.Print("%8lld", ++copy);
        f.Print("\n");
    }
}

// Values of one element record of the open stream: per variable, one value per vertex.
class StreamValues {
public:
    // Finds the stream size and checks the layout once; a missing stream or a failed seek leaves
    // Ok false. Read relies on these checks for its table indexes 0 to 14 and does not repeat
    // them.
    explicit StreamValues(ZOzi& m) : m_m(m) {
        std::FILE* f = m.m_pMsrFile;
        if (!f || std::fseek(f, 0, SEEK_END) != 0) return;
        const long end = std::ftell(f);
        if (end < 0) return;
        m_size = static_cast<std::uint64_t>(end);
        m_ok = m.m_nMsrValueSize == 4 || m.m_nMsrValueSize == 8;
        // With at least as many stored elements as model elements, every index into m_aElems has a
        // record inside the frame.
        m_ok = m_ok && m.m_aMsrVarTypes.size() >= 15 && m.m_aMsrVarCounts.size() >= 15 &&
               m.m_aMsrVarOffsets.size() >= 15 && m.m_nMsrElems >= m.m_aElems.size();
    }
    bool Ok() const { return m_ok; }
    // Reads variables first..last of element e in frame step; false when the file is short.
    bool Read(std::uint64_t step, std::size_t e, int first, int last, unsigned vertices) {
        // A frame size of 0 means it is derived: a 24-byte frame head, then per element its bytes
        // plus 4. With 100 elements of 396 bytes a frame takes 100 * 400 + 24 = 40024 bytes.
        const std::uint64_t frame = m_m.m_nMsrFrameSize
                                        ? m_m.m_nMsrFrameSize
                                        : m_m.m_nMsrElems * (std::uint64_t(m_m.m_nMsrElemBytes) + 4) + 24;
        // Skips the file header, earlier frames, the frame head, earlier records and 4 bytes
        // leading this record. With a header of 1000 bytes and the frame above, step 2 and element
        // 3 give 1000 + 80048 + 24 + 1200 + 4 = 82276.
        const std::uint64_t record =
            m_m.m_nMsrHeaderLen + step * frame + 24 + e * (std::uint64_t(m_m.m_nMsrElemBytes) + 4) + 4;
        for (int v = first; v <= last; ++v) {
            const char type = m_m.m_aMsrVarTypes[static_cast<std::size_t>(v)];
            // A count of 1 holds for every vertex; 0 stands for the stream's values per element.
            const std::uint32_t stored = m_m.m_aMsrVarCounts[static_cast<std::size_t>(v)];
            const std::uint32_t count = stored ? stored : m_m.m_nMsrValuesPerElem;
            // A type other than 'c' or 'f' gets unit 0: its values stay zero and the read does not
            // fail.
            const std::uint32_t unit = type == 'c' ? 1 : type == 'f' ? m_m.m_nMsrValueSize : 0;
            double* out = m_values[v];
            // Clears the previous element's values, so vertices without a stored value read as 0.
            std::fill(out, out + 8, 0.0);
            if (unit == 0) continue;
            const std::uint64_t at = record + m_m.m_aMsrVarOffsets[static_cast<std::size_t>(v)];
            // At most 8 values are taken, which at 8 bytes each just fills raw.
            const std::uint64_t bytes = std::uint64_t(std::min<std::uint32_t>(count, 8)) * unit;
            unsigned char raw[8 * 8] = {};
            // Testing the offset first keeps the subtraction from wrapping below zero, and
            // comparing with the remainder avoids overflow in a sum.
            if (at > m_size || bytes > m_size - at) return false;
            if (std::fseek(m_m.m_pMsrFile, static_cast<long>(at), SEEK_SET) != 0 ||
                std::fread(raw, 1, bytes, m_m.m_pMsrFile) != bytes)
                return false;
            for (unsigned k = 0; k < vertices && k < 8; ++k) {
                // With 4 stored values and 8 vertices, vertices 4 to 7 keep their 0.
                if (count != 1 && k >= std::min<std::uint32_t>(count, 8)) break;
                const unsigned char* p = raw + (count == 1 ? 0 : k) * unit;
                if (unit == 1) {
                    // One-byte values are signed: the byte 255 becomes -1.
                    out[k] = static_cast<signed char>(p[0]);
                } else if (unit == 4) {
                    float x;
                    // Copied bytewise because raw has no alignment guarantee for wider types.
                    std::memcpy(&x, p, 4);
                    out[k] = x;
                } else {
                    std::memcpy(&out[k], p, 8);
                }
            }
        }
        return true;
    }
    // Holds the values of the last Read only, and only for the variables that call asked for;
    // others may date from an earlier element. The vertex must be below 8.
    double Value(int var, unsigned vertex) const { return m_values[var][vertex]; }

private:
    ZOzi& m_m;
    std::uint64_t m_size = 0;
    bool m_ok = false;
    double m_values[15][8] = {};
};

// Opening line of a mesh block for an element type; any type outside 0 to 4 is declared as a
// two-node line.
const char* GidMeshLine(signed char type) {
    switch (type) {
        case 0:
            return "MESH \"board\" dimension 3 ElemType Hexahedra Nnode 8\n";
        case 1:
            return "MESH \"board\" dimension 3 ElemType Tetrahedra Nnode 4\n";
        case 2:
            return "MESH \"board\" dimension 3 ElemType Prism Nnode 6\n";
        case 3:
            return "MESH \"board\" dimension 3 ElemType Triangle Nnode 3\n";
        case 4:
            return "MESH \"board\" dimension 3 ElemType Quadrilateral Nnode 4\n";
        default:
            return "MESH \"board\" dimension 3 ElemType Linear Nnode 2\n";
    }
}

// The GiD mesh on node copies (shared false: the post mesh) or on the model's nodes.
int WriteGid(ZOzi& m, const char* path, bool shared) {
    OutFile f(path);
    if (!f.Open()) return 1;
    // The first header needs a type before any element is printed, so the first written element
    // supplies it. A model with none gets the hexahedra header and an empty element list.
    signed char type = 0;
    for (CVirtualElem* e : m.m_aElems)
        if (Written(e)) {
            type = e->GetType();
            break;
        }
    f.Print("#mesh of a table\n");
    f.Print("%s", GidMeshLine(type));
    f.Print("# color 127 127 0\n");
    f.Print("Coordinates\n");
    f.Print("# node number coordinate_x coordinate_y coordinate_z\n");
    if (shared) {
        for (std::size_t i = 0; i < m.m_aNodes.size(); ++i)
            f.Print("%zu %.14g %.14g %.14g\n", i + 1, m.m_aNodes[i].x, m.m_aNodes[i].y, m.m_aNodes[i].z);
    } else {
        long long copy = 0;
        for (CVirtualElem* e : m.m_aElems) {
            if (!Written(e)) continue;
            for (unsigned i = 0; i < e->GetVertexCount(); ++i) {
                const unsigned node = e->GetNode(static_cast<int>(i));
                const real3<double> p = node < m.m_aNodes.size() ? m.m_aNodes[node] : real3<double>{0, 0, 0};
                f.Print("%lld %.14g %.14g %.14g\n", ++copy, p.x, p.y, p.z);
            }
        }
    }
    f.Print("end coordinates\n");
    f.Print("Elements\n");
    f.Print("# element node_1 node_2 node_3 material_number\n");
    // Counts the copies afresh, in the same order as the coordinate list above, so each number
    // meets its own coordinates.
    long long copy = 0;
    for (std::size_t i = 0; i < m.m_aElems.size(); ++i) {
        CVirtualElem* e = m.m_aElems[i];
        if (!Written(e)) continue;
        // A block holds one element type, so each change closes it and opens another. Elements are
        // not sorted: types 0, 0, 1, 0 give three blocks. The later coordinate lists are empty
        // because the first block already defined all nodes.
        if (e->GetType() != type) {
            type = e->GetType();
            f.Print("end elements\n");
            f.Print("%s", GidMeshLine(type));
            f.Print("Coordinates\nend coordinates\nElements\n");
        }
        f.Print("%zu", i + 1);
        for (unsigned k = 0; k < e->GetVertexCount(); ++k) {
            // Model node indexes count from 0, file numbers from 1.
            if (shared)
                f.Print(" %u", e->GetNode(static_cast<int>(k)) + 1);
            else
                f.Print(" %lld", ++copy);
        }
        f.Print("\n");
    }
    f.Print("end elements\n");
    return f.Close();
}

}  // namespace

int ZOzi::ExportPatranMesh(const char* path) {
    OutFile f(path);
    if (!f.Open()) return 1;
    long long copies = 0;
    WritePatranMesh(*this, f, copies);
    // Packet 99 ends the neutral file and has to come last.
    PatranHeader(f, 99, 0, 0, 1, 0, 0, 0, 0, 0);
    return f.Close();
}

// The three arrays are indexed by node copy, not by model node, and each one given must hold an
// entry for every vertex of every live element, in element order. Null forces or fixed drops that
// packet; null values fixes the nodes at 0.
int ZOzi::ExportPatranMesh(const char* path, real3<double>* forces, bool3* fixed, real3<double>* values) {
    OutFile f(path);
    if (!f.Open()) return 1;
    long long copies = 0;
    WritePatranMesh(*this, f, copies);
    // NaN counts as non-zero, so a bad force shows in the file instead of vanishing.
    auto nonZero = [](double v) { return v != 0.0 || std::isnan(v); };
    if (forces)
        for (long long c = 0; c < copies; ++c) {
            const double v[3] = {forces[c].x, forces[c].y, forces[c].z};
            if (!nonZero(v[0]) && !nonZero(v[1]) && !nonZero(v[2])) continue;
            PatranHeader(f, 7, c + 1, 1, 2, 0, 0, 0, 0, 0);
            // Six component flags, then values for the flagged components only: a force (0, 5, 0)
            // gives the flags 010000 and the single value 5.
            f.Print("%8d%1d%1d%1d%1d%1d%1d\n", 0, nonZero(v[0]), nonZero(v[1]), nonZero(v[2]), 0, 0, 0);
            for (double x : v)
                if (nonZero(x)) f.Print("%16.8E", x);
            f.Print("\n");
        }
    if (fixed)
        for (long long c = 0; c < copies; ++c) {
            const bool3& b = fixed[c];
            if (!b.x && !b.y && !b.z) continue;
            PatranHeader(f, 8, c + 1, 1, 3, 0, 0, 0, 0, 0);
            // The last three flags are always set, which is why three zeros are appended to the
            // list below. With x and z fixed at 0.1 and 0.3 the flags are 101111 and the values
            // 0.1, 0.3, 0, 0, 0.
            f.Print("%8d%1d%1d%1d%1d%1d%1d\n", 0, b.x ? 1 : 0, b.y ? 1 : 0, b.z ? 1 : 0, 1, 1, 1);
            std::vector<double> list;
            const double v[3] = {values ? values[c].x : 0.0, values ? values[c].y : 0.0,
                                 values ? values[c].z : 0.0};
            const bool on[3] = {b.x != 0, b.y != 0, b.z != 0};
            for (int a = 0; a < 3; ++a)
                if (on[a]) list.push_back(v[a]);
            list.insert(list.end(), 3, 0.0);
            for (std::size_t k = 0; k < list.size(); ++k) {
                // Five values fit on a line; only a node fixed in all three directions has a
                // sixth, which goes to a second line.
                if (k == 5) f.Print("\n");
                f.Print("%16.8E", list[k]);
            }
            f.Print("\n");
        }
    PatranHeader(f, 99, 0, 0, 1, 0, 0, 0, 0, 0);
    return f.Close();
}

int ZOzi::ExportPatranResults(const char* dispPath, const char* stressPath, long long step) {
    StreamValues values(*this);
    // Steps count from 0. This check precedes opening the files, so a refused step does not
    // overwrite earlier results.
    if (!values.Ok() || step < 0 || static_cast<std::uint64_t>(step) >= m_nMsrFrames) return 1;
    OutFile disp(dispPath), stress(stressPath);
    if (!disp.Open() || !stress.Open()) return 1;
    disp.Print("special\n");
    disp.Print("%9d%9d%15.6E%9d%9d\n", m_nElemNodes, 0, 0.0, 0, 3);
    disp.Print("disp\ndispxyz\n");
    stress.Print("special\n");
    stress.Print("%9d%9d%15.6E%9d%9d\n", m_nElemNodes, 0, 0.0, 0, 12);
    stress.Print("stress and strain\nstress_strain\n");
    long long copy = 0;
    for (std::size_t e = 0; e < m_aElems.size(); ++e) {
        CVirtualElem* elem = m_aElems[e];
        if (!Written(elem)) continue;
        // StreamValues keeps 8 values per variable, so further vertices are not written.
        const unsigned n = std::min(elem->GetVertexCount(), 8u);
        // A short stream ends the export with both files partly written; the return value 1 is the
        // only sign of it.
        if (!values.Read(static_cast<std::uint64_t>(step), e, 0, 14, n)) return 1;
        for (unsigned k = 0; k < n; ++k) {
            ++copy;
            disp.Print("%8lld%13.5E%13.5E%13.5E\n", copy, values.Value(0, k), values.Value(1, k),
                       values.Value(2, k));
            stress.Print("%8lld", copy);
            // The twelve columns are the stress variables 9 to 14 followed by the strain variables
            // 3 to 8, broken into lines of 5, 5 and 2 values. That is why the second line begins
            // with variable 14 and goes on with 3.
            for (int v : {9, 10, 11, 12, 13}) stress.Print("%13.5E", values.Value(v, k));
            stress.Print("\n");
            for (int v : {14, 3, 4, 5, 6}) stress.Print("%13.5E", values.Value(v, k));
            stress.Print("\n");
            for (int v : {7, 8}) stress.Print("%13.5E", values.Value(v, k));
            stress.Print("\n");
        }
    }
    const int a = disp.Close();
    // Both files are closed before the results are combined, so a failure in the first does not
    // hide or skip the second.
    const int b = stress.Close();
    return a || b ? 1 : 0;
}

int ZOzi::ExportGidPostMesh(const char* path) {
    return WriteGid(*this, path, false);
}

int ZOzi::ExportGidMesh(const char* path) {
    return WriteGid(*this, path, true);
}

// Writes one result block per frame for each quantity switched on. With all three off, the file
// holds just its header line and the call still returns 0.
int ZOzi::OutputGidPost(const char* path, ZOziAux&, bool disp, bool strain, bool stress) {
    StreamValues values(*this);
    if (!values.Ok()) return 1;
    OutFile f(path);
    if (!f.Open()) return 1;
    f.Print("GiD Post Results File 1.0\n");
    struct Block {
        bool on;
        const char* name;
        const char* kind;
        int first;
        int last;
    };
    // Variable ranges in the stream record: 3 displacement, 6 strain and 6 stress components. They
    // must stay within 0 to 14, the range StreamValues checks and stores.
    const Block blocks[] = {{disp, "Disp", "Vector", 0, 2},
                            {strain, "Strain", "Matrix", 3, 8},
                            {stress, "Stress", "Matrix", 9, 14}};
    for (std::uint64_t s = 0; s < m_nMsrFrames; ++s) {
        for (const Block& b : blocks) {
            if (!b.on) continue;
            f.Print("\nResult \"%s\" \"QARN\" %lld %s OnNodes \"location1\"\nValues\n", b.name,
                    static_cast<long long>(s), b.kind);
            // Restarts with every block, so a vertex keeps the same number across quantities and
            // frames.
            std::size_t node = 0;
            for (std::size_t e = 0; e < m_aElems.size(); ++e) {
                CVirtualElem* elem = m_aElems[e];
                const unsigned n = std::min(elem->GetVertexCount(), 8u);
                // Reads just this block's variables, so the loop below must not go outside first
                // to last.
                if (!values.Read(s, e, b.first, b.last, n)) return 1;
                for (unsigned k = 0; k < n; ++k) {
                    f.Print(" %zu", ++node);
                    for (int v = b.first; v <= b.last; ++v) f.Print(" %.13f", values.Value(v, k));
                    f.Print("\n");
                }
                f.Print("\n");
            }
            f.Print("End Values\n");
        }
    }
    return f.Close();
}

}  // namespace DemV
