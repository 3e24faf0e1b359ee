// The runtime binding vistal.tpq: global utilities, timers, result variables and the `result`,
// `doc` and `sel` objects over the open model document. InitJsInterface keeps the host records;
// every handler runs on the engine thread and starts with the kit's run-control test.
#pragma once

#include <string>

#include "bindings/kit/binding_kit.h"

class CKorvanDoc;
class CQarnObject;
class CSelections;
struct IKernelIndividual;
namespace UniRst {
class CVarSet;
}

namespace vistal {

// The host records kept by InitJsInterface.
CKorvanDoc* Doc();
IKernelIndividual* Individual();
// The current result set, read through the individual record at each use (null when none).
UniRst::CVarSet* ResultSet();
// Posts a notification code to the GUI thread (nothing without a tree).
void Notify(unsigned code, long long param = 0);
// Whether a tree receives the notifications (a closure is handed over only then).
bool HasTree();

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
}  // namespace sel

}  // namespace vistal
