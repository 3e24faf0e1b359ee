// Ids of the items nearest to a point, and single values of elements, faces, nodes and springs
// by name.
#include <string>

#include "bindings/solver/kelmor_methods.h"
#include "kernel/solver/model_values.h"
#include "kernel/solver/nearest_items.h"

using namespace bkit;

namespace kelmor {

namespace {

const std::string kNameText = "Invalid msValueName argument\r\n";
const std::string kIdConvertText = "invalid value argument when converting.\r\n";

// x, y, z at positions first .. first + 2.
bool ReadPoint(const Call& call, int first, double p[3]) {
    // first is 0 for the three nearest-id getters and 1 in GetFaceID, where argument 0 is the
    // element.
    return call.Read(
        {Num(first, "xcoord", p[0]), Num(first + 1, "ycoord", p[1]), Num(first + 2, "zcoord", p[2])});
}

using NearestFn = int (*)(double, double, double, int32_t*);

// The id getters: without an item the kernel writes no id, and the script receives 0, which
// names no item (ids are 1-based).
JsValueRef NearestId(JsValueRef* argv, unsigned short argc, const char* usage, NearestFn nearest) {
    // One body for elements, nodes and springs; the kernel search arrives as nearest. AtLeast(3)
    // lets further arguments through, and they are not read.
    Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(3, usage)) return nullptr;
    double p[3];
    if (!ReadPoint(call, 0, p)) return nullptr;
    int32_t id = 0;
    // The return value is not used; the id alone tells whether something was found.
    nearest(p[0], p[1], p[2], &id);
    return Number(id, kIdConvertText);
}

}  // namespace

BKIT_HANDLER(GetElemID) {
    return NearestId(argv, argc, "Usage: kelmor.GetElemID(xcoord,ycoord,zcoord);\r\n", GetElementIDNearCoord);
}

BKIT_HANDLER(GetNodeID) {
    return NearestId(argv, argc, "Usage: kelmor.GetNodeID(xcoord,ycoord,zcoord);\r\n", GetNodeIDNearCoord);
}

BKIT_HANDLER(GetSpringID) {
    return NearestId(argv, argc, "Usage: kelmor.GetSpringID(xcoord,ycoord,zcoord);\r\n",
                     GetSpringIDNearCoord);
}

// Has its own body instead of using NearestId because the kernel call takes the element in front
// of the point.
BKIT_HANDLER(GetFaceID) {
    // No run-control test here: a pending request is honoured by the next method that tests it.
    Call call(argv, argc);
    if (!call.AtLeast(4, "Usage: kelmor.GetFaceID(ElementID,xcoord,ycoord,zcoord);\r\n")) return nullptr;
    int32_t element = 0;
    double p[3];
    if (!call.Read(Int(0, "ElementID", element)) || !ReadPoint(call, 1, p)) return nullptr;
    // If the kernel call writes no face, this 0 is what the script gets.
    int32_t face = 0;
    GetFaceIDNearCoord(element, p[0], p[1], p[2], &face);
    return Number(face, kIdConvertText);
}

BKIT_HANDLER(GetElemValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(2, "Usage: kelmor.GetElemValue(ispring,msValueName[,iflag]);\r\n"))
        return nullptr;
    // Component 1 is used when the script gives no iflag.
    int32_t id = 0, component = 1;
    std::string name;
    if (!call.Read(Int(0, "ispring", id))) return nullptr;
    // The id is tested before the name is read, so a negative id is reported even when the name is
    // bad as well.
    if (id < 0) return Fail("ielem argument must be positive.\r\n");
    if (!call.Read(Str(1, kNameText, name))) return nullptr;
    if (call.Size() == 3 && !call.Read(Int(2, "iflag", component))) return nullptr;
    double value = 0.0;
    // Nonzero is the kernel's failure signal. The script then gets an error, so the initial 0.0 of
    // value cannot pass for a result.
    if (GetElementValue(id, name.c_str(), component, &value) != 0)
        return FailWithReason("Failed to get parameter.\r\n");
    return Number(value);
}

BKIT_HANDLER(GetElemFaceValue) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3, 4}, "Usage: kelmor.GetElemFaceValue(ielem,iface,msValueName[,iflag]);\r\n"))
        return nullptr;
    int32_t element = 0, face = 0, component = 1;
    std::string name;
    if (!call.Read(Int(0, "ispring", element))) return nullptr;
    if (element < 0) return Fail("ielem argument must be positive.\r\n");
    if (!call.Read({Int(1, "iface", face), Str(2, kNameText, name)})) return nullptr;
    // The face number shifts the later arguments by one compared with GetElemValue: the name is
    // argument 2 and iflag is argument 3, present when the size is 4.
    if (call.Size() == 4 && !call.Read(Int(3, "iflag", component))) return nullptr;
    double value = 0.0;
    if (GetElementFaceValue(element, face, name.c_str(), component, &value) != 0)
        return FailWithReason("Failed to get parameter.\r\n");
    return Number(value);
}

