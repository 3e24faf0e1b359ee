// The script view of the GUI program: what the script `view` object asks of the model view,
// done on the GUI thread (the notification channel runs the closures there). A child object of
// the model view, so it goes with the view; the view's frame hands it to the plug-ins through
// IKernelCommon::m_pScriptView.
#pragma once

#include <QObject>
#include <QPointer>

#include "runtime/display/script_view.h"

class CModelView;

class CScriptViewPort : public QObject, public IScriptView {
public:
    explicit CScriptViewPort(CModelView* view);

    bool InContext(const std::function<void(CModelRenderer&)>& fn) override;
    void RedrawNow() override;
    void ClientSize(int& width, int& height) override;
    int SaveImage(const std::string& path, const std::string& kind, int quality, std::string& error) override;
    bool ReadFrame(unsigned char* bgr, int width, int height, std::string& error) override;
    void Activate() override;
    void TakeScreenshot() override;
    // view.Cut() and view.Section() without arguments: the section page, as the menu's Section... does.
    void SectionCommand() override;

private:
    QPointer<CModelView> m_pView;
};
