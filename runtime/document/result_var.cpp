/*
 * Keeps a registry of result variable types and reads typed values out of records through it.
 * RegisterVarType hands out a tag, a record carries that tag in its first eight bytes, and the
 * CBaseVar methods look the descriptor up from it to learn the layout of the values. Lookups take
 * no lock, while names can change later and are read and written under the registry mutex. An
 * unknown tag yields zeros, empty strings or VT_EMPTY rather than an error.
 */
#include "runtime/document/result_var.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace UniRst {
namespace {

constexpr std::uint64_t kTagMagic = 0x52565455ull << 32;  // high word of every valid tag
// The table has a fixed size so that it never moves while other threads read it without the mutex.
constexpr std::size_t kMaxTypes = 4096;

struct Registry {
    std::mutex mutex;  // guards registration and the names
    std::array<std::atomic<const VarTypeDesc*>, kMaxTypes> types{};
    // Holding pointers keeps each descriptor at its address when this vector grows, so the
    // pointers published in types stay valid.
    std::vector<std::unique_ptr<VarTypeDesc>> owned;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const VarTypeDesc* Lookup(std::uint64_t tag) {
    if ((tag & 0xFFFFFFFF00000000ull) != kTagMagic) return nullptr;
    // The low word is the slot plus one: 1 means slot 0. A low word of 0 wraps to a huge index,
    // which the range check rejects.
    std::uint64_t index = (tag & 0xFFFFFFFFull) - 1;
    if (index >= kMaxTypes) return nullptr;
    // Pairs with the release store in RegisterVarType, so a non-null pointer leads to a fully
    // built descriptor. A slot not yet registered gives null.
    return TheRegistry().types[index].load(std::memory_order_acquire);
}

VarTypeDesc* LookupMutable(std::uint64_t tag) {
    return const_cast<VarTypeDesc*>(Lookup(tag));
}

// Copies the bytes out, so the value need not be aligned for T within the record.
template <typename T>
T LoadValue(const void* data, int index) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(data) + static_cast<std::size_t>(index) * sizeof(T),
                sizeof(T));
    return value;
}

bool InRecord(const VarTypeDesc& d, int index) {
    return index >= 0 && index < d.compCount * d.perElemCount;
}

double ValueAsDouble(const VarTypeDesc& d, const void* data, int index) {
    if (!InRecord(d, index)) return 0.0;
    switch (d.valueType) {
        case VT_R8:
            return LoadValue<double>(data, index);
        case VT_R4:
            return LoadValue<float>(data, index);
        case VT_I1:
            return LoadValue<std::int8_t>(data, index);
        case VT_UI1:
            return LoadValue<std::uint8_t>(data, index);
        case VT_BOOL:
            return LoadValue<std::uint8_t>(data, index) != 0 ? 1.0 : 0.0;
        default:
            return 0.0;
    }
}

}  // namespace

// Takes a copy of desc that lives as long as the registry. Types are never removed, so a tag stays
// valid once issued.
std::uint64_t RegisterVarType(const VarTypeDesc& desc) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (r.owned.size() >= kMaxTypes) throw std::length_error("too many result variable types");
    r.owned.push_back(std::make_unique<VarTypeDesc>(desc));
    std::size_t index = r.owned.size() - 1;
    // Published only after the descriptor is stored in owned, because readers may follow the
    // pointer at once.
    r.types[index].store(r.owned.back().get(), std::memory_order_release);
    return kTagMagic | (index + 1);
}

// Changes names only, never the layout, so existing records stay readable. Surplus names are
// ignored and missing ones leave the old name: two names for three components keep the third.
void RenameVarType(std::uint64_t tag, const std::string& name, const std::vector<std::string>& compNames) {
    VarTypeDesc* d = LookupMutable(tag);
    if (!d) return;
    std::lock_guard lock(TheRegistry().mutex);
    d->name = name;
    for (int c = 0; c < d->compCount && c < static_cast<int>(compNames.size()); ++c)
        d->compNames[c] = compNames[c];
}

void SetVarTypeCompName(std::uint64_t tag, int comp, const std::string& name) {
    VarTypeDesc* d = LookupMutable(tag);
    if (!d || comp < 0 || comp >= d->compCount) return;
    std::lock_guard lock(TheRegistry().mutex);
    d->compNames[comp] = name;
}

// The object is read as raw memory, so its tag must be its first eight bytes.
const VarTypeDesc* CBaseVar::Desc() const {
    std::uint64_t tag;
    std::memcpy(&tag, this, sizeof(tag));
    return Lookup(tag);
}