BKIT_HANDLER(GetNodeValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: kelmor.GetNodeValue(inode,msValueName[,iflag]);\r\n"))
        return nullptr;
    int32_t node = 0, component = 1;
    std::string name;
    if (!call.Read(Int(0, "inode", node))) return nullptr;
    // Node ids are 1-based, so 0 is refused along with the negative numbers.
    if (node <= 0) return Fail("inode argument must be positive.\r\n");
    if (!call.Read(Str(1, kNameText, name))) return nullptr;
    if (call.Size() == 3 && !call.Read(Int(2, "iflag", component))) return nullptr;
    double value = 0.0;
    // The leading :: reaches the kernel function. Inside namespace kelmor the plain name would
    // find this handler first. GetElementValue needs no such prefix because its handler has a
    // different name.
    if (::GetNodeValue(node, name.c_str(), component, &value) != 0)
        return FailWithReason("Failed to get parameter.\r\n");
    return Number(value);
}

BKIT_HANDLER(GetSpringValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(2, "Usage: kelmor.GetSpringValue(ispring,msValueName[,iflag]);\r\n"))
        return nullptr;
    int32_t spring = 0, component = 1;
    std::string name;
    if (!call.Read(Int(0, "ispring", spring))) return nullptr;
    if (spring < 0) return Fail("ispring argument must be positive.\r\n");
    if (!call.Read(Str(1, kNameText, name))) return nullptr;
    if (call.Size() == 3 && !call.Read(Int(2, "iflag", component))) return nullptr;
    double value = 0.0;
    // The handler shares its name with the kernel function, hence the :: again.
    if (::GetSpringValue(spring, name.c_str(), component, &value) != 0)
        return FailWithReason("Failed to get parameter.\r\n");
    return Number(value);
}

BKIT_HANDLER(SetElemValue) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(3, "Usage: kelmor.SetElemValue(ielem,msValueName,fValue[,iflag]);\r\n"))
        return nullptr;
    int32_t element = 0, component = 1;
    std::string name;
    double value = 0.0;
    if (!call.Read(Int(0, "ielem", element))) return nullptr;
    if (element < 0) return Fail("ielem argument must be positive.\r\n");
    // Name and value are read in one step after the id test; iflag, the last argument, is optional
    // and read after them.
    if (!call.Read({Str(1, kNameText, name), Num(2, "fValue", value)})) return nullptr;
    if (call.Size() == 4 && !call.Read(Int(3, "iflag", component))) return nullptr;
    // The kernel wants the component before the value, while the script gives the value first.
    // int32_t and double convert to each other, so a swapped pair compiles: component 2 and value
    // 0.5 would turn into component 0 and value 2.
    SetElementValue(element, name.c_str(), component, value);
    return nullptr;
}

BKIT_HANDLER(SetNodeValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(3, "Usage: kelmor.SetNodeValue(inode,msValueName,fValue[,flag]);\r\n"))
        return nullptr;
    int32_t node = 0, component = 1;
    std::string name;
    double value = 0.0;
    if (!call.Read(Int(0, "inode", node))) return nullptr;
    if (node <= 0) return Fail("inode argument must be positive.\r\n");
    if (!call.Read({Str(1, kNameText, name), Num(2, "fValue", value)})) return nullptr;
    // With three arguments component stays 1; with four it is taken from argument 3.
    if (call.Size() == 4 && !call.Read(Int(3, "iflag", component))) return nullptr;
    ::SetNodeValue(node, name.c_str(), component, value);
    return nullptr;
}

BKIT_HANDLER(SetSpringValue) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(3, "Usage: kelmor.SetSpringValue(ispring,msValueName,fValue[,iflag]);\r\n"))
        return nullptr;
    int32_t spring = 0, component = 1;
    std::string name;
    double value = 0.0;
    if (!call.Read(Int(0, "ispring", spring))) return nullptr;
    if (spring < 0) return Fail("ispring argument must be positive.\r\n");
    if (!call.Read({Str(1, kNameText, name), Num(2, "fValue", value)})) return nullptr;
    // Everything is read and tested before the kernel call, so a bad value or iflag leaves the
    // spring unchanged.
    if (call.Size() == 4 && !call.Read(Int(3, "iflag", component))) return nullptr;
    ::SetSpringValue(spring, name.c_str(), component, value);
    return nullptr;
}

}  // namespace kelmor
