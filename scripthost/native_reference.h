// Native object references: script strings of 12 UTF-16 units, 8 carrying the bytes of an
// object's address and 4 the marker "QARNObj*". A reference is only honoured for an object in
// the table of live native objects: the owner registers an object before it hands out a
// reference and unregisters it before deleting it, so a forged or stale string is refused and
// never dereferenced. The table may be changed from any thread.
#pragma once

#include "scripthost/engine/engine_api.h"
#include "tovrix/qarn_object.h"

void JsRegisterNativeObject(CQarnObject* object);
void JsUnregisterNativeObject(CQarnObject* object);
bool JsIsLiveNativeObject(const void* address);

// The reference string of a registered object; JsErrorInvalidArgument for any other pointer.
JsErrorCode JsPointerToReference(CQarnObject* object, JsValueRef* reference);

// Decodes a reference: the engine's code when the value is not a string, 0x1000C when it is not
// 12 units ending in the marker, JsErrorInvalidArgument when it names no live object; the
// pointer is left untouched on failure.
JsErrorCode JsReferenceToPointer(JsValueRef value, CQarnObject** object);

// The decoding alone, on characters: 0 and the address for a marked 12-unit text, else 0x1000C.
JsErrorCode DecodeNativeReference(const char16_t* text, std::size_t length, const void** address);
