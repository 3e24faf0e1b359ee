// Geometry import by file type, and the STL and block-geometry readers. Both readers parse and
// check the whole file first (counts against the data left, indices against their lists,
// numbers finite), then create the entities, so a refused file leaves the store as it was.
#include "meshing/geometry/geo_import.h"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_store.h"
#include "platform/blank_words.h"
#include "platform/input_file.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace geoimport {

// True only when the whole file arrived. The stat test comes before the open, so a directory, pipe
// or missing path is refused without opening it. After a read error `data` still holds the bytes
// read so far, so callers must use it only on true.
bool ReadWholeFile(const char* path, std::string& data) {
    data.clear();
    struct stat st {};
    if (!path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::FILE* f = tovrix::OpenInputStream(path, tovrix::kMeshFileBound);
    if (!f) return false;
    char chunk[1 << 16];
    // fread gives 0 both at the end of the file and on an error, so ferror decides which it was,
    // and it has to be asked before fclose ends the stream.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) data.append(chunk, got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

// Rounds the sweep to the nearest whole number of quarters, ignoring its sign, and gives at least
// one piece. With a quarter of 90, a sweep of 200 gives floor(2.22 + 0.5) = 2, and a sweep of 30
// gives floor(0.83) = 0, raised to 1. `quarter` must be nonzero and in the unit of `sweep`.
int ArcPieces(double sweep, double quarter) {
    const double n = std::floor(std::fabs(sweep) / quarter + 0.5);
    return n < 1 ? 1 : static_cast<int>(n);
}

}  // namespace geoimport

namespace {

using Words = tovrix::BlankWords;

// std::from_chars takes a leading minus but no plus, so one plus is dropped here. "+5" becomes
// "5", while "+-5", "++5" and a lone "+" stay as they are and fail to parse.
std::string_view WithoutPlus(std::string_view w) {
    if (w.size() > 1 && w[0] == '+' && w[1] != '-' && w[1] != '+') w.remove_prefix(1);
    return w;
}

// A whole word as a finite real, locale-independent.
bool ToReal(std::string_view w, double& v) {
    w = WithoutPlus(w);
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    // The end pointer test refuses words with a tail such as "1.5mm". from_chars also reads "inf"
    // and "nan", which is why the finite test is needed on top.
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && std::isfinite(v);
}

// Same whole-word rule as ToReal: "3.0" is refused because parsing stops at the point, and a
// number too large for long long is refused through the error code.
bool ToInteger(std::string_view w, long long& v) {
    w = WithoutPlus(w);
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// One triangle as the file gives it; the normal is the stored one, not worked out from the
// corners.
struct Facet {
    double normal[3];
    double corner[3][3];
};

// The ASCII reading: three reals after each "normal" and each "vertex", a facet per three
// vertices. `fault` names the first malformed item, an unfinished last facet or a missing
// "endsolid" after the last vertex (the file was cut short).
void ReadAsciiFacets(std::string_view text, std::vector<Facet>& facets, std::string& fault) {
    Words words(text);
    Facet current{};
    // Corners gathered so far for `current`, 0 to 2. Only "vertex" words move it; words such as
    // "facet" or "loop" are passed over.
    int slot = 0;
    long long vertexWords = 0;
    std::string_view w;
    // Stops at the first bad word, which is used up, and the main loop goes on from the word after
    // it.
    auto three = [&](double out[3]) {
        std::string_view n;
        for (int k = 0; k < 3; ++k)
            if (!words.Next(n) || !ToReal(n, out[k])) return false;
        return true;
    };
    bool closed = false;  // an "endsolid" after the last vertex
    for (std::size_t step = 1; words.Next(w); ++step) {
        // Polled once per 65536 words. A stop returns with `fault` possibly empty and the facets
        // incomplete, so the caller must ask about the stop before it trusts either.
        if ((step & 65535) == 0 && GeoStopRequested()) return;
        if (w == "endsolid") {
            closed = true;
        } else if (w == "normal") {
            // Read into a local first, so a half-read normal never overwrites the one in
            // `current`.
            double n[3];
            if (!three(n)) {
                if (fault.empty())
                    fault = FormatC("the normal after facet %zu is not three numbers", facets.size());
                continue;
            }
            std::memcpy(current.normal, n, sizeof n);
        } else if (w == "vertex") {
            ++vertexWords;
            // A further solid after an "endsolid" needs an "endsolid" of its own.
            closed = false;
            // Written straight into the slot: after a failure `slot` does not advance, so the next
            // vertex overwrites the partial values.
            if (!three(current.corner[slot])) {
                if (fault.empty()) fault = FormatC("vertex %lld is not three finite numbers", vertexWords);
                continue;
            }
            if (++slot == 3) {
                // `current` is not reset, so a facet without a "normal" of its own takes the
                // previous one, or zeros if there was none.
                facets.push_back(current);
                slot = 0;
            }
        }
    }
    if (slot != 0 && fault.empty()) fault = "the data ends inside a facet";
    // Text with none of the known words, empty text included, also ends up with this fault.
    // ImportStl therefore does not treat a fault without facets as final until TextNotBinary has
    // agreed.
    if (!closed && fault.empty()) fault = "the data ends before \"endsolid\"";
}

// Puts the value together byte by byte, so neither the machine's byte order nor the alignment of
// `p` matters. Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

double LeFloat(const unsigned char* p) {
    const std::uint32_t bits = Le32(p);
    float f;
    // Copying the bits avoids reading an integer through a float pointer, which the language does
    // not allow.
    std::memcpy(&f, &bits, sizeof f);
    return static_cast<double>(f);
}

// Whether the bytes are a text STL: they begin with "solid" (after blanks) and hold no byte that
// a text never holds (control bytes other than blanks and line ends), as a binary file's numbers
// do. A binary file's header may begin with "solid" too.
bool TextNotBinary(const std::string& bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || bytes.compare(first, 5, "solid") != 0) return false;
    // The scan starts after the 80 header bytes, since a binary header may be plain text. Bytes
    // from 0x80 up are accepted, so names in other alphabets do not make a text file binary.
    for (std::size_t i = 80; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') || c == 0x7F)
            return false;
    }
    return true;
}

// The binary reading: 80-byte header, count, 50 bytes per facet. False with the refusal text. A
// file that ends before its count (or whose count is no triangle count at all) is read to the
// end of its data: the triangles read so far are kept and `shortNote` says so.
bool ReadBinaryFacets(const std::string& data, const char* path, std::vector<Facet>& facets,
                      std::string& refusal, std::string& shortNote) {
    if (data.size() < 84) {
        refusal = FormatC("Error! STL file \"%s\" holds no triangle: %zu bytes, shorter than an STL header.",
                          path, data.size());
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::uint64_t count = Le32(bytes + 80);
    if (count == 0) {
        refusal = "Error! No triangles in STL file.";
        return false;
    }
    // Whole 50-byte records after the 84 bytes of header and count. A file of 250 bytes has room
    // for (250 - 84) / 50 = 3, and the 16 bytes left over are ignored. The size test above keeps
    // the subtraction from wrapping.
    const std::uint64_t room = (static_cast<std::uint64_t>(data.size()) - 84) / 50;
    if (room == 0) {
        refusal = FormatC("Error! STL file \"%s\" ends before its %llu triangles: it holds none.", path,
                          static_cast<unsigned long long>(count));
        return false;
    }
    // The smaller of the two, so the reserve below is bounded by the real file size and not by a
    // count the file merely claims. Bytes beyond `count` records are not read.
    const std::uint64_t read = count < room ? count : room;
    if (count > room)
        shortNote =
            FormatC("Warning! STL file \"%s\" ends before its %llu triangles: the %llu it holds are read.\n",
                    path, static_cast<unsigned long long>(count), static_cast<unsigned long long>(room));
    facets.reserve(static_cast<std::size_t>(read));
    for (std::uint64_t t = 0; t < read; ++t) {
        // In a record the normal starts at byte 0 and the corners at 12, 24 and 36; the last two
        // bytes are skipped. Corner 2, coordinate 1 is at 12 + 24 + 4 = 40.
        const unsigned char* p = bytes + 84 + 50 * t;
        Facet f;
        for (int k = 0; k < 3; ++k) f.normal[k] = LeFloat(p + 4 * k);
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) f.corner[c][k] = LeFloat(p + 12 + 12 * c + 4 * k);
        for (double v :
             {f.normal[0], f.normal[1], f.normal[2], f.corner[0][0], f.corner[0][1], f.corner[0][2],
              f.corner[1][0], f.corner[1][1], f.corner[1][2], f.corner[2][0], f.corner[2][1], f.corner[2][2]})
            if (!std::isfinite(v)) {
                refusal = FormatC(
                    "Error! STL file \"%s\" is broken: triangle %llu holds a value that is not a "
                    "finite number.",
                    path, static_cast<unsigned long long>(t + 1));
                return false;
            }
        facets.push_back(f);
    }
    return true;
}

// The block-geometry file parsed and checked: points, then per block its faces, each face its
// corners as 0-based file point numbers.
struct BlockFile {
    std::vector<std::array<double, 3>> points;
    std::vector<std::size_t> blockFaces{0};  // block b's faces are [blockFaces[b], blockFaces[b + 1])
    // Face f, numbered across all blocks, has corners [faceCorners[f], faceCorners[f + 1]). The
    // leading 0 in both offset lists spares the first entry a special case. One block with faces
    // of 4 and 3 corners gives faceCorners {0, 4, 7} and blockFaces {0, 2}.
    std::vector<std::size_t> faceCorners{0};
    std::vector<int> corners;
};

// What a word of the block-geometry file stands for, described only when it is refused.
enum class Item {
    PointCount,
    Coordinate,
    BlockCount,
    Label,
    VertexCount,
    FaceCount,
    Vertex,
    CornerCount,
    Corner
};

// The position of a word, innermost number first; what a, b and c count depends on the item.
// Blocks count from 1, the other numbers from 0.
struct Where {
    Item item;
    long long a = 0, b = 0, c = 0;
};

// Only the coordinate is shifted to count from 1: {Coordinate, 0, 5} reads "coordinate 1 of point
// 5".
std::string Describe(const Where& w) {
    switch (w.item) {
        case Item::PointCount:
            return "the point count";
        case Item::Coordinate:
            return FormatC("coordinate %lld of point %lld", w.a + 1, w.b);
        case Item::BlockCount:
            return "the block count";
        case Item::Label:
            return FormatC("the label of block %lld", w.a);
        case Item::VertexCount:
            return FormatC("the vertex count of block %lld", w.a);
        case Item::FaceCount:
            return FormatC("the face count of block %lld", w.a);
        case Item::Vertex:
            return FormatC("vertex %lld of block %lld", w.a, w.b);
        case Item::CornerCount:
            return FormatC("the corner count of face %lld of block %lld", w.a, w.b);
        case Item::Corner:
            return FormatC("corner %lld of face %lld of block %lld", w.a, w.b, w.c);
    }
    return "a value";
}

// Reads the text once, front to back. Each helper that returns false has already set the fault, so
// Parse just passes the false on. The words are views, so the text must outlive the parsing.
class BlockParser {
public:
    explicit BlockParser(std::string_view text) : m_words(text) {}

    // False with the reason in fault().
    bool Parse(BlockFile& out, long long pointsBefore) {
        long long nPoints;
        if (!Count({Item::PointCount}, nPoints)) return false;
        // Point ids are int and the file's points follow those in the store. With 10 points
        // before, at most INT_MAX - 10 are accepted, which makes the last id exactly INT_MAX.
        if (nPoints > INT_MAX - pointsBefore) return Fault("the point count is too large for the store");
        // Nothing is reserved from the count: a huge one simply runs out of words and is refused.
        for (long long i = 0; i < nPoints; ++i) {
            std::array<double, 3> p;
            for (int k = 0; k < 3; ++k)
                if (!Real({Item::Coordinate, k, i}, p[k])) return false;
            out.points.push_back(p);
        }
        long long nBlocks;
        if (!Count({Item::BlockCount}, nBlocks)) return false;
        std::vector<int> vertices;
        for (long long b = 1; b <= nBlocks; ++b) {
            long long label, nVertices, nFaces;
            // The || chain reads the three words in file order, so it must not be rearranged. The
            // label has to be an integer, but its value is not used.
            if (!Integer({Item::Label, b}, label) || !Count({Item::VertexCount, b}, nVertices) ||
                !Count({Item::FaceCount, b}, nFaces))
                return false;
            // This block's vertex table. Face corners index it, and it holds file point numbers:
            // with {7, 3, 9}, corner 2 means point 9.
            vertices.clear();
            for (long long j = 0; j < nVertices; ++j) {
                long long v;
                if (!Integer({Item::Vertex, j, b}, v)) return false;
                if (v < 0 || v >= nPoints)
                    return Fault(FormatC("vertex %lld of block %lld names point %lld, outside 0 to %lld", j,
                                         b, v, nPoints - 1));
                vertices.push_back(static_cast<int>(v));
            }
            for (long long f = 0; f < nFaces; ++f) {
                long long k;
                if (!Count({Item::CornerCount, f, b}, k)) return false;
                for (long long j = 0; j < k; ++j) {
                    long long c;
                    if (!Integer({Item::Corner, j, f, b}, c)) return false;
                    if (c < 0 || c >= nVertices)
                        return Fault(
                            FormatC("corner %lld of face %lld of block %lld names vertex %lld, outside 0 "
                                    "to %lld",
                                    j, f, b, c, nVertices - 1));
                    out.corners.push_back(vertices[static_cast<std::size_t>(c)]);
                }
                out.faceCorners.push_back(out.corners.size());
            }
            // faceCorners is one longer than the number of faces so far, so size() - 1 is where
            // the next block's faces begin.
            out.blockFaces.push_back(out.faceCorners.size() - 1);
        }
        return true;
    }
    const std::string& fault() const { return m_fault; }

private:
    bool Fault(const std::string& text) {
        m_fault = text;
        return false;
    }
    bool Integer(const Where& where, long long& v) {
        std::string_view w;
        if (!m_words.Next(w)) return Fault("the data ends before " + Describe(where));
        if (!ToInteger(w, v)) return Fault(Describe(where) + " is not an integer");
        return true;
    }
    // Zero is a valid count; the loops over it then do nothing.
    bool Count(const Where& where, long long& v) {
        if (!Integer(where, v)) return false;
        if (v < 0) return Fault(FormatC("%s is negative (%lld)", Describe(where).c_str(), v));
        return true;
    }
    bool Real(const Where& where, double& v) {
        std::string_view w;
        if (!m_words.Next(w)) return Fault("the data ends before " + Describe(where));
        if (!ToReal(w, v)) return Fault(Describe(where) + " is not a finite number");
        return true;
    }
    Words m_words;
    std::string m_fault;
};

}  // namespace

int CGeoModel::Import(int type, const char* path) {
    switch (type) {
        case 1:
            return ImportDxf(path);
        case 2:
            return ImportStl(path);
        case 3:
            return ImportBlock3D(path);
        default:
            ShowErrorMessage("Error! Only \".dxf\" ,\".stl\" or  \"blk3d_geo\" file could be imported.");
            return -1;
    }
}

// Tries the text reading first and the binary one only if that found no facet, as the word "solid"
// at the start does not settle the format. Returns 0 when the reading was accepted, even if every
// triangle was skipped, and -1 on a refusal or a stop. A stop during creation keeps the triangles
// made so far.
int CGeoModel::ImportStl(const char* path) {
    std::string data;
    if (!geoimport::ReadWholeFile(path, data)) {
        ShowErrorMessage(FormatC("Error! STL file \"%s\" couldn't be opened.", path));
        return -1;
    }
    std::vector<Facet> facets;
    std::string fault;
    ReadAsciiFacets(data, facets, fault);
    if (GeoStopRequested()) return -1;
    if (!facets.empty() && !fault.empty()) {
        ShowErrorMessage(FormatC("Error! STL file \"%s\" is broken: %s.", path, fault.c_str()));
        return -1;
    }
    if (facets.empty()) {
        std::string refusal, shortNote;
        // A text file with a bad number is refused for it, not read as a binary one.
        if (!fault.empty() && TextNotBinary(data)) {
            ShowErrorMessage(FormatC("Error! STL file \"%s\" is broken: %s.", path, fault.c_str()));
            return -1;
        }
        if (!ReadBinaryFacets(data, path, facets, refusal, shortNote)) {
            ShowErrorMessage(refusal);
            return -1;
        }
        if (!shortNote.empty()) PrintMessage(shortNote);
    }
    data = std::string();
    ErrorBoxBatch batch;
    int made = 0, skipped = 0;
    if (GeoStopRequested()) return -1;
    for (const Facet& f : facets) {
        // made + skipped grows by one per facet, so this polls once in 1024 triangles.
        if (((made + skipped) & 1023) == 1023 && GeoStopRequested()) return -1;
        // Corners that merge into one point (or lie within Tol) leave no triangle to make.
        if (GeoDistance(f.corner[0], f.corner[1]) <= Tol || GeoDistance(f.corner[1], f.corner[2]) <= Tol ||
            GeoDistance(f.corner[0], f.corner[2]) <= Tol) {
            ++skipped;
            continue;
        }
        int p[3];
        for (int c = 0; c < 3; ++c) p[c] = GenPoint(f.corner[c][0], f.corner[c][1], f.corner[c][2], -1.0);
        // The distance test compares only the file's corners; the ids are compared as well because
        // two corners may come back as the same point, and a line needs two different ends.
        if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2]) {
            ++skipped;
            continue;
        }
        // The third line runs from the first corner to the last, so the three share ends without
        // running head to tail.
        const int l1 = GenLine(p[0], p[1]), l2 = GenLine(p[1], p[2]), l3 = GenLine(p[0], p[2]);
        if (l1 < 1 || l2 < 1 || l3 < 1) {
            ++skipped;
            continue;
        }
        const int loop = AddLineLoop({l1, l2, l3});
        const int surface = AddSurface({loop});
        std::memcpy(m_vSurfaces[surface - 1].m_dNormal, f.normal, sizeof f.normal);
        ++made;
    }
    if (skipped > 0) PrintMessage(FormatC("%d degenerate triangles of the stl file are skipped.\n", skipped));
    PrintMessage(FormatC("%d triangles are imported from stl file.\n", made));
    return 0;
}

