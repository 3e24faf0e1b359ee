// A message in both languages: its English text and its Chinese text (UTF-8), kept together at
// the line that shows it and chosen by the language index of the host record
// (IKernelCommon::m_iLanguage, set by the shell: tovrix-console --lang, the GUI's LangID).
// Each layer picks through its own reach of that one record: Kernel_Tr (kernel), bkit::Tr
// (plug-ins), DemV::Tr (runtime). Both texts of a pair take the same printf arguments; the
// compiler checks each against them.
#pragma once

#include "tovrix/kernel_common.h"

namespace tovrix {

struct TextPair {
    const char* english;
    const char* chinese;
};

__attribute__((format_arg(2), format_arg(3))) inline const char* Pick_Text(int language, const char* english,
                                                                           const char* chinese) {
    return language == LANG_CHINESE ? chinese : english;
}

inline const char* Pick_Text(int language, const TextPair& text) {
    return Pick_Text(language, text.english, text.chinese);
}

}  // namespace tovrix
