/*
 * Keeps one host record for the whole process and sends the model's output text, message boxes and
 * string lookups through it. The record is built on first use and fetched anew at each call, so a
 * change of host or language takes effect with the next call.
 */
#include "runtime/model/model_host.h"

#include <cstdio>
#include <string>

#include "tovrix/host_services.h"

namespace DemV {

CModelHost& ModelHost() {
    static CModelHost host;
    return host;
}

void ModelOutputText(const char* text) {
    CModelHost& host = ModelHost();
    if (host.m_pfnOutputText && text) host.m_pfnOutputText(text);
}

void ModelMessageBox(const char* text) {
    CModelHost& host = ModelHost();
    if (host.m_pHost) {
        // Null text becomes an empty message here, while ModelOutputText drops it.
        host.m_pHost->ShowMessage(text ? text : "", std::string(), tovrix::MB_OK);
        return;
    }
    std::fprintf(stderr, "%s\n", text ? text : "");
    std::fflush(stderr);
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
