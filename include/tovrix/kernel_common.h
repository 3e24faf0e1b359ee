// Host records given to every plug-in and to the kernel when a model document opens.
// The shell owns them for the life of the document; receivers keep plain pointers.
#pragma once

#include <cstdint>

#include "tovrix/host_services.h"

class CKorvanDoc;
class CModelView;
class CDispCtrl;
class IScriptView;
namespace UniRst {
class CVarSet;
}

namespace tovrix {
enum Language : int { LANG_ENGLISH = 0, LANG_CHINESE = 1 };
}

// The host record shared by every plug-in: document, model view, tree, language index.
struct IKernelCommon {
    CKorvanDoc* m_pDoc = nullptr;
    CModelView* m_pModelView = nullptr;
    CDispCtrl* m_pDispCtrl = nullptr;
    int m_iLanguage = tovrix::LANG_ENGLISH;
    tovrix::IHostServices* m_pHost = nullptr;  // message box, output pane, run-control word
    IScriptView* m_pScriptView = nullptr;      // what the script view object drives (none: no view)
};

// A plug-in's logo: width in pixels and 64 rows of 32-bit pixels.
struct CLogoData {
    int m_iWidth = 0;
    std::uint32_t* m_pPixels = nullptr;  // 64 * m_iWidth pixels, row-major
};

// The per-plug-in host record: current result set and logo.
struct IKernelIndividual {
    UniRst::CVarSet* m_pVarSet = nullptr;
    CLogoData m_oLogo;
};
