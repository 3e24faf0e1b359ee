// Recording a document's result steps into an AVI video, for any view: the offscreen view and
// the window's model view give the frame drawing; the steps shown, the recorder and the shown
// step restored afterwards are the same for both.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CKorvanDoc;

struct CResultVideo {
    std::string m_strPath;
    double m_dFrameRate = 15.0;
    std::uint64_t m_nFirst = 0;
    std::uint64_t m_nLast = ~0ull;  // the last step recorded (all remaining by default)
    bool m_bHideExcavated = false;  // a result stream's steps apply their stage's visibility
    // Draws the shown step and fills frame (width x height, bottom row first, blue, green, red,
    // rows of width x 3 bytes); false ends the recording with the error it sets.
    std::function<bool(unsigned char* frame, int width, int height, std::string& error)> m_fnFrame;
    // Asked before every step; true ends the recording (Escape in the window).
    std::function<bool()> m_fnStop;
};

// Records the steps of the document's result source (0 its open result stream, otherwise, or
// without a stream, its result store) from a view of viewWidth x viewHeight (the video's size: each rounded
// down to a multiple of 4). The shown step, the groups' visibility and the used-only choice are restored. 0
// done (also when stopped); 1 with error set.
int RecordResultSteps(CKorvanDoc& doc, int viewWidth, int viewHeight, const CResultVideo& video,
                      std::string& error);
