// doc.ImpGmsh3D: the solid elements of a Gmsh mesh file become the document's model.
#include <cstdio>
#include <string>

#include "bindings/runtime/vistal.h"
#include "platform/input_file.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"
#include "runtime/model/model.h"

namespace vistal {

// Imports a mesh file into the document's model, taking the path from the single argument or, with
// no argument, from the file dialog. The path is opened once as a check, the model is filled under
// its write lock, and the change is notified last, so listeners are told only after the import has
// returned.
BKIT_HANDLER(DocImpGmsh3D) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() > 1) {
        bkit::OutputText("Usage: doc.ImpGmsh3D();\nUsage: doc.ImpGmsh3D(strFile);\r\n");
        return nullptr;
    }
    std::string path;
    if (call.Size() == 1) {
        if (!call.Read(bkit::Str(0, "Invalid file name.", path))) return nullptr;
    } else {
        bkit::PathChoice choice;
        choice.filter = "Gmsh Mesh File (*.msh)|*.msh|All Files (*.*)|*.*||";
        choice.extension = "msh";
        if (!bkit::AskFilePath(choice, path)) return nullptr;
    }
    std::FILE* file = tovrix::OpenInputStream(path, tovrix::kMeshFileBound);
    if (!file) return bkit::Fail("Can not open file.");
    // The stream served only to show that the file opens; ImportGmsh3D is given the path, not this
    // handle.
    std::fclose(file);
    CKorvanDoc* doc = Doc();
    if (!doc) return nullptr;
    {
        DemV::CModelWriteLock lock(doc->m_dem);
        doc->m_dem.ImportGmsh3D(path.c_str());
    }
    Notify(NotifyModelChanged, 0);
    return nullptr;
}

}  // namespace vistal
