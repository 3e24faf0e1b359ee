#include "runtime/document/document_file.h"

#include <sstream>

#include "platform/input_file.h"
#include "platform/replace_file.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/output_loss.h"

int OpenDocumentFile(CKorvanDoc& doc, const std::string& path, std::string& tail) {
    std::string bytes;
    if (!tovrix::ReadInputFile(path, tovrix::kBinaryFileBound, bytes)) {
        doc.ShowMessage("Error! The model document " + path + " cannot be read.", "", tovrix::MB_OK);
        return 1;
    }
    std::istringstream in(std::move(bytes));
    const int result = doc.LoadDoc(in);
    if (result != 0) {
        // The loader's own message (a wrong version, a damaged model) does not name the file.
        doc.ShowMessage("Error! The model document " + path + " cannot be read.", "", tovrix::MB_OK);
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
    if (why.empty() && tovrix::WriteFileReplacing(path, out.str(), why)) return true;
    tovrix::NoteLostOutput(path);
    doc.ShowMessage("Error! The model document " + path + " could not be saved: " + why + ".", "",
                    tovrix::MB_OK);
    return false;
}
