// Result variables: one named category of per-element values.
//
// A record is plain data: an 8-byte type tag followed by NComp x NPerElem values of one numeric type,
// component-major. The tag names a type descriptor kept by the runtime library for the life of the
// process, so records may be byte-copied, stored in raw buffers and read after the library that
// instantiated the class has gone; there is no dispatch pointer inside a record.
//
// CBaseVar is the view every holder of a record uses; TVar<NComp, NPerElem, T, Id, Kind> is the
// prototype class a producer instantiates, names with SetNames and hands to CVarSet::AllocElemVar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/document/result_value.h"

namespace UniRst {

// What a record's tag stands for. Descriptors are registered once and never move or die.
struct VarTypeDesc {
    std::string name;
    std::vector<std::string> compNames;  // NComp entries
    int compCount = 0;
    int perElemCount = 0;
    int valueSize = 0;
    std::uint16_t valueType = VT_EMPTY;  // VT_R8, VT_R4, VT_I1, VT_UI1 or VT_BOOL
    int kind = 1;
};

// Registers a descriptor and returns its tag (never 0). Each class registers once per process.
std::uint64_t RegisterVarType(const VarTypeDesc& desc);
// Replaces the names of a registered type; the counts never change.
void RenameVarType(std::uint64_t tag, const std::string& name, const std::vector<std::string>& compNames);
// Replaces one component name (the plot label of a universal property).
void SetVarTypeCompName(std::uint64_t tag, int comp, const std::string& name);

class CBaseVar {
public:
    std::string GetName() const;
    int GetPerElemCount() const;
    int GetCompCount() const;
    int GetRecordSize() const;  // 8 + NComp * NPerElem * value size
    int GetKind() const;
    std::string GetCompName(int comp) const;
    Variant GetVariant(int comp, int slot) const;
    float GetFloat(int comp, int slot) const;
    float GetFloatBounded(int comp, int slot) const;  // 0 when comp >= NComp
    double GetDouble(int comp, int slot) const;
    double GetDoubleBounded(int comp, int slot) const;
    void* GetData() { return reinterpret_cast<unsigned char*>(this) + kHeadSize; }
    const void* GetData() const { return reinterpret_cast<const unsigned char*>(this) + kHeadSize; }
    int GetValueSize() const;
    // Type code of the values as recorded in result files (boolean recorded as unsigned byte).
    std::uint16_t GetValueType() const;
    // True when the tag names a registered type.
    bool IsValid() const;

    static constexpr int kHeadSize = 8;

protected:
    CBaseVar() = default;
    explicit CBaseVar(std::uint64_t tag) { std::memcpy(m_aTag, &tag, sizeof(tag)); }
    const VarTypeDesc* Desc() const;

private:
    // Type tag, kept as bytes: records of byte values follow one another at odd strides.
    unsigned char m_aTag[8] = {};
};
static_assert(sizeof(CBaseVar) == CBaseVar::kHeadSize && alignof(CBaseVar) == 1);

template <int NComp, int NPerElem, typename T, int Id, int Kind>
class TVar : public CBaseVar {
    static_assert(NComp > 0 && NComp < 256 && NPerElem > 0 && NPerElem < 65536);
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, float> || std::is_same_v<T, char> ||
                      std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> ||
                      std::is_same_v<T, bool>,
                  "result values are double, float, char, unsigned char or bool");

public:
    static constexpr int kValueCount = NComp * NPerElem;

    TVar() : CBaseVar(Tag()) {
        static_assert(sizeof(TVar) == kHeadSize + sizeof(m_aValues), "values follow the tag without padding");
        std::memset(m_aValues, 0, sizeof(m_aValues));
    }

    // Names of the class. Call before the first prototype is made; a later call renames the type.
    static void SetNames(const std::string& name, const std::vector<std::string>& compNames) {
        Names().name = name;
        Names().compNames = compNames;
        Names().compNames.resize(NComp);
        RenameVarType(Tag(), Names().name, Names().compNames);
    }
    static void SetCompName(int comp, const std::string& name) { SetVarTypeCompName(Tag(), comp, name); }

    T& Value(int comp, int slot) { return m_aValues[comp * NPerElem + slot]; }
    const T& Value(int comp, int slot) const { return m_aValues[comp * NPerElem + slot]; }

private:
    // Hidden: each library that instantiates a class registers its own type, so two libraries
    // may name classes of equal template arguments differently.
    __attribute__((visibility("hidden"))) static VarTypeDesc& Names() {
        static VarTypeDesc desc;
        return desc;
    }
    static VarTypeDesc MakeDesc() {
        VarTypeDesc desc = Names();
        desc.compNames.resize(NComp);
        desc.compCount = NComp;
        desc.perElemCount = NPerElem;
        desc.valueSize = sizeof(T);
        desc.kind = Kind;
        if constexpr (std::is_same_v<T, double>)
            desc.valueType = VT_R8;
        else if constexpr (std::is_same_v<T, float>)
            desc.valueType = VT_R4;
        else if constexpr (std::is_same_v<T, unsigned char>)
            desc.valueType = VT_UI1;
        else if constexpr (std::is_same_v<T, bool>)
            desc.valueType = VT_BOOL;
        else
            desc.valueType = VT_I1;
        return desc;
    }
    __attribute__((visibility("hidden"))) static std::uint64_t Tag() {
        static const std::uint64_t tag = RegisterVarType(MakeDesc());
        return tag;
    }

    T m_aValues[kValueCount];
};

}  // namespace UniRst
