// result.import, doc.ReadPar, vwctrl.Update and the runtime binding's own `mesh` (refresh and
// dump), which scripts reach only while the meshing plug-in's `mesh` is not loaded.
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bindings/runtime/vistal.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"
#include "runtime/model/model.h"
#include "tovrix/host_services.h"

namespace vistal {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The texts of the message boxes a document shows while this lives, each with a line end; the
// boxes are shown as before.
class ShownTexts {
public:
    explicit ShownTexts(CKorvanDoc* doc) : m_doc(doc), m_previous(doc->m_fnMessageBox) {
        doc->m_fnMessageBox = [this](const std::string& text, const std::string& caption, int buttons) {
            m_texts += text + "\r\n";
            return m_previous ? m_previous(text, caption, buttons)
                              : CKorvanDoc::MessageToStderr(text, caption, buttons);
        };
    }
    ~ShownTexts() { m_doc->m_fnMessageBox = m_previous; }
    ShownTexts(const ShownTexts&) = delete;
    ShownTexts& operator=(const ShownTexts&) = delete;
    const std::string& Texts() const { return m_texts; }

private:
    CKorvanDoc* m_doc;
    std::function<int(const std::string&, const std::string&, int)> m_previous;
    std::string m_texts;
};

// A filled particle buffer and its box, handed from the engine thread to the display's side.
struct ParticleLoad {
    CPointSpriteBuffer buffer;
    double min[3] = {kFloatMax, kFloatMax, kFloatMax};
    double max[3] = {-kFloatMax, -kFloatMax, -kFloatMax};
    bool boxes = true;  // the boxes take min and max
};

void InstallParticles(void* arg) {
    std::unique_ptr<ParticleLoad> load(static_cast<ParticleLoad*>(arg));
    CKorvanDoc* doc = Doc();
    if (!doc) return;
    {
        DemV::CModelDrawLock lock(doc->m_dem);
        CDisplayRecords& d = doc->m_oDisplay;
        CPointSpriteBuffer& b = d.m_oParticlePrims;
        b.m_nCount = load->buffer.m_nCount;
        b.m_pPositions = std::move(load->buffer.m_pPositions);
        b.m_pSizes = std::move(load->buffer.m_pSizes);
        b.m_pRGB = std::move(load->buffer.m_pRGB);
        b.m_pValues.reset();
        b.m_pRGBA.reset();
        for (int k = 0; k < 3 && load->boxes; ++k) {
            d.m_vSceneMin[k] = d.m_vModelMin[k] = load->min[k];
            d.m_vSceneMax[k] = d.m_vModelMax[k] = load->max[k];
        }
    }
    doc->RedrawModel();
}

void ShowImportedStreamOnGui(void*) {
    if (CKorvanDoc* doc = Doc()) doc->ShowImportedStream();
}

}  // namespace

int ReadParticleFile(std::FILE* f, ParticleFileResult& out) {
    int n = 0;
    if (std::fscanf(f, "Total Ball No %d\n", &n) != 1) return 1;
    if (n < 0) return 1;  // a negative count holds no particles
    char line[1024];
    if (!std::fgets(line, sizeof line, f) && n > 0) return 2;
    // Each record takes at least 15 characters: a count the rest of the file cannot hold is a bad
    // record before anything is allocated.
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return 2;
    const long end = std::ftell(f);
    if (end < here || std::fseek(f, here, SEEK_SET) != 0) return 2;
    if (static_cast<unsigned long long>(n) * 15 > static_cast<unsigned long long>(end - here) + 1) return 2;
    out.count = n;
    out.positions.assign(3 * static_cast<std::size_t>(n), 0.0f);
    out.sizes.assign(static_cast<std::size_t>(n), 0.0f);
    out.colours.assign(3 * static_cast<std::size_t>(n), 0);
    for (int k = 0; k < 3; ++k) {
        out.min[k] = kFloatMax;
        out.max[k] = -kFloatMax;
    }
    for (int i = 0; i < n; ++i) {
        int number = 0, type = 0, group = 0, model = 0;
        float r = 0, x = 0, y = 0, z = 0;
        if (std::fscanf(f, "%d%d%d%d%f%f%f%f", &number, &type, &group, &model, &r, &x, &y, &z) != 8 ||
            number != i + 1)
            return 2;
        const float p[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) {
            out.positions[3 * i + k] = p[k];
            if (p[k] - r < out.min[k]) out.min[k] = p[k] - r;
            if (p[k] + r > out.max[k]) out.max[k] = p[k] + r;
        }
        out.sizes[i] = r;
        // Groups below 1 take their colour by a non-negative modulo as well.
        const int entry = (((group - 1) % 40) + 40) % 40;
        out.colours[3 * i] = st_aColors[entry][2];
        out.colours[3 * i + 1] = st_aColors[entry][1];
        out.colours[3 * i + 2] = st_aColors[entry][0];
    }
    return 0;
}

