// The STL reader of the mesh store (text, else binary: three nodes of its own per facet, group
// "STL") and the particle-file reader (one node and one particle per row), on the shared
// particle-file parser.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "meshing/mesh/mesh_import_batch.h"
#include "platform/blank_words.h"
#include "platform/numbers.h"
#include "runtime/model/particle_file.h"

namespace GeoMesh {

namespace {

using tovrix::FormatC;

enum class TextPass { Read, NoTriangle, Refused };

// The text pass: "vertex x y z" words make nodes, every three a triangle. A vertex before the
// first triangle that holds no three finite numbers ends it with NoTriangle and its note in bad.
TextPass ReadTextStl(std::string_view text, const char* file, ImportBatch& batch, std::string& bad) {
    tovrix::BlankWords words(text);
    const std::uint64_t group = batch.Group("STL");
    int corners[3];
    int noted = 0;
    bool ended = false;  // "endsolid" after the last vertex
    std::string_view w;
    long long vertices = 0;
    while (words.Next(w)) {
        if (w == "vertex") {
            double c[3];
            ++vertices;
            for (double& v : c) {
                std::string_view number;
                if (!words.Next(number) || !tovrix::ParseDouble(number, v) || !std::isfinite(v)) {
                    if (batch.elems.empty()) {
                        bad = FormatC("vertex %lld holds \"%s\", which is not a finite number", vertices,
                                      std::string(number.substr(0, 40)).c_str());
                        return TextPass::NoTriangle;
                    }
                    RefuseMeshFile("STL", file, "a vertex does not hold three numbers");
                    return TextPass::Refused;
                }
            }
            corners[noted++] = batch.AddNode(c[0], c[1], c[2]);
            ended = false;
            if (noted == 3) {
                MeshElem& e = batch.AddElem(ELEM_TRIANGLE, group);
                e.nodes.assign(corners, corners + 3);
                noted = 0;
            }
        } else if (w == "endsolid") {
            ended = true;
        }
    }
    if (batch.elems.empty()) return TextPass::NoTriangle;
    if (!ended) {
        RefuseMeshFile("STL", file, "the file ends before \"endsolid\"");
        return TextPass::Refused;
    }
    return TextPass::Read;
}

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

float F32(const unsigned char* p) {
    const std::uint32_t bits = U32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Whether the bytes begin as a text STL does ("solid" after blanks) and are too short for the
// binary facets their count would give: such a file is a text STL, whatever it holds.
bool TextNotBinary(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || bytes.compare(first, 5, "solid") != 0) return false;
    if (bytes.size() < 84) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint64_t count = std::uint64_t{p[80]} | std::uint64_t{p[81]} << 8 |
                                std::uint64_t{p[82]} << 16 | std::uint64_t{p[83]} << 24;
    return count == 0 || count > (bytes.size() - 84) / 50;
}

// The binary reading: an 80-byte header, the facet count, then 50 bytes per facet.
bool ReadBinaryStl(std::string_view bytes, const char* file, ImportBatch& batch) {
    if (bytes.size() < 84) {
        ShowErrorMessage("Error! No triangles in STL file.");
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint64_t count = U32(p + 80);
    const std::uint64_t room = (bytes.size() - 84) / 50;
    if (count == 0) {
        ShowErrorMessage("Error! No triangles in STL file.");
        return false;
    }
    if (count > room) {
        RefuseMeshFile(
            "STL", file,
            FormatC("the file holds %llu facets where its count says %llu",
                    static_cast<unsigned long long>(room), static_cast<unsigned long long>(count)));
        return false;
    }
    batch.nodes.reserve(3 * count);
    batch.elems.reserve(count);
    const std::uint64_t group = batch.Group("STL");
    for (std::uint64_t k = 0; k < count; ++k) {
        const unsigned char* f = p + 84 + 50 * k + 12;  // past the normal
        int corners[3];
        for (int c = 0; c < 3; ++c) {
            const double x = F32(f + 12 * c), y = F32(f + 12 * c + 4), z = F32(f + 12 * c + 8);
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
                RefuseMeshFile("STL", file,
                               FormatC("facet %llu has a coordinate that is not a number",
                                       static_cast<unsigned long long>(k + 1)));
                return false;
            }
            corners[c] = batch.AddNode(x, y, z);
        }
        MeshElem& e = batch.AddElem(ELEM_TRIANGLE, group);
        e.nodes.assign(corners, corners + 3);
    }
    return true;
}

}  // namespace

int CMeshing::ImportGridFromSTL(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text, false)) return -1;
    ImportBatch batch;
    std::string bad;
    switch (ReadTextStl(text, file ? file : "", batch, bad)) {
        case TextPass::Refused:
            return -1;
        case TextPass::Read:
            break;
        case TextPass::NoTriangle:
            // A text file with a bad number is refused for it, not read as a binary one.
            if (!bad.empty() && TextNotBinary(text)) return RefuseMeshFile("STL", file, bad);
            batch = ImportBatch();
            if (!ReadBinaryStl(text, file ? file : "", batch)) return -1;
            break;
    }
    if (RefuseIfEmpty(batch, "STL", file) != 0) return -1;
    CommitBatch(*this, batch, !batch.elems.empty() && !batch.nodes.empty());
    return 0;
}

int CMeshing::ImportGridFromSabulo(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    std::vector<tovrix::ParticleFileRecord> records;
    std::string reason;
    if (!tovrix::ParseParticleFile(text, records, reason)) return RefuseMeshFile("particle", file, reason);
    ImportBatch batch;
    batch.nodes.reserve(records.size());
    batch.elems.reserve(records.size());
    for (const tovrix::ParticleFileRecord& r : records) {
        if (!std::isfinite(r.Rad) || !std::isfinite(r.Centre[0]) || !std::isfinite(r.Centre[1]) ||
            !std::isfinite(r.Centre[2]))
            return RefuseMeshFile("particle", file, FormatC("particle %d is not a number", r.Number));
        MeshElem& e = batch.AddElem(r.Type == 1 ? ELEM_PARTICLE_2D : ELEM_PARTICLE_3D,
                                    batch.Group(std::to_string(r.Group)));
        e.nodes.push_back(batch.AddNode(r.Centre[0], r.Centre[1], r.Centre[2]));
        e.radius = r.Rad;
    }
    if (RefuseIfEmpty(batch, "particle", file) != 0) return -1;
    CommitBatch(*this, batch, !records.empty());
    return 0;
}

}  // namespace GeoMesh
