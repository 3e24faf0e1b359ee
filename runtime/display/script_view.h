// What the script `view` object asks of a model view, whichever shell shows it: the offscreen
// view of the console or the window of the GUI. The shell gives one through
// IKernelCommon::m_pScriptView for the life of the document; the calls run where the view
// lives (the GUI thread, or the console's engine thread while the console's main thread waits).
#pragma once

#include <functional>
#include <string>

class CModelRenderer;

class IScriptView {
public:
    virtual ~IScriptView() = default;
    // Runs fn with the view's rendering context current; false (fn not run) without a window.
    virtual bool InContext(const std::function<void(CModelRenderer&)>& fn) = 0;
    // Draws the view at once.
    virtual void RedrawNow() = 0;
    // The view's client size in pixels (0 x 0 without a window).
    virtual void ClientSize(int& width, int& height) = 0;
    // Writes the view as an image of kind "jpg" or "tif": 0 written, 1 failure (error says why).
    virtual int SaveImage(const std::string& path, const std::string& kind, int quality,
                          std::string& error) = 0;
    // width x height pixels of the last drawing from the lower-left corner: blue, green, red,
    // rows padded to 4 bytes, bottom row first. False with error when there is nothing to read.
    virtual bool ReadFrame(unsigned char* bgr, int width, int height, std::string& error) = 0;
    // The model window comes to the front; the "Take Screenshot" and "Section" commands of the
    // window. Without a window they do nothing.
    virtual void Activate() {}
    virtual void TakeScreenshot() {}
    virtual void SectionCommand() {}
};
