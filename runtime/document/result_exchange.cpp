// The result exchange converter: node values per step in the text "Qarn Result Exchange 1.0",
// written as a binary result stream over the document's model, element by element as each step
// is read. Only one step's node values are held.
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_file.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "runtime/document/binary_io.h"
#include "runtime/document/korvan_doc.h"

namespace {

constexpr int kFormatError = 402;
constexpr std::size_t kNameLimit = 254;

// Characters of the exchange text with the line structure the format relies on.
class CExchangeText {
public:
    explicit CExchangeText(std::FILE* f) : m_pFile(f) {}

    // The next line, without its line end; false at the end of the text.
    bool Line(std::string& line) {
        line.clear();
        int c;
        bool any = false;
        while ((c = std::fgetc(m_pFile)) != EOF) {
            any = true;
            if (c == '\n') break;
            line += static_cast<char>(c);
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return any;
    }
    // The rest of the current line holds only blanks.
    bool RestOfLineEmpty() {
        std::string rest;
        Line(rest);
        return rest.find_first_not_of(" \t\r\f\v") == std::string::npos;
    }
    // The next line is exactly text.
    bool FixedLine(const char* text) {
        std::string line;
        return Line(line) && line == text;
    }
    // Skips blank lines; the first other line must be exactly text.
    bool FixedLineAfterBlanks(const char* text) {
        std::string line;
        while (Line(line))
            if (line.find_first_not_of(" \t\r\f\v") != std::string::npos) return line == text;
        return false;
    }
    // The next word, across line ends.
    bool Word(std::string& word) {
        word.clear();
        int c;
        while ((c = std::fgetc(m_pFile)) != EOF && std::isspace(c)) {
        }
        while (c != EOF && !std::isspace(c)) {
            word += static_cast<char>(c);
            if (word.size() > 4096) return false;
            c = std::fgetc(m_pFile);
        }
        if (c != EOF) std::ungetc(c, m_pFile);
        return !word.empty();
    }
    bool Real(double& v) {
        std::string w;
        return Word(w) && tovrix::ParseDouble(w, v);
    }
    bool Integer(long long& v) {
        std::string w;
        return Word(w) && tovrix::ParseInt(w, v);
    }
    // A positive count followed by blanks up to its line end, then the fixed line.
    bool Count(long long& n, const char* nextLine) {
        return Integer(n) && n > 0 && RestOfLineEmpty() && (!nextLine || FixedLineAfterBlanks(nextLine));
    }

private:
    std::FILE* m_pFile;
};

struct CloseFile {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

}  // namespace

int CKorvanDoc::Gre2Msr(const char* textPath, const char* streamPath) {
    const DemV::ZOzi& m = m_dem;
    FilePtr text(tovrix::OpenInputStream(textPath ? textPath : "", tovrix::kMeshFileBound));
    if (!text) return kFormatError;
    CExchangeText in(text.get());
    long long vars = 0, nodes = 0, steps = 0;
    // The first two lines are fixed; blank lines may come only after the three counts.
    if (!in.FixedLine("Qarn Result Exchange 1.0") || !in.FixedLine("Var Number") ||
        !in.Count(vars, "Node Number") || !in.Count(nodes, "Step Number") ||
        static_cast<unsigned long long>(nodes) != m.m_aNodes.size() || !in.Integer(steps) || steps <= 0)
        return kFormatError;

    FilePtr out(tovrix::OpenOutputStream(streamPath ? streamPath : "", "wb"));
    if (!out) return kFormatError;
    std::uint32_t maxNodes = 0;
    for (const DemV::CVirtualElem* e : m.m_aElems)
        if (e && e->GetNodeCount() > maxNodes) maxNodes = e->GetNodeCount();
    const std::uint64_t elems = m.m_aElems.size();
    const std::uint64_t elemBytes = std::uint64_t(maxNodes) * static_cast<std::uint64_t>(vars) * 8;
    if (vars > 0xFFFFFFFFll || elemBytes > 0xFFFFFFFFull) return kFormatError;  // 32-bit header fields
    UniRst::bin::Writer w;
    w.U64(0);
    w.U64(static_cast<std::uint64_t>(steps));
    w.Bytes("ZoziRslt    1.03", 16);
    w.U32(8);
    w.U64(elems);
    w.U32(maxNodes);
    w.U32(static_cast<std::uint32_t>(vars));
    w.U32(static_cast<std::uint32_t>(elemBytes));
    w.U64(elems * (elemBytes + 4) + 24);
    w.U32(0);
    w.U64(0);
    if (!w.Flush(out.get())) return kFormatError;

    std::string word;
    if (!in.Word(word) || word != "NodeID") return kFormatError;
    for (long long v = 0; v < vars; ++v) {
        if (!in.Word(word) || word.size() > kNameLimit) return kFormatError;
        w.U8(0);
        w.I16(static_cast<std::int16_t>(word.size() + 1));
        w.U8('f');
        w.Bytes(word.data(), word.size());
    }
    if (!w.Flush(out.get())) return kFormatError;
    const long header = std::ftell(out.get());
    w.U64(static_cast<std::uint64_t>(header));
    if (header < 0 || std::fseek(out.get(), 0, SEEK_SET) != 0 || !w.Flush(out.get()) ||
        std::fseek(out.get(), 0, SEEK_END) != 0)
        return kFormatError;

    std::vector<std::vector<double>> values(static_cast<std::size_t>(vars),
                                            std::vector<double>(static_cast<std::size_t>(nodes)));
    for (long long s = 0; s < steps; ++s) {
        std::string line;
        double time = 0;
        if (!in.RestOfLineEmpty() || !in.Line(line) || line != "Time" || !in.Real(time)) return kFormatError;
        for (long long i = 1; i <= nodes; ++i) {
            long long number = 0;
            if (!in.Integer(number) || number != i) return kFormatError;
            for (long long v = 0; v < vars; ++v)
                if (!in.Real(values[static_cast<std::size_t>(v)][static_cast<std::size_t>(i - 1)]))
                    return kFormatError;
        }
        w.U32(0);
        w.U64(static_cast<std::uint64_t>(s));
        w.F64(time);
        w.U32(0);
        for (const DemV::CVirtualElem* e : m.m_aElems) {
            const unsigned k = e ? e->GetNodeCount() : 0;
            w.U32(k);
            auto* elem = const_cast<DemV::CVirtualElem*>(e);
            for (long long v = 0; v < vars; ++v) {
                const std::vector<double>& at = values[static_cast<std::size_t>(v)];
                for (unsigned j = 0; j < maxNodes; ++j) {
                    const unsigned node = j < k ? elem->GetNode()[j] : 0;
                    w.F64(j < k && node < at.size() ? at[node] : 0.0);
                }
            }
            if (!w.Flush(out.get())) return kFormatError;
        }
        if (!w.Flush(out.get())) return kFormatError;
    }
    if (std::fflush(out.get()) != 0) return kFormatError;
    FILE* done = out.release();
    return std::fclose(done) == 0 ? 0 : kFormatError;
}
