#include "runtime/document/document_file.h"

#include <sstream>

#include "platform/content_check.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "platform/replace_file.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/output_loss.h"
#include "tovrix/message_text.h"

namespace {

// The refusal of a document that cannot be read, in the document's language.
void ShowUnreadable(CKorvanDoc& doc, const std::string& path) {
    doc.ShowMessage(tovrix::FormatC(tovrix::Pick_Text(doc.m_oCommon.m_iLanguage,
                                                      "Error! The model document %s cannot be read.",
                                                      "错误！模型文档 %s 无法读取。"),
                                    path.c_str()),
                    "", tovrix::MB_OK);
}

}  // namespace

namespace {

// The tag of the check section a document ends with (written since documents carry it).
constexpr char kDocumentCheckTag[8] = {'T', 'V', 'X', 'D', 'O', 'C', 'K', '1'};

}  // namespace

int OpenDocumentFile(CKorvanDoc& doc, const std::string& path, std::string& tail) {
    std::string bytes;
    if (!tovrix::ReadInputFile(path, tovrix::kBinaryFileBound, bytes)) {
        ShowUnreadable(doc, path);
        return 1;
    }
    // A document with its check is read only when its bytes still give it; one without (written
    // before documents carried it) is read as before.
    std::size_t contentSize = bytes.size();
    if (tovrix::CheckContents(bytes, kDocumentCheckTag, contentSize) == tovrix::ContentCheckState::Fails) {
        doc.ShowMessage("Error! The model document " + path +
                            " is damaged: its contents do not match the check saved with them. The document "
                            "is not opened.",
                        "", tovrix::MB_OK);
        return 1;
    }
    bytes.resize(contentSize);
    std::istringstream in(std::move(bytes));
    const int result = doc.LoadDoc(in);
    if (result != 0) {
        // The loader's own message (a wrong version, a damaged model) does not name the file.
        ShowUnreadable(doc, path);
        return result;
    }
    const std::string& all = in.str();
    const std::streamoff at = in.tellg();
    tail = at >= 0 && static_cast<std::size_t>(at) <= all.size() ? all.substr(static_cast<std::size_t>(at))
                                                                 : std::string();
    return 0;
}

bool SaveDocumentFile(CKorvanDoc& doc, const std::string& path, const std::string& tail) {
    std::ostringstream out;
    doc.SaveDoc(out);
    if (tail.empty())
        out.write("\0\0", 2);
    else
        out << tail;
    std::string why = out ? std::string() : std::string("the document could not be written to memory");
    std::string bytes = out.str();
    tovrix::AppendContentCheck(bytes, kDocumentCheckTag);
    if (why.empty() && tovrix::WriteFileReplacing(path, bytes, why)) return true;
    tovrix::NoteLostOutput(path);
    doc.ShowMessage("Error! The model document " + path + " could not be saved: " + why + ".", "",
                    tovrix::MB_OK);
    return false;
}
