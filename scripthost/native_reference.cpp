/*
 * Carries native objects through script as 12-unit strings: eight units hold the address, one byte
 * each, and four hold a fixed marker. A process-wide set under one mutex records the registered
 * objects, and an object must be in it before a reference can be made. Reading a reference back
 * checks the string's form first, then looks the address up in the set before giving out a
 * pointer.
 */
#include "scripthost/native_reference.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// "QARNObj*", two characters per unit, the first in the low byte.
constexpr char16_t kMarker[4] = {0x4151, 0x4E52, 0x624F, 0x2A6A};
// Fixed high bytes of the address units, so that no unit is ever zero.
constexpr std::uint16_t kHighBytes[8] = {0x08, 0x02, 0x05, 0x04, 0x04, 0x01, 0x04, 0x08};

std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_set<const void*>& LiveObjects() {
    static std::unordered_set<const void*> table;
    return table;
}

}  // namespace

// Registrations are not counted: after two for one object, a single unregister removes it.
void JsRegisterNativeObject(CQarnObject* object) {
    if (!object) return;
    std::lock_guard<std::mutex> guard(TableLock());
    LiveObjects().insert(object);
}

void JsUnregisterNativeObject(CQarnObject* object) {
    std::lock_guard<std::mutex> guard(TableLock());
    LiveObjects().erase(object);
}

bool JsIsLiveNativeObject(const void* address) {
    std::lock_guard<std::mutex> guard(TableLock());
    return LiveObjects().count(address) != 0;
}

// Success says nothing about the object: the address may not be registered and must not be
// dereferenced on this result alone.
JsErrorCode DecodeNativeReference(const char16_t* text, std::size_t length, const void** address) {
    if (!text || length != 12) return JsErrorArgumentNotObject;
    if (std::memcmp(text + 8, kMarker, sizeof kMarker) != 0) return JsErrorArgumentNotObject;
    std::uintptr_t value = 0;
    for (int k = 0; k < 8; ++k) value |= static_cast<std::uintptr_t>(text[k] & 0xFF) << (8 * k);
    *address = reinterpret_cast<const void*>(value);
    return JsNoError;
}

JsErrorCode JsPointerToReference(CQarnObject* object, JsValueRef* reference) {
    if (!reference) return JsErrorNullArgument;
    if (!JsIsLiveNativeObject(object)) return JsErrorInvalidArgument;
    const auto value = reinterpret_cast<std::uintptr_t>(object);
    char16_t units[12];
    // Byte k, lowest first, goes into unit k under its fixed high byte: a lowest byte of 0x10
    // gives 0x0810, and 0x00 gives 0x0800.
    for (int k = 0; k < 8; ++k)
        units[k] = static_cast<char16_t>(((value >> (8 * k)) & 0xFF) | (kHighBytes[k] << 8));
    std::memcpy(units + 8, kMarker, sizeof kMarker);
    return JsPointerToString(units, 12, reference);
}

JsErrorCode JsReferenceToPointer(JsValueRef value, CQarnObject** object) {
    if (!object) return JsErrorNullArgument;
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    if (JsErrorCode c = JsStringToPointer(value, &chars, &length); c != JsNoError) return c;
    const void* address = nullptr;
    if (JsErrorCode c = DecodeNativeReference(chars, length, &address); c != JsNoError) return c;
    // The set is queried directly because JsIsLiveNativeObject takes this same non-recursive
    // mutex.
    std::lock_guard<std::mutex> guard(TableLock());
    if (!LiveObjects().count(address)) return JsErrorInvalidArgument;
    *object = static_cast<CQarnObject*>(const_cast<void*>(address));
    return JsNoError;
}
