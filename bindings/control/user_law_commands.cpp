// The user-law library commands of `dyna`: loading and freeing the library, its user values
// and its two command entries.
#include <string>
#include <vector>

#include "bindings/control/dyna_methods.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/core/user_law.h"

using namespace bkit;

namespace dyna {

// Gives scripts access to a user-law library through five handlers that share one path: wrap the
// arguments in a Call, check their count, read them into locals, then make one kernel call. A
// failed check or read returns before the kernel is reached. Loading, freeing and setting values
// hand nothing back to the script, while the two command handlers raise a failure when the kernel
// answers -1.
BKIT_HANDLER(LoadUDF) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: dyna.LoadUDF(dllName);\r\n")) return nullptr;
    std::string name;
    if (!call.Read(Str(0, "Invalid strModelName argument.\r\n", name))) return nullptr;
    UserDefFunctionLoad(name.c_str());  // the kernel reports every outcome itself
    return nullptr;
}

BKIT_HANDLER(FreeUDF) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: dyna.FreeUDF(<[dllName]>);\r\n")) return nullptr;
    // This default is used only when the script passes no argument, since the read below runs only
    // at a size of 1.
    std::string name = "CustomModel.dll";
    if (call.Size() == 1 && !call.Read(Str(0, "Invalid strModelName argument.\r\n", name))) return nullptr;
    UserDefFunctionFree(name.c_str());
    return nullptr;
}

BKIT_HANDLER(SetUDFValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: dyna.SetUDFValue(<afValue[]>);\r\n")) return nullptr;
    std::vector<double> values;
    if (!call.Read(Open(0, "invalid afValue[] argument.\n", values))) return nullptr;
    // The kernel receives a bare pointer into this local vector, which is destroyed when the
    // handler returns.
    SetUserDefValue(values.data(), static_cast<int32_t>(values.size()));
    return nullptr;
}

BKIT_HANDLER(RunUDFCmd) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: dyna.RunUDFCmd(<cmdName>);\r\n")) return nullptr;
    std::string command;
    if (!call.Read(Str(0, "Invalid cmdName argument.\r\n", command))) return nullptr;
    if (UserDefFunction_Execute(command) == -1) return Fail("Fail to run dyna.RunUDFCmd(<cmdName>);\r\n");
    return nullptr;
}

BKIT_HANDLER(RunUDFCmdAdv) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, "Usage: dyna.RunUDFCmdAdv( <cmdName [,aPara[]]>);\r\n"))
        return nullptr;
    std::string command;
    std::vector<double> parameters;
    if (!call.Read(Str(0, "Invalid cmdName argument.\r\n", command))) return nullptr;
    // With one argument the vector stays empty and is still passed on, so the kernel call has the
    // same form either way.
    if (call.Size() == 2 && !call.Read(Open(1, "invalid aPara[] argument.\n", parameters))) return nullptr;
    double result = 0.0;
    if (UserDefFunction_Execute_Advanced(command, parameters, &result) == -1)
        return Fail("Fail to run dyna.RunUDFCmdAdv( <cmdName [,aPara[]]>);\r\n");
    return Number(result);
}

}  // namespace dyna
