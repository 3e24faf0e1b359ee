// Particle and particle-contact values by name, and the particle nearest a point.
#include <string>

#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_props.h"
#include "kernel/particles/pb_contacts.h"

using namespace bkit;

namespace sabulo {

namespace {

// Shared by the getters of this file for the last step, turning a kernel number into a script
// number.
constexpr char kConvertText[] = "invalid value argument when converting.\r\n";
constexpr char kGetText[] = "Failed to get parameter.\r\n";

// Particle and contact numbers start at 1, so 0 and negative values are refused. The bool result
// lets the check stand inside an && chain between two reads.
bool Positive(int32_t value, const char* text) {
    if (value > 0) return true;
    Fail(text);
    return false;
}

}  // namespace

BKIT_HANDLER(GetParticleID) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: sabulo.GetParticleID(<fx, fy, fz>);\r\n")) return nullptr;
    double x, y, z;
    if (!call.Read({Num(0, "fx", x), Num(1, "fy", y), Num(2, "fz", z)})) return nullptr;
    // A result of 0 or below means that no particle was found; it becomes an error rather than a
    // number, so a script cannot take it for an ID.
    const int id = GetParticleIDValue(x, y, z);
    if (id <= 0) return Fail("No available particle ID\r\n");
    return Number(id, kConvertText);
}

// The usage line names the method itself, so that a script can find the method it shows.
BKIT_HANDLER(GetParticleValue) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3}, "Usage: sabulo.GetParticleValue(<IDNo, msValueName[,iflag]>);\r\n"))
        return nullptr;
    // The flag keeps the value 1 when the script leaves out the optional last argument.
    int32_t id, flag = 1;
    std::string name;
    // The order of the chain is the order of the error messages: the ID is read and checked before
    // the name is looked at. The flag is read only when a third argument is there, since slot 2
    // does not exist in a call with two.
    if (!call.Read(Int(0, "IDNo", id)) || !Positive(id, "Particle IDNo argument must be positive.\r\n") ||
        !call.Read(Str(1, "Invalid msValueName argument.\r\n", name)) ||
        (call.Size() == 3 && !call.Read(Int(2, "iflag", flag))))
        return nullptr;
    double value = 0.0;
    // The leading :: is needed. Inside namespace sabulo the plain name finds this handler, not the
    // kernel function of the same name. A result other than 0 means failure, and then the 0.0 in
    // value is not handed out.
    if (::GetParticleValue(id, name.c_str(), flag, &value) != 0) return FailWithReason(kGetText);
    return Number(value, kConvertText);
}

BKIT_HANDLER(SetParticleValue) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3, 4}, "Usage: sabulo.SetParticleValue(<IDNo, msValueName, fValue [,iflag]>);\r\n"))
        return nullptr;
    int32_t id, flag = 1;
    std::string name;
    double value;
    // The new value takes slot 2, so the flag moves to slot 3 and is read only in a call with four
    // arguments.
    if (!call.Read(Int(0, "IDNo", id)) || !Positive(id, "Particle IDNo argument must be positive.\r\n") ||
        !call.Read({Str(1, "Invalid msValueName argument.\r\n", name), Num(2, "fValue", value)}) ||
        (call.Size() == 4 && !call.Read(Int(3, "iflag", flag))))
        return nullptr;
    // Here too :: reaches the kernel function instead of the handler. The kernel is called only
    // after each argument has been read, so a bad flag changes nothing.
    Refused(::SetParticleValue(id, name.c_str(), flag, value), "Failed to run sabulo.SetParticleValue.\r\n");
    return nullptr;
}

