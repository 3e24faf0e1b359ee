// The model view without a window: an EGL surfaceless (Mesa) compatibility context with our own
// framebuffer, drawing the document through CModelRenderer. Each operation makes the context
// current on the calling thread and releases it before returning, so the view may be used from
// whichever thread runs the closure. The console creates it for its document; it registers with
// the document's display part for the update hints.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/doc_display.h"
#include "runtime/display/model_renderer.h"

class COffscreenModelView : public IDisplayView {
public:
    explicit COffscreenModelView(CDocDisplay& display);
    ~COffscreenModelView() override;
    COffscreenModelView(const COffscreenModelView&) = delete;
    COffscreenModelView& operator=(const COffscreenModelView&) = delete;

    static constexpr int kDefaultWidth = 800, kDefaultHeight = 600;

    // Creates the context and a framebuffer of width x height; false with GetLastError telling why.
    // Rendering, images and videos create it at the default size when it does not exist yet.
    bool Create(int width, int height);
    bool IsCreated() const { return m_pEgl != nullptr; }
    // New size of the view (the framebuffer is made anew).
    bool Resize(int width, int height);
    const std::string& GetLastError() const { return m_strError; }
    // "Compatibility" or "Core" and the GL version text of the context.
    std::string GetProfile();

    // One frame into the framebuffer; returns the GL error of that frame (0 none), which is
    // printed once per kind and cleared.
    unsigned Render();
    // The view's pixels, top row first, red, green, blue (3 bytes) after a Render.
    std::vector<unsigned char> ReadRgb();
    // Writes the view as JPEG ("jpg", "jpeg") or TIFF ("tif", "tiff"), extension in any case; 0
    // done, 1 failure (GetLastError), 2 an extension of no image kind (nothing written).
    int DrawImage(const std::string& path, const std::string& ext, int quality);
    // Records result steps first..last (last -1: to the end) of the result server at fps frames a
    // second; the shown step is restored. 0 done, else GetLastError tells why.
    int RecordResultVideo(const std::string& path, double fps, std::int64_t first, std::int64_t last);

    // Runs fn with the context current (for tests and closures that draw).
    template <class Fn>
    void WithContext(Fn fn) {
        if (MakeCurrent()) {
            fn();
            Release();
        }
    }

    CModelRenderer& Renderer() { return m_oRenderer; }
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

    // IDisplayView
    void OnDocUpdate(int hint) override;
    void Redraw() override {}
    void FitScene(const double box[6]) override;

private:
    struct Egl;
    bool EnsureContext();
    bool MakeCurrent();
    void Release();

    CDocDisplay& m_display;
    std::unique_ptr<Egl> m_pEgl;
    CModelRenderer m_oRenderer;
    int m_iWidth = 0, m_iHeight = 0;
    std::string m_strError;
};
