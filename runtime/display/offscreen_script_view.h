// The script view of the console: the offscreen view of the document. Nothing tells the console
// of model changes, so before it draws it rebuilds the model's buffers once the model's node or
// element count differs from what it last built. Lives as long as the offscreen view.
#pragma once

#include <cstdint>

#include "runtime/display/offscreen_view.h"
#include "runtime/display/script_view.h"

class COffscreenScriptView : public IScriptView {
public:
    COffscreenScriptView(COffscreenModelView& view, CDocDisplay& display)
        : m_view(view), m_display(display) {}

    bool InContext(const std::function<void(CModelRenderer&)>& fn) override;
    void RedrawNow() override {}
    void ClientSize(int& width, int& height) override;
    int SaveImage(const std::string& path, const std::string& kind, int quality, std::string& error) override;
    bool ReadFrame(unsigned char* bgr, int width, int height, std::string& error) override;

private:
    // Creates the view at its default size when needed and brings the buffers up to the model.
    bool Prepare(std::string* error);

    COffscreenModelView& m_view;
    CDocDisplay& m_display;
    bool m_bBuilt = false;
    std::uint64_t m_nNodes = 0, m_nElems = 0;
};
