/*
 * Records a range of result steps into an AVI file: a step is made the document's shown step,
 * drawn through the caller's frame callback into one reused buffer, then handed to the recorder.
 * Steps come from the open result stream or, failing that, from the result store. Showing steps
 * changes the document's display state, so that state is saved before the loop and put back after
 * the recorder is closed, whether the loop finished, was stopped or failed.
 */
#include "runtime/display/result_video.h"

#include <vector>

#include "runtime/display/avi_recorder.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model_host.h"

int RecordResultSteps(CKorvanDoc& doc, int viewWidth, int viewHeight, const CResultVideo& video,
                      std::string& error) {
    CDispDocState& state = doc.DispState();
    // Source 0 records its open result stream; without one (a console document) the result store.
    const bool stream = state.m_iResultSource == 0 && doc.m_dem.m_pMsrFile;
    UniRst::CUniResultSvr* server = doc.m_pResultSvr;
    if ((!stream && !server) || !video.m_fnFrame) {
        error = DemV::Tr("There is no result to record.", "没有可录制的结果。");
        return 1;
    }
    CAviRecorder avi;
    // The rate is passed in thousandths of a frame per second, rounded: 15.0 becomes 15000.
    avi.SetRate(static_cast<std::uint32_t>(video.m_dFrameRate * 1000 + 0.5));
    avi.SetBitmapHeader(viewWidth, viewHeight);
    avi.SetFileName(video.m_strPath);
    if (avi.Open() != 0) {
        error = avi.GetLastError();
        return 1;
    }
    const CBitmapInfoHeader& bih = *avi.GetBitmapHeader();
    std::vector<unsigned char> frame(bih.biSizeImage);
    const std::int64_t shown = state.m_nShownStep;
    CDisplayRecords& d = doc.m_oDisplay;
    const bool usedOnly = d.m_bUsedOnly;
    std::vector<bool> groupShown;
    for (const DemV::CGroupSet& g : doc.m_dem.m_aGroups) groupShown.push_back(g.m_bShow != 0);
    // A negative count is clamped to 0 first; cast to unsigned it would turn into a huge number of
    // steps.
    const std::uint64_t count =
        stream ? doc.m_dem.m_nMsrFrames
               : static_cast<std::uint64_t>(std::max<std::int64_t>(server->GetStepCount(), 0));
    int rc = 0;
    for (std::uint64_t m = video.m_nFirst; m < count && m <= video.m_nLast; ++m) {
        if (video.m_fnStop && video.m_fnStop()) break;
        if (stream) {
            doc.SetDynResultEx(m, state.m_iShownVar, video.m_bHideExcavated, false, 0, nullptr);
        } else if (server->SetCurDrawingStep(static_cast<std::int64_t>(m)) != 0) {
            error = "Step " + std::to_string(m) + " cannot be shown.";
            rc = 1;
            break;
        }
        if (!video.m_fnFrame(frame.data(), bih.biWidth, bih.biHeight, error)) {
            rc = 1;
            break;
        }
        if (avi.AddFrame(frame.data()) < 0) {
            error = avi.GetLastError();
            rc = 1;
            break;
        }
    }
    // Close runs after a failure too, but its error is reported only when none came before, so the
    // first cause is kept.
    if (avi.Close() != 0 && rc == 0) {
        error = avi.GetLastError();
        rc = 1;
    }
    {
        DemV::CModelWriteLock lock(doc.m_dem);
        // Bounded by both sizes, in case the group list changed length while steps were shown.
        for (std::size_t g = 0; g < groupShown.size() && g < doc.m_dem.m_aGroups.size(); ++g)
            doc.m_dem.m_aGroups[g].m_bShow = groupShown[g] ? 1 : 0;
    }
    d.m_bUsedOnly = usedOnly;
    if (shown >= 0) {
        if (stream)
            doc.SetDynResultEx(static_cast<std::uint64_t>(shown), state.m_iShownVar, false, true, 0, nullptr);
        else
            server->SetCurDrawingStep(shown);
    }
    return rc;
}
