// Selections: typed, named lists of (element, local node or face) entries of the runtime model.
// They are plain values: the queries and picking create them, the document keeps named ones,
// the operators combine them into new values, and the model stores them inside its records.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "runtime/model/model_array.h"
#include "tovrix/qarn_object.h"

// One selection entry.
struct CNodePos {
    std::uint32_t m_uElem = 0xFFFFFFFFu;  // index into the model's element array
    std::int8_t m_cLocal = -1;            // local node, local face, or nothing for elements

    CNodePos() = default;
    CNodePos(std::uint32_t elem, std::int8_t local) : m_uElem(elem), m_cLocal(local) {}
    friend bool operator==(const CNodePos&, const CNodePos&) = default;
};

class CNodePosArray : public DemV::CModelArray<CNodePos> {
public:
    using DemV::CModelArray<CNodePos>::CModelArray;
};

class CSelections : public CQarnObject, public CNodePosArray {
public:
    enum ESelType : std::int32_t {
        SEL_NONE = -1,
        SEL_NODES = 0,
        SEL_FACES = 1,
        SEL_ELEMS = 2,
        SEL_INTERFACES = 3,  // interface index lists of the view
        SEL_PICK = 256,      // picks served by the model's pick callback
    };

    static const CGuid mstc_oGuid;  // {A1D1EED4-526F-402C-BE06-87D92864EE1C}

    ESelType m_eType = SEL_NONE;  // the creator sets the kind
    std::string m_strName;

    CSelections() = default;
    explicit CSelections(ESelType type) : m_eType(type) {}
    CSelections(const CSelections&) = default;
    CSelections& operator=(const CSelections&) = default;

    CGuid GetGuid() const override { return mstc_oGuid; }
    const char* GetTypeStr() const override { return "CSelections"; }
    int GetDetail(std::string& text) const override;
    int GetBref(std::string& text) const override;
    int Copy(const CQarnObject& other) override;

    // Union, difference and intersection of selections of one kind. Mixed kinds are refused
    // with a line in the output window and give a copy of the left operand.
    CSelections operator+(const CSelections& other) const;
    CSelections operator-(const CSelections& other) const;
    CSelections operator*(const CSelections& other) const;

    // Selection record of the model stream (entries and kind, no name). Read returns 101 and
    // changes nothing when the record is truncated.
    int Write(std::ostream& out) const;
    int Read(std::istream& in);

    // Selection dump record (kind, name of at most 255 bytes, entries). Restore returns 101 and
    // changes nothing when the record is truncated.
    int Dump(std::ostream& out) const;
    int Restore(std::istream& in);
};
