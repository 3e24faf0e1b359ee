// Opens a model document written by tovrix-console and checks what it holds:
// doc_check MODEL.qvx ELEMS NODES GROUPS X Y Z
// (element, node and group counts, a node at (X, Y, Z), the groups named "1", "2", ...), and that
// the result pair beside it is closed and holds steps for the model.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/document/document_file.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/result_server.h"
#include "runtime/document/var_set.h"

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: doc_check MODEL.qvx ELEMS NODES GROUPS X Y Z\n");
        return 2;
    }
    const std::string path = argv[1];
    CKorvanDoc doc;
    std::string tail;
    if (OpenDocumentFile(doc, path, tail) != 0) return 1;
    doc.SetPathName(path);
    const DemV::ZOzi& m = doc.m_dem;
    int failures = 0;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) {
            std::fprintf(stderr, "doc_check: %s\n", what.c_str());
            ++failures;
        }
    };
    expect(m.m_aElems.size() == std::strtoull(argv[2], nullptr, 10),
           "element count " + std::to_string(m.m_aElems.size()));
    expect(m.m_aNodes.size() == std::strtoull(argv[3], nullptr, 10),
           "node count " + std::to_string(m.m_aNodes.size()));
    const std::size_t groups = std::strtoull(argv[4], nullptr, 10);
    expect(m.m_aGroups.size() == groups, "group count " + std::to_string(m.m_aGroups.size()));
    for (std::size_t g = 0; g < m.m_aGroups.size() && g < groups; ++g)
        expect(m.m_aGroups[g].m_strName == std::to_string(g + 1), "group name " + m.m_aGroups[g].m_strName);
    const double x = std::atof(argv[5]), y = std::atof(argv[6]), z = std::atof(argv[7]);
    bool found = false;
    for (const auto& p : m.m_aNodes) found = found || (p.x == x && p.y == y && p.z == z);
    expect(found, "no node at the given point");
    expect(tail == std::string("\0\0", 2), "the record list after the runtime stream is not empty");
    // The result pair: closed (its index counts its steps) and of this model.
    const std::string uvr = path.substr(0, path.size() - 4) + ".uvr";
    const int imported = doc.m_pResultSvr->GetWorkSet()->ImportUvrFile(uvr);
    expect(imported == 0, "the result pair does not open: " + doc.m_pResultSvr->GetFileError());
    expect(doc.m_pResultSvr->GetStepCount() == 2,
           "result steps " + std::to_string(doc.m_pResultSvr->GetStepCount()));
    if (failures == 0) std::printf("document ok\n");
    return failures ? 1 : 0;
}