bool CBaseVar::IsValid() const {
    return Desc() != nullptr;
}

std::string CBaseVar::GetName() const {
    const VarTypeDesc* d = Desc();
    if (!d) return {};
    // The name is copied under the mutex because RenameVarType may be replacing it in another
    // thread.
    std::lock_guard lock(TheRegistry().mutex);
    return d->name;
}

std::string CBaseVar::GetCompName(int comp) const {
    const VarTypeDesc* d = Desc();
    if (!d || comp < 0 || comp >= d->compCount) return {};
    std::lock_guard lock(TheRegistry().mutex);
    return d->compNames[comp];
}

int CBaseVar::GetPerElemCount() const {
    const VarTypeDesc* d = Desc();
    return d ? d->perElemCount : 0;
}

int CBaseVar::GetCompCount() const {
    const VarTypeDesc* d = Desc();
    return d ? d->compCount : 0;
}

// For 6 components, 1 value each and 8 bytes per value this is kHeadSize + 48; an unknown type
// counts as the head alone.
int CBaseVar::GetRecordSize() const {
    const VarTypeDesc* d = Desc();
    return d ? kHeadSize + d->compCount * d->perElemCount * d->valueSize : kHeadSize;
}

int CBaseVar::GetKind() const {
    const VarTypeDesc* d = Desc();
    return d ? d->kind : 0;
}

int CBaseVar::GetValueSize() const {
    const VarTypeDesc* d = Desc();
    return d ? d->valueSize : 0;
}

std::uint16_t CBaseVar::GetValueType() const {
    const VarTypeDesc* d = Desc();
    if (!d) return VT_EMPTY;
    // Booleans are reported as unsigned bytes, the form they are stored in; GetVariant still
    // returns them as VT_BOOL.
    return d->valueType == VT_BOOL ? static_cast<std::uint16_t>(VT_UI1) : d->valueType;
}

Variant CBaseVar::GetVariant(int comp, int slot) const {
    Variant v;
    const VarTypeDesc* d = Desc();
    if (!d) return v;
    // Values are grouped by component: with 4 per component, component 2 slot 1 is index 9.
    int index = comp * d->perElemCount + slot;
    // The slot needs its own check, since slot 4 of 4 would otherwise read the next component's
    // first value.
    if (comp < 0 || slot < 0 || slot >= d->perElemCount || !InRecord(*d, index)) return v;
    v.vt = d->valueType;
    switch (d->valueType) {
        case VT_R8:
            v.dblVal = LoadValue<double>(GetData(), index);
            break;
        case VT_R4:
            v.fltVal = LoadValue<float>(GetData(), index);
            break;
        case VT_I1:
            v.cVal = LoadValue<std::int8_t>(GetData(), index);
            break;
        case VT_UI1:
            v.bVal = LoadValue<std::uint8_t>(GetData(), index);
            break;
        case VT_BOOL:
            v.boolVal = LoadValue<std::uint8_t>(GetData(), index) != 0;
            break;
        default:
            v.vt = VT_EMPTY;
            break;
    }
    return v;
}

double CBaseVar::GetDouble(int comp, int slot) const {
    const VarTypeDesc* d = Desc();
    if (!d || comp < 0 || slot < 0 || slot >= d->perElemCount) return 0.0;
    // A comp that is too large is caught by InRecord inside ValueAsDouble.
    return ValueAsDouble(*d, GetData(), comp * d->perElemCount + slot);
}

float CBaseVar::GetFloat(int comp, int slot) const {
    const VarTypeDesc* d = Desc();
    if (!d || comp < 0 || slot < 0 || slot >= d->perElemCount) return 0.0f;
    int index = comp * d->perElemCount + slot;
    // Stored floats are returned directly; other types go through double and are narrowed.
    if (d->valueType == VT_R4 && InRecord(*d, index)) return LoadValue<float>(GetData(), index);
    return static_cast<float>(ValueAsDouble(*d, GetData(), index));
}

// An unknown type has a component count of 0, so it returns here for comp 0 and up; GetDouble
// handles a negative comp.
double CBaseVar::GetDoubleBounded(int comp, int slot) const {
    return comp >= GetCompCount() ? 0.0 : GetDouble(comp, slot);
}

float CBaseVar::GetFloatBounded(int comp, int slot) const {
    return comp >= GetCompCount() ? 0.0f : GetFloat(comp, slot);
}

}  // namespace UniRst
