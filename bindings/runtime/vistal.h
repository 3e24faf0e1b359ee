// The runtime binding vistal.tpq: global utilities, timers, result variables and the `result`,
// `doc` and `sel` objects over the open model document. InitJsInterface keeps the host records;
// every handler runs on the engine thread and starts with the kit's run-control test.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bindings/kit/binding_kit.h"

class CKorvanDoc;
class CQarnObject;
class CSelections;
class IScriptView;
struct IKernelIndividual;
namespace UniRst {
class CVarSet;
}

namespace vistal {

// The host records kept by InitJsInterface.
CKorvanDoc* Doc();
// The name a save dialog offers for a dump of the document: its file's name without folder and
// extension ("Untitled" for a new model) followed by suffix.
std::string DumpFileName(const char* suffix);
IKernelIndividual* Individual();
// The current result set, read through the individual record at each use (null when none).
UniRst::CVarSet* ResultSet();
// Posts a notification code to the GUI thread (nothing without a tree).
void Notify(unsigned code, long long param = 0);
// Whether a tree receives the notifications (a closure is handed over only then).
bool HasTree();
// The view the `view` object drives (null when the shell gave none).
IScriptView* ScriptView();
// Runs fn(arg) where the display lives: through the tree's channel (posted, or sent and waited
// for), or at once on this thread without a tree. fn owns arg.
void RunClosure(void (*fn)(void*), void* arg, bool wait);
// Sets the tree's check marks from the document's display flags (the tree's thread).
void UpdateTreeChecks();
// Whether a value is the global token object of that name (by identity).
bool IsToken(JsValueRef value, const char16_t* name);
// An object type: a token node, face, elem, intface or its name in any case; false otherwise.
bool ReadObjType(JsValueRef value, int& type);
// The accessor property draw.AutoZoom on the draw object (engine thread, context current).
void DefineAutoZoom(JsValueRef drawObject);
// The plug-in's drawing colour back to white and an open recording closed (load and unload).
void ResetDrawColour();
void CloseRecording();
// Closes a file written anew by a dump. When a write or the close failed (a full disk, a file
// size limit) the cut file is removed and "Error! The file \"<path>\" could not be written
// completely: <reason>" raised; false then.
bool CloseDumpFile(std::FILE* file, const std::string& path);

// A particle file as doc.ReadPar reads it.
struct ParticleFileResult {
    int count = 0;
    std::vector<float> positions, sizes;
    std::vector<std::uint8_t> colours;
    double min[3] = {}, max[3] = {};
};
// 0 read; 1 no "Total Ball No" count (or a negative one); 2 a bad record.
int ReadParticleFile(std::FILE* f, ParticleFileResult& out);

// The reference of channel `index` of the document (a handle registered in the table of live
// native objects); raises `failText` when it cannot be made.
JsValueRef ChannelReference(int index, std::string_view failText = "Invalid return value.");
// The channel that a reference's address names: a live handle of a channel that exists; null for
// anything else (forged, stale, or another object). Engine thread.
CSelections* ChannelOfReference(const void* address);
// Every reference handed out so far stops naming a channel: call after the list was resized or
// replaced.
void RetireChannelReferences();

// Global functions.
BKIT_HANDLER(Abort);
BKIT_HANDLER(Pause);
BKIT_HANDLER(Alert);
BKIT_HANDLER(Msg);
BKIT_HANDLER(Sleep);
BKIT_HANDLER(PickFile);
BKIT_HANDLER(SetCurDir);
BKIT_HANDLER(GetCurDir);
BKIT_HANDLER(Pwd);
BKIT_HANDLER(Sys);
JsValueRef ActiveXObject(JsValueRef, bool construct, JsValueRef* argv, unsigned short argc, void*);
BKIT_HANDLER(RefCopy);
JsValueRef Timer(JsValueRef, bool construct, JsValueRef* argv, unsigned short argc, void*);

// Result variables and the result and doc objects.
BKIT_HANDLER(DelVar);
BKIT_HANDLER(DefVar2);
BKIT_HANDLER(PutStep3);
BKIT_HANDLER(PutStep2);
BKIT_HANDLER(ResultDump);
BKIT_HANDLER(ResultClear);
BKIT_HANDLER(ResultShowStep);
BKIT_HANDLER(ResultGetStepNum);
BKIT_HANDLER(DocImpGmsh3D);
BKIT_HANDLER(DocCalcDone);
BKIT_HANDLER(ResultImport);
BKIT_HANDLER(DocReadPar);
BKIT_HANDLER(VwctrlUpdate);
BKIT_HANDLER(MeshRefresh);
BKIT_HANDLER(MeshDump);

// The selection object.
namespace sel {
BKIT_HANDLER(ref);
BKIT_HANDLER(dump);
BKIT_HANDLER(restore);
BKIT_HANDLER(set);
BKIT_HANDLER(ren);
BKIT_HANDLER(chn);
BKIT_HANDLER(name);
BKIT_HANDLER(size);
BKIT_HANDLER(resize);
BKIT_HANDLER(add);
BKIT_HANDLER(sub);
BKIT_HANDLER(inter);
BKIT_HANDLER(group);
BKIT_HANDLER(new_);
BKIT_HANDLER(box);
BKIT_HANDLER(sphere);
BKIT_HANDLER(cyl);
BKIT_HANDLER(pick);
}  // namespace sel

namespace draw {
BKIT_HANDLER(point);
BKIT_HANDLER(line3d);
BKIT_HANDLER(polygon);
BKIT_HANDLER(clear);
BKIT_HANDLER(setcolor);
BKIT_HANDLER(Set);
BKIT_HANDLER(Get);
BKIT_HANDLER(commit);
}  // namespace draw

namespace view {
BKIT_HANDLER(SetActive);
BKIT_HANDLER(SetBkColor);
BKIT_HANDLER(Pan);
BKIT_HANDLER(Zoom);
BKIT_HANDLER(Rotate);
BKIT_HANDLER(RotateR);
BKIT_HANDLER(Cut);
BKIT_HANDLER(Section);
BKIT_HANDLER(SaveJpeg);
BKIT_HANDLER(SaveTiff);
BKIT_HANDLER(BeginRec);
BKIT_HANDLER(RecFrame);
BKIT_HANDLER(EndRec);
}  // namespace view

}  // namespace vistal
