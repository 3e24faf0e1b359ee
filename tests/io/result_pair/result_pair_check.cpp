// Reopens a result file pair written by a console run and reads every step back.
// Usage: result_pair_check <file.uvr> <element count> <expected step count> <displacement name> [value]
// Exit status 0 when the pair imports, holds the expected number of steps, every variable of
// every step reads back, the displacement of the last step is finite and not all zero, and
// (when given) the value the run printed for a node is among the last step's displacements.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check_document.h"
#include "runtime/document/result_server.h"
#include "runtime/document/var_set.h"
#include "tovrix/host_services.h"

namespace {

// Returns 1, the failing exit status, so that main can print the reason and leave in one
// statement.
int Fail(const std::string& text) {
    std::fprintf(stderr, "result_pair_check: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6)
        return Fail("usage: result_pair_check <file.uvr> <elements> <steps> <displacement name> [value]");
    const std::string uvr = argv[1];
    // Text without digits reads as 0, here and for the step count. No displacement is collected
    // then, and the check for a largest value above 0 fails the run at the latest.
    const std::uint64_t elems = std::strtoull(argv[2], nullptr, 10);
    const std::int64_t steps = std::strtoll(argv[3], nullptr, 10);
    const std::string dispName = argv[4];

    CheckDocument doc(elems);
    UniRst::CUniResultSvr server(&doc, nullptr);
    // doc and server refer to each other. doc is declared first and so outlives server; the link
    // is set before the import, so that a reset asked of the document reaches the server.
    doc.server = &server;
    const int rc = server.GetWorkSet()->ImportUvrFile(uvr);
    if (rc != 0)
        return Fail("import of " + uvr + " returned " + std::to_string(rc) + ": " + server.GetFileError());
    std::printf("steps %lld\n", static_cast<long long>(server.GetStepCount()));
    if (server.GetStepCount() != steps)
        return Fail("expected " + std::to_string(steps) + " steps, the pair holds " +
                    std::to_string(server.GetStepCount()));

    std::vector<double> lastDisp;
    for (std::int64_t s = 0; s < steps; ++s) {
        if (server.SetCurDrawingStep(s) != 0)
            return Fail("step " + std::to_string(s) + " does not read back");
        const auto& vars = server.GetStepVars();
        std::printf("step %lld: cycle %llu time %g,", static_cast<long long>(s),
                    static_cast<unsigned long long>(server.GetReadStep()), server.GetReadTime());
        bool found = false;
        for (std::size_t v = 0; v < vars.size(); ++v) {
            const UniRst::StepVarDesc& d = vars[v];
            std::printf(" %s", d.sName.c_str());
            // For example 3 components, 1 value per element, 8 bytes each and 10 elements give 240
            // bytes. The buffer gets this size, so the stored length is compared before the read
            // fills it.
            const std::size_t bytes = std::size_t(d.nCompCount) * d.nPerElem * d.nValueSize * elems;
            if (bytes != d.nDataLength) return Fail(d.sName + ": stored length differs from its shape");
            std::vector<unsigned char> data(bytes);
            if (!server.ReadStepValues(static_cast<int>(v), 0, elems, data.data()))
                return Fail(d.sName + " of step " + std::to_string(s) + " does not read back");
            if (d.sName == dispName) {
                // Eight bytes per value are needed, because the raw bytes are copied into doubles
                // below.
                if (d.nValueSize != sizeof(double)) return Fail(dispName + " is not stored as doubles");
                found = true;
                if (s == steps - 1) {
                    lastDisp.resize(bytes / sizeof(double));
                    std::memcpy(lastDisp.data(), data.data(), bytes);
                }
            }
        }
        std::printf("\n");
        if (!found) return Fail("step " + std::to_string(s) + " has no variable " + dispName);
    }

    double largest = 0.0;
    std::printf("%s at the last step:", dispName.c_str());
    for (std::size_t i = 0; i < lastDisp.size(); ++i) {
        // Has to come before fmax, which drops a NaN argument and returns the other one, so a NaN
        // would leave no trace in largest.
        if (!std::isfinite(lastDisp[i]))
            return Fail(dispName + " value " + std::to_string(i) + " is not finite");
        largest = std::fmax(largest, std::fabs(lastDisp[i]));
        std::printf(" %.6e", lastDisp[i]);
    }
    std::printf("\nlargest |%s| %.6e\n", dispName.c_str(), largest);
    // Also true when lastDisp is empty, as largest is then still 0.
    if (!(largest > 0.0)) return Fail(dispName + " is zero everywhere at the last step");
    if (argc == 6) {
        const double printed = std::strtod(argv[5], nullptr);
        int matches = 0;
        // Adds 1 for each value within a relative 1e-12, so a printed 2.5e-3 allows a difference
        // of 2.5e-15 and a printed 0 matches only an exact 0. Several values may match; one is
        // enough.
        for (double v : lastDisp) matches += std::fabs(v - printed) <= 1e-12 * std::fabs(printed);
        std::printf("value printed by the run %.17g found %d times\n", printed, matches);
        if (matches == 0) return Fail("the printed value is not among the last step's " + dispName);
    }
    return 0;
}