int CGeoModel::ImportBlock3D(const char* path) {
    CMeshing& mesh = MeshStore();
    // Cleared first, or a stop left over from earlier work would end the block loop before its
    // first round.
    mesh.m_bStop = false;
    std::string data;
    if (!geoimport::ReadWholeFile(path, data)) {
        ShowErrorMessage(FormatC("Error! Fail to open file \"%s\".", path));
        return -1;
    }
    // A byte order mark would stick to the first word and make the comparison with "Block3D" fail.
    tovrix::DropUtf8Mark(data);
    // Without a line break find gives npos, and the minimum turns it into the data size. The rest
    // is then empty and the parser reports the missing point count.
    const std::size_t lineEnd = std::min(data.find('\n'), data.size());
    std::string_view first;
    if (!Words(std::string_view(data).substr(0, lineEnd)).Next(first) || first != "Block3D") {
        ShowErrorMessage("Block3D File format error.");
        return -1;
    }
    // Taken before anything is appended: file point i gets id before + 1 + i, so with 10 points in
    // the store, point 0 becomes id 11.
    const int before = Count(LV_POINT);
    BlockFile file;
    BlockParser parser(std::string_view(data).substr(lineEnd));
    if (!parser.Parse(file, before)) {
        ShowErrorMessage(FormatC("Error! Block3D file \"%s\" is refused: %s.", path, parser.fault().c_str()));
        return -1;
    }
    // `first` and the parser's words point into this text and must not be used from here on; the
    // fault text and `file` are copies of their own.
    data = std::string();
    for (const auto& p : file.points) {
        // Appended one by one, without merging equal positions as GenPoint may do: the corner ids
        // below rely on the points being consecutive. The reference is taken anew each round
        // because growing the list can move it.
        const int id = Append(LV_POINT);
        CPoint& pt = m_vPoints[id - 1];
        pt.m_dCoord[0] = p[0], pt.m_dCoord[1] = p[1], pt.m_dCoord[2] = p[2];
        pt.m_dSize = -1.0;
        pt.m_iKind = GEO_POINT;
        pt.m_iType = 1;
    }
    ErrorBoxBatch batch;
    const int nBlocks = static_cast<int>(file.blockFaces.size() - 1);
    int done = 0;
    for (int b = 1; b <= nBlocks && !mesh.m_bStop; ++b) {
        IdList surfaces;
        for (std::size_t f = file.blockFaces[b - 1]; f < file.blockFaces[b]; ++f) {
            const std::size_t from = file.faceCorners[f], to = file.faceCorners[f + 1];
            const std::size_t k = to - from;
            IdList lines;
            bool made = k > 0;
            for (std::size_t j = 0; j < k && made; ++j) {
                const int a = before + 1 + file.corners[from + j];
                // The modulo closes the outline: for k = 4, j = 3 the line ends at corner 0.
                const int e = before + 1 + file.corners[from + (j + 1) % k];
                lines.push_back(GenLine(a, e));
                made = lines.back() >= 1;
            }
            // A face that cannot be built, or has no corners, is left out, and the block goes on
            // with its other faces.
            if (!made) continue;
            const int loop = GenLineLoop(lines);
            if (loop < 1) continue;
            // `b` is the block's place in the file, counted from 1, not its label; GenVolume gets
            // the same number.
            const int surface = GenSurface({loop}, b, 1);
            if (surface >= 1) surfaces.push_back(surface);
        }
        if (!surfaces.empty()) {
            const int shell = GenSurfaceLoop(surfaces);
            if (shell >= 1) GenVolume({shell}, b);
        }
        // Counts blocks worked through, including those that gave no volume.
        ++done;
        if (b % 100 == 0) PrintMessage(FormatC("%d blocks have been created.\n", b));
        mesh.JUDGE_IF_STOP_GENMESH();
        // This stop returns -1 without a report, while m_bStop ends the loop through its
        // condition, reports the blocks done and returns 0. Entities already created stay in both
        // cases.
        if (GeoStopRequested()) return -1;
    }
    PrintMessage(FormatC("%d blocks are imported successfully.\n", done));
    return 0;
}
