// The runtime's abstract object base: what a native object reference points at. Script
// `print` shows such an object by its GetDetail text. Derived classes own their data; the
// base has none. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

// 16-byte class identifier (the usual GUID layout: Data1, Data2, Data3 little-endian, then 8 bytes).
struct CGuid {
    std::uint8_t m_aBytes[16] = {};
    friend bool operator==(const CGuid&, const CGuid&) = default;
};

class CQarnObject {
public:
    virtual ~CQarnObject() = default;
    virtual CGuid GetGuid() const = 0;
    virtual const char* GetTypeStr() const = 0;
    virtual int GetDetail(std::string& text) const = 0;  // long description; 0 when done
    virtual int GetBref(std::string& text) const = 0;    // one-line description; 0 when done
    // 0 copied, 1 the other object is of another class, 2 not supported.
    virtual int Copy(const CQarnObject& other) { return 2; }
};