BKIT_HANDLER(ResultImport) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !Doc()) return nullptr;
    if (call.Size() != 1) {
        bkit::OutputText("Usage: result.import(MsrFilePath);\r\n");
        return nullptr;
    }
    std::string path;
    if (!call.Read(bkit::Str(0, "Invalid filename argument", path))) return nullptr;
    if (File probe{tovrix::OpenInputStream(path, tovrix::kBinaryFileBound)}; !probe) {
        bkit::PathChoice choice;
        choice.filter = "Qarn Result File (*.msr)|*.msr|All Files (*.*)|*.*||";
        choice.extension = "msr";
        std::string chosen;
        if (!bkit::AskFilePath(choice, chosen)) return nullptr;
        path = chosen;
    }
    // A file the document cannot read as a result stream: its message boxes are shown as before
    // and their texts are the call's error, so that a script does not go on without the steps.
    std::string refusal;
    int status = 0;
    {
        ShownTexts shown(Doc());
        status = Doc()->ImportDynamicResult(path.c_str());
        refusal = shown.Texts();
    }
    if (status != 0) return refusal.empty() ? nullptr : bkit::Fail(refusal);
    // Shown on the display's thread, as a committed step is.
    RunClosure(ShowImportedStreamOnGui, nullptr, false);
    return nullptr;
}

BKIT_HANDLER(DocReadPar) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !Doc()) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: doc.ReadPar();\r\n");
        return nullptr;
    }
    bkit::PathChoice choice;
    choice.filter = "Particle File (*.dat)|*.dat|All Files (*.*)|*.*||";
    choice.extension = "dat";
    std::string path;
    if (!bkit::AskFilePath(choice, path)) return nullptr;
    File f{tovrix::OpenInputStream(path, tovrix::kTextFileBound)};
    if (!f) return bkit::Fail("Can not open file.");
    ParticleFileResult parsed;
    const int status = ReadParticleFile(f.get(), parsed);
    if (status == 1) {
        bkit::OutputText("Unknown format.\r\n");
        return nullptr;
    }
    auto load = std::make_unique<ParticleLoad>();
    if (status == 0) {
        if (!load->buffer.Allocate(parsed.count)) return bkit::Fail("Not enough memory for the particles.");
        load->buffer.m_nCount = parsed.count;
        std::copy(parsed.positions.begin(), parsed.positions.end(), load->buffer.m_pPositions.get());
        std::copy(parsed.sizes.begin(), parsed.sizes.end(), load->buffer.m_pSizes.get());
        std::copy(parsed.colours.begin(), parsed.colours.end(), load->buffer.m_pRGB.get());
        for (int k = 0; k < 3; ++k) {
            load->min[k] = parsed.min[k];
            load->max[k] = parsed.max[k];
        }
    } else {
        Doc()->ShowMessage("Unknown format.", "", tovrix::MB_OK);
        load->buffer.m_nCount = 0;
    }
    // A bad record empties the buffer; the boxes stay as they were rather than keep the bounds of
    // the records read before it.
    load->boxes = status == 0;
    RunClosure(InstallParticles, load.release(), false);
    if (status == 0) bkit::OutputText("Created 2 elements.\n");
    return nullptr;
}

BKIT_HANDLER(VwctrlUpdate) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: vwctrl.Update();\r\n");
        return nullptr;
    }
    // The tree is a widget of the GUI thread: the update runs there.
    if (HasTree()) RunClosure([](void*) { UpdateTreeChecks(); }, nullptr, false);
    return nullptr;
}

BKIT_HANDLER(MeshRefresh) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: mesh.Refresh();")) return nullptr;
    Notify(NotifyModelChanged, 0);
    return nullptr;
}

BKIT_HANDLER(MeshDump) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: dumpmesh();\nUsage: dumpmesh(filename);"))
        return nullptr;
    std::string path;
    if (call.Size() == 0) {
        bkit::PathChoice choice;
        choice.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
        choice.extension = "txt";
        choice.save = true;
        if (!bkit::AskFilePath(choice, DumpFileName("_mesh"), path)) return nullptr;
    } else if (!call.Read(bkit::Str(0, "Invalid filename argument", path))) {
        return nullptr;
    }
    File f{tovrix::OpenOutputStream(path, "w")};
    if (!f) return bkit::Fail(tovrix::WithLinkReason("Can not open file for writing.", errno));
    CKorvanDoc* doc = Doc();
    if (!doc) return nullptr;
    const DemV::ZOzi& model = doc->m_dem;
    std::fprintf(f.get(), "nNodes = %lld\niNode\tx\ty\tz\n", static_cast<long long>(model.m_aNodes.size()));
    for (std::size_t i = 0; i < model.m_aNodes.size(); ++i) {
        const auto& p = model.m_aNodes[i];
        std::fprintf(f.get(), "%d\t%g\t%g\t%g\n", static_cast<int>(i), p.x, p.y, p.z);
    }
    std::fprintf(f.get(), "nElems = %lld\niElem\tnNodes\tiNode1\tiNode2\t...\n",
                 static_cast<long long>(model.m_aElems.size()));
    for (std::size_t k = 0; k < model.m_aElems.size(); ++k) {
        DemV::CVirtualElem* e = model.m_aElems[k];
        const int n = e ? static_cast<int>(e->GetNodeCount()) : 0;
        std::fprintf(f.get(), "%d\t%d", static_cast<int>(k), n);
        for (int j = 0; j < n; ++j) std::fprintf(f.get(), "\t%d", static_cast<int>(e->GetNode(j)));
        std::fprintf(f.get(), "\n");
    }
    return nullptr;
}

}  // namespace vistal
