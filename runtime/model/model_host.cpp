#include "runtime/model/model_host.h"

namespace DemV {

CModelHost& ModelHost() {
    static CModelHost host;
    return host;
}

void ModelOutputText(const char* text) {
    CModelHost& host = ModelHost();
    if (host.m_pfnOutputText && text) host.m_pfnOutputText(text);
}

const char* ModelString(int id) {
    const bool chinese = ModelHost().m_iLanguage == 1;
    switch (id) {
        case 106:
            return chinese ? "此文件格式是一个错误的版本格式。"
                           : "The file format is of a wrong version and is not supported.";
        case 107:
            return chinese ? "常规" : "General";
        case 113:
            return chinese ? "文件格式是另一个产品的文件格式。"
                           : "The file format is of a different product.";
        default:
            return "";
    }
}

}  // namespace DemV
