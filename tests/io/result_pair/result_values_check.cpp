// Reopens a result file pair written by a console run and compares the last step's values with
// the values the run printed from the kernel's getters.
// Usage: result_values_check <file.uvr> <expectations>
// The expectations file holds lines "elements N" (host elements of a step), "var NAME" (the
// step has the variable) and "expect NAME ROW COMP SLOT VALUE" (the last step's value of
// component COMP, slot SLOT of host element ROW, all from 0, equals VALUE within 1e-12
// relative). Exit status 0 when every line holds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check_document.h"
#include "runtime/document/result_server.h"
#include "runtime/document/var_set.h"

namespace {

struct Expect {
    std::string name;
    std::uint64_t row = 0;
    int comp = 0, slot = 0;
    double value = 0.0;
};

int Fail(const std::string& text) {
    std::fprintf(stderr, "result_values_check: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: result_values_check <file.uvr> <expectations>");
    std::ifstream in(argv[2]);
    if (!in) return Fail(std::string("cannot read ") + argv[2]);
    std::uint64_t elems = 0;
    std::vector<std::string> vars;
    std::vector<Expect> expects;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "elements") {
            s >> elems;
        } else if (word == "var") {
            std::string name;
            s >> name;
            vars.push_back(name);
        } else if (word == "expect") {
            Expect e;
            s >> e.name >> e.row >> e.comp >> e.slot >> e.value;
            if (!s) return Fail("bad line: " + line);
            expects.push_back(e);
        }
    }
    if (elems == 0) return Fail("no element count given");
    if (expects.empty()) return Fail("no value to compare");

    CheckDocument doc(elems);
    UniRst::CUniResultSvr server(&doc, nullptr);
    doc.server = &server;
    const int rc = server.GetWorkSet()->ImportUvrFile(argv[1]);
    if (rc != 0)
        return Fail(std::string("import returned ") + std::to_string(rc) + ": " + server.GetFileError());
    const std::int64_t steps = server.GetStepCount();
    if (steps < 1) return Fail("the pair holds no step");
    if (server.SetCurDrawingStep(steps - 1) != 0) return Fail("the last step does not read back");
    const auto& descs = server.GetStepVars();
    std::printf("steps %lld, variables:", static_cast<long long>(steps));
    for (const UniRst::StepVarDesc& d : descs) std::printf(" %s", d.sName.c_str());
    std::printf("\n");

    auto find = [&descs](const std::string& name) {
        for (std::size_t v = 0; v < descs.size(); ++v)
            if (descs[v].sName == name) return static_cast<int>(v);
        return -1;
    };
    int failures = 0;
    for (const std::string& name : vars)
        if (find(name) < 0) {
            std::fprintf(stderr, "no variable %s\n", name.c_str());
            ++failures;
        }
    for (const Expect& e : expects) {
        const int v = find(e.name);
        if (v < 0) {
            std::fprintf(stderr, "no variable %s\n", e.name.c_str());
            ++failures;
            continue;
        }
        const UniRst::StepVarDesc& d = descs[static_cast<std::size_t>(v)];
        if (d.nValueSize != sizeof(double) || e.comp >= d.nCompCount || e.slot >= d.nPerElem ||
            e.row >= elems) {
            std::fprintf(stderr, "%s: row %llu comp %d slot %d outside the variable\n", e.name.c_str(),
                         static_cast<unsigned long long>(e.row), e.comp, e.slot);
            ++failures;
            continue;
        }
        std::vector<double> record(std::size_t(d.nCompCount) * d.nPerElem);
        if (!server.ReadStepValues(v, e.row, 1, record.data())) return Fail(e.name + " does not read back");
        // A record holds its components one after the other, each with its slots.
        const double got = record[std::size_t(e.comp) * d.nPerElem + e.slot];
        const bool same = std::fabs(got - e.value) <= 1e-12 * std::fabs(e.value) + 1e-300;
        std::printf("%s row %llu comp %d slot %d: pair %.17g, kernel %.17g%s\n", e.name.c_str(),
                    static_cast<unsigned long long>(e.row), e.comp, e.slot, got, e.value,
                    same ? "" : "  DIFFERS");
        failures += same ? 0 : 1;
    }
    if (failures) return Fail(std::to_string(failures) + " expectations failed");
    std::printf("%zu values agree\n", expects.size());
    return 0;
}
