// The document as the result store, the tree and the notification channel see it.
// The model document implements IDispDocument and holds one CDispDocState; both live as long as
// the document. Every call runs on the GUI thread unless it says otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace UniRst {
class CVarSet;
class CUniResultSvr;
}  // namespace UniRst

// Display state of the document that the tree reads and writes (values after construction).
struct CDispDocState {
    int m_iShowMode = 0;  // 0 model shown, 1 result shown
    int m_iShownVar = 0;  // shown result column
    std::int64_t m_nShownStep = -1;
    int m_iResultSource = 0;  // 0 dynamic result stream, 1 result store
    bool m_bShowFrame = false;
    bool m_bShowBoundary = true;
    bool m_bHideExcavated = true;
    bool m_bAutoFit = false;
    int m_iRenderMode = 1;  // 0 linear, 1 quadric, 2 contour
    double m_dDispScale = 1.0;
    double m_dParticleScale = 1.0;
    bool m_bDynStreamOpen = false;  // a dynamic result stream is open in the model
};

class IDispDocument {
public:
    virtual ~IDispDocument() = default;

    virtual CDispDocState& DispState() = 0;
    virtual UniRst::CUniResultSvr* ResultServer() = 0;

    // Model figures; callable from any thread.
    virtual std::uint64_t GetModelElemCount() const = 0;
    virtual std::uint64_t GetModelNodeCount() const = 0;
    virtual std::string GetDocPath() const = 0;

    // Display work behind the notification codes and the step display; empty by default.
    virtual void UpdateAllViews(int hint) {}
    virtual void OnModelChanged() {}                                // code 1
    virtual void OnCalcDone() {}                                    // code 3
    virtual void ShowDynResult() {}                                 // code 4
    virtual void OnSelectionChanged(const std::uint8_t* colour) {}  // code 5, colour may be null
    virtual void RedrawModel() {}                                   // code 6
    virtual void ResetRstSvr() {}                                   // code 7
    virtual void GenDrawLines() {}                                  // codes 8 and 12
    virtual void DoSelPick(int selKind) {}                          // code 10
    virtual void FitView() {}                                       // code 11
    // Contours of the shown step: from the newest snapshot, or from the result file pair.
    virtual void GenResultPrims(bool fromFile) {}
    virtual void UpdateStepCombo(std::int64_t step) {}
};
