// The runtime's abstract object base: what a native object reference points at. Script
// `print` shows such an object by its GetDetail text. Derived classes own their data; the
// base has none. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

struct CGuid {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
    friend bool operator==(const CGuid&, const CGuid&) = default;
};

class CQarnObject {
public:
    virtual ~CQarnObject() = default;
    virtual CGuid GetGuid() const = 0;
    virtual const char* GetTypeStr() const = 0;
    virtual void GetDetail(std::string& text) const = 0;  // long description
    virtual void GetBref(std::string& text) const = 0;    // one-line description
    virtual int Copy(CQarnObject& other) { return 2; }    // 0 copied, non-zero refused (2: not supported)
};
