// A plain engine native, registered straight with the engine and bypassing the callback layer:
// the yardstick the native-call bench times beside a host callback doing the same work.
#pragma once

#include "scripthost/engine/engine_api.h"

// Sets as the named property of the object a function that returns its first argument plus one
// (a number argument; anything else counts as 0).
JsErrorCode JsDefinePlainIncrement(JsValueRef object, const char16_t* name);