namespace {

using ContactGetter = int (*)(int32_t, int32_t, const char*, int32_t, double*);
using ContactSetter = int (*)(int32_t, int32_t, const char*, int32_t, double);

// ID, ICon, msValueName[, iflag]: one value of one contact of a particle.
JsValueRef Get_Contact_Value(JsValueRef* argv, unsigned short argc, const char* usage, const char* idText,
                             ContactGetter get) {
    // Common body of the PP, PBlock and PFace getters. They differ in the usage line, the text for
    // a bad ID and the kernel function, which come in as parameters.
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3, 4}, usage)) return nullptr;
    int32_t id, contact, flag = 1;
    std::string name;
    // Both numbers are checked before the name is read. The text for the ID comes from the caller
    // because the getters word it differently; the one for ICon is the same for each.
    if (!call.Read(Int(0, "ID", id)) || !Positive(id, idText) || !call.Read(Int(1, "ICon", contact)) ||
        !Positive(contact, "ICon argument must be positive.\r\n") ||
        !call.Read(Str(2, "Invalid msValueName argument.\r\n", name)) ||
        (call.Size() == 4 && !call.Read(Int(3, "iflag", flag))))
        return nullptr;
    double value = 0.0;
    // The pointer stands for one of the kernel getters; as with the particle values, 0 is success
    // and anything else gives an error instead of a number.
    if (get(id, contact, name.c_str(), flag, &value) != 0) return FailWithReason(kGetText);
    return Number(value, kConvertText);
}

// ID, ICon, msValueName, fValue[, iflag]: writes one value of one contact of a particle.
JsValueRef Set_Contact_Value(JsValueRef* argv, unsigned short argc, const char* usage, ContactSetter set) {
    // Counterpart of Get_Contact_Value for writing. The value adds a slot, so the counts are 4 and
    // 5 and the flag sits in slot 4 instead of 3.
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4, 5}, usage)) return nullptr;
    int32_t id, contact, flag = 1;
    std::string name;
    double value;
    if (!call.Read(Int(0, "ID", id)) || !Positive(id, "Particle ID argument must be positive.\r\n") ||
        !call.Read(Int(1, "ICon", contact)) || !Positive(contact, "ICon argument must be positive.\r\n") ||
        !call.Read({Str(2, "Invalid msValueName argument.\r\n", name), Num(3, "fValue", value)}) ||
        (call.Size() == 5 && !call.Read(Int(4, "iflag", flag))))
        return nullptr;
    // The setter's status is passed to Refused, and the script gets undefined whether or not the
    // write was accepted.
    Refused(set(id, contact, name.c_str(), flag, value), "Failed to set the contact value.\r\n");
    return nullptr;
}

}  // namespace

// The kernel function must match ContactGetter exactly, as its address is passed; &:: keeps the
// name from meaning this handler.
BKIT_HANDLER(GetPPContactValue) {
    return Get_Contact_Value(argv, argc,
                             "Usage: sabulo.GetPPContactValue(<ID, ICon, msValueName[,iflag]>);\r\n",
                             "Particle ID argument must be positive.\r\n", &::GetPPContactValue);
}

BKIT_HANDLER(SetPPContactValue) {
    return Set_Contact_Value(argv, argc,
                             "Usage: sabulo.SetPPContactValue(<ID, ICon, msValueName, fValue [,iflag]>);\r\n",
                             &::SetPPContactValue);
}

BKIT_HANDLER(GetPBlockContactValue) {
    return Get_Contact_Value(argv, argc,
                             "Usage: sabulo.GetPBlockContactValue(<ID, ICon, msValueName[,iflag]>);\r\n",
                             "Particle argument must be positive.\r\n", &::GetPBlockContactValue);
}

// The setters need no text for the ID, since Set_Contact_Value uses one wording for each kind of
// contact.
BKIT_HANDLER(SetPBlockContactValue) {
    return Set_Contact_Value(
        argv, argc, "Usage: sabulo.SetPBlockContactValue(<ID, ICon, msValueName, fValue [,iflag]>);\r\n",
        &::SetPBlockContactValue);
}

BKIT_HANDLER(GetPFaceContactValue) {
    return Get_Contact_Value(argv, argc,
                             "Usage: sabulo.GetPFaceContactValue(<ID, ICon, msValueName[,iflag]>);\r\n",
                             "Particle argument must be positive.\r\n", &::GetPFaceContactValue);
}

BKIT_HANDLER(SetPFaceContactValue) {
    return Set_Contact_Value(
        argv, argc, "Usage: sabulo.SetPFaceContactValue(<ID, ICon, msValueName, fValue [,iflag]>);\r\n",
        &::SetPFaceContactValue);
}

}  // namespace sabulo
