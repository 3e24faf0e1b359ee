// The display part of a model document: turns the runtime model, the result steps and the
// drawing sets into the document's primitive buffers (CDisplayRecords) and tells its views. The
// shell creates one per document after the document and gives it with CKorvanDoc::SetDisplayPart;
// it holds no GL object. GUI thread only (the console's main thread). Lock order: the result
// server's section (held by the callers of the result builders), then the model's first and
// second sections (taken by the builders), then a drawing set's lock alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/document/display_records.h"

class CKorvanDoc;
namespace UniRst {
class CVarSet;
}

// A view that shows the document (the offscreen view, the window's model view).
class IDisplayView {
public:
    virtual ~IDisplayView() = default;
    // 1 the model box changed (set the scene box), 17 re-centre on the displayed box.
    virtual void OnDocUpdate(int hint) = 0;
    virtual void Redraw() = 0;
    // Frame the box (x min, x max, y min, y max, z min, z max).
    virtual void FitScene(const double box[6]) = 0;
};

// Values of one result variable over the model's elements, from memory or from the file pair.
class CStepValues {
public:
    virtual ~CStepValues() = default;
    virtual bool Has(std::uint64_t elem) const = 0;
    virtual int PerElem() const = 0;
    virtual int CompCount() const = 0;
    // 0 for a component not below CompCount.
    virtual double Get(std::uint64_t elem, int comp, int slot) const = 0;
    // First value bytes of an element (used flags).
    virtual const std::uint8_t* Bytes(std::uint64_t elem) const = 0;
};

class CDocDisplay : public IDocDisplayPart {
public:
    explicit CDocDisplay(CKorvanDoc& doc);
    ~CDocDisplay() override;
    CDocDisplay(const CDocDisplay&) = delete;
    CDocDisplay& operator=(const CDocDisplay&) = delete;

    void AddView(IDisplayView* view);
    void RemoveView(IDisplayView* view);

    // IDocDisplayPart
    void OnModelChanged() override;
    void GenResultPrims(bool fromFile) override;
    void GenDrawLines() override;
    void RedrawModel() override;
    void FitView() override;
    void UpdateAllViews(int hint) override;

    // The document's material information and group colours for a changed model (those read
    // with a document are kept once).
    void UpdateMatInfo();
    // Model faces, line elements, particles and section cuts; bRegen recounts and resizes. With
    // a result stream open, its shown step: the shown variable as contours (result display) and
    // the shape displaced by the display scale; the step's own range becomes the variable's.
    void GenPrim(bool bRegen) override;
    // Wire frame of faces not shared within a group; model box and centre; first section point.
    void GenPrimFrm();
    // Faces and wire frame at factor times the model, boxes scaled; 0.
    int ScalePrims(double factor);
    // Contours of the shown step held in memory (caller holds the result server's section).
    void GenPrimRst(bool bRegen);
    // Contours of the shown step read back from the result file pair (same lock).
    void GenPrimUvr(bool bRegen);
    // The outer faces and edges of the shown elements with the result stream's shown step, as
    // GenPrim; bTakeRange false keeps the variable's stored range. Redraws the views.
    void GenDynResultPrim(bool bRegen, bool bTakeRange);

    // With defer set, result primitives asked for while no view is added wait for the first
    // view (the console, which draws nothing until a picture is asked for); the last request
    // is built just before that view is added.
    void SetDeferWithoutViews(bool defer) { m_bDeferWithoutViews = defer; }

    CKorvanDoc& Doc() { return m_doc; }
    // Problems of the last build, counted ("GenPrim err #2100" and "#2123").
    int GetPolyErrors() const { return m_nPolyErrors; }
    int GetEdgeCutErrors() const { return m_nEdgeCutErrors; }

private:
    struct BuildInput;
    void Build(const BuildInput& in, bool bRegen);
    void BuildResult(const UniRst::CVarSet* set, const CStepValues* shown, const CStepValues* disp,
                     const CStepValues* used, int comp, std::int64_t step, double time, bool bRegen,
                     bool itemMissing);
    void ReportBuildErrors();
    void BuildModel(bool bRegen, bool bTakeRange);
    void BuildResultPrims(bool fromFile);

    CKorvanDoc& m_doc;
    bool m_bDeferWithoutViews = false;
    int m_iPendingResult = -1;  // fromFile of the result build waiting for a view, -1 none
    std::vector<IDisplayView*> m_vViews;
    int m_nPolyErrors = 0;
    int m_nEdgeCutErrors = 0;
};

// Intersection of the line P0 + t D with the plane through Q of normal N: 1 with X and t, or 0
// (X = P0, t = 0) when the line counts as parallel.
int IntersectEdgePlane(const double* p0, const double* d, const double* q, const double* n, double* x,
                       double& t, double tolerance);

// Orders the cut points of one element into a section polygon about normal n, dropping
// degenerate and coincident points. Returns the ordered indices (empty when fewer than three
// remain); manyPoints is set when more than six points are left unsorted.
std::vector<int> OrderSectionPolygon(const std::vector<std::array<double, 3>>& points, const double* n,
                                     bool& manyPoints);
