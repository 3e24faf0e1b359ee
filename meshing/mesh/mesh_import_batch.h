// What the mesh readers share: a file's nodes and elements made aside (node indices local to the
// file, groups by name), the number-to-index table of its nodes, and the commit that appends the
// batch to the store only once the whole file was accepted, so a refused file changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "meshing/mesh/mesh_store.h"
#include "platform/ascii_case.h"
#include "platform/blank_words.h"

namespace GeoMesh {

struct ImportBatch {
    std::vector<MeshNode> nodes;
    std::vector<MeshElem> elems;  // group: an index into groupNames, or kGroupZero
    std::vector<std::string> groupNames;
    // Group index 0 of the store, named "Group1" when the store has no names at the end.
    static constexpr std::uint64_t kGroupZero = ~std::uint64_t{0} - 1;
    bool groupOneRule = false;

    // The batch's index of a group name (added on first use).
    std::uint64_t Group(std::string_view name);
    int AddNode(double x, double y, double z);
    MeshElem& AddElem(int type, std::uint64_t group);
};

// File node number to batch node index; dense numbers in a vector, sparse ones in a map.
class NodeTable {
public:
    // Later entries of a number replace earlier ones; false when `unique` and a number repeats
    // (its position in *repeat).
    bool Build(const std::vector<std::int64_t>& numbers, bool unique, std::size_t* repeat = nullptr);
    void Add(std::int64_t number, int index);
    // -1 for a number not in the table.
    int Find(std::int64_t number) const {
        if (dense_) {
            const std::int64_t k = number - low_;
            return k >= 0 && k < static_cast<std::int64_t>(slots_.size())
                       ? slots_[static_cast<std::size_t>(k)]
                       : -1;
        }
        const auto it = map_.find(number);
        return it == map_.end() ? -1 : it->second;
    }

private:
    bool dense_ = false;
    std::int64_t low_ = 0;
    std::vector<int> slots_;
    std::unordered_map<std::int64_t, int> map_;
};

// The whole file, or false after "Couldn't open file \"%s\", please check!\n". A text file
// loses its leading UTF-8 byte order mark; a file that may be binary (STL) keeps its bytes.
bool ReadMeshFile(const char* file, std::string& text, bool dropTextMark = true);
// "Error! The <format> file \"<file>\" cannot be read: <reason>.\n" in the message box; -1.
int RefuseMeshFile(const char* format, const char* file, const std::string& reason);
// "Error! Node <n> of element <e> in the <format> file is not defined.\n"; -1.
int RefuseNodeNumber(const char* format, long long node, long long elem);
// Appends the batch (node indices moved by the store's node count, groups resolved by name, the
// current tag), applies the "Group1" rule when asked, rebuilds the search grid when IfMerge and
// pushes the store when `push` and IfMeshShowAuto.
void CommitBatch(CMeshing& m, ImportBatch& batch, bool push);
// 0 when the batch holds a node or an element; else -1 after RefuseMeshFile: a file the reader
// read nothing from (empty, or bytes of another kind) is no import.
int RefuseIfEmpty(const ImportBatch& batch, const char* format, const char* file);
// 0 when every node of the batch has finite coordinates; else -1 after RefuseMeshFile naming the
// first node (by its place in the file) that has not. Called before CommitBatch.
int RefuseUnlessFinite(const ImportBatch& batch, const char* format, const char* file);

using tovrix::TrimBlanks;
// The comma fields of a line, trimmed; every field keeps its place (an empty one stays empty).
inline std::vector<std::string_view> CommaFields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        out.push_back(TrimBlanks(
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

using tovrix::EqualNoCase;

}  // namespace GeoMesh
