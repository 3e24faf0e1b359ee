// What the runtime model needs of the document that holds it: which model is current (the element
// class's tag operations by name work on it), where output-window text goes, and the language of
// the model's own texts. The model document fills the record when it opens or becomes current and
// clears the model pointer when it closes; all of it is used on the thread that rewrites the model.
#pragma once

#include "tovrix/message_text.h"

namespace tovrix {
class IHostServices;
}

namespace DemV {

class ZOzi;

struct CModelHost {
    ZOzi* m_pModel = nullptr;                             // model of the current document, or null
    void (*m_pfnOutputText)(const char* text) = nullptr;  // output window; null: text is dropped
    int m_iLanguage = 0;                                  // 0 English, 1 Chinese
    tovrix::IHostServices* m_pHost = nullptr;             // message boxes; null: printed to stderr
};

// The process-wide host record of the runtime model.
CModelHost& ModelHost();

// Appends UTF-8 text to the output window through the host (nothing without one).
void ModelOutputText(const char* text);

// A modal message box of the host (printed to stderr without one).
void ModelMessageBox(const char* text);

// The English or the Chinese text of a pair, by the host's language.
__attribute__((format_arg(1), format_arg(2))) inline const char* Tr(const char* english,
                                                                    const char* chinese) {
    return tovrix::Pick_Text(ModelHost().m_iLanguage, english, chinese);
}

// The model's string resources 106, 107 and 113 in the host's language; empty for other ids.
const char* ModelString(int id);

}  // namespace DemV
