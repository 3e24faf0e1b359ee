/*
 * Keeps one dynamically loaded library of user-written laws and routes calls from the kernel into
 * it. Loading fills a single holder in steps: check the file, try it in a child process, open it,
 * look up the entry points, then test that each is present and lies in the library's code. A
 * failure after the open goes through the shared release, so a load leaves either a complete
 * binding or none. From then on the script commands, the cycle step and the law calls test the
 * handle alone before calling through a stored pointer. The module registration at the end hooks
 * the release, the clear and the cycle step into the kernel's own sequence.
 */
#include "kernel/core/user_law.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "platform/dynamic_library.h"
#include "platform/input_file.h"
#include "platform/numbers.h"

// The law calls hand the library a pointer into this vector's storage, so replacing or clearing
// the values while a law runs would leave that pointer dangling.
std::vector<double> User_Values;

namespace {

// The holder: null handle and slots while no library is loaded, all seven set while one is.
struct UserLawLibrary {
    // Stands for the whole binding: callers test this field and then use an entry pointer without
    // a null check of its own.
    void* handle = nullptr;
    UserDefFunction_Execute_Fn execute = nullptr;
    UserDefAdvFunction_Execute_Fn advExecute = nullptr;
    UserDefKernalFunction_Fn kernel = nullptr;
    UserDef_ElemConstitutiveLaw_Fn elemLaw = nullptr;
    UserDef_InterfaceConstitutiveLaw_Fn interfaceLaw = nullptr;
    UserDef_ParticleConstitutiveLaw_Fn particleLaw = nullptr;
    UserDef_MPMConstitutiveLaw_Fn mpmLaw = nullptr;
};

// Written only by the load and by Release_Library. Worker threads read it without a lock, which
// holds as long as neither runs during a loop.
UserLawLibrary UserModelDll;

// A name the library does not export comes back as null, which the load's presence check relies
// on.
template <class Fn>
Fn Bind_Entry(void* handle, const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

// Releases the library if one is loaded and clears the holder; false when the release failed.
bool Release_Library(std::string* error) {
    bool released = true;
    // With no handle, dlclose is skipped and the release counts as successful, so releasing twice
    // is harmless.
    if (UserModelDll.handle && dlclose(UserModelDll.handle) != 0) {
        released = false;
        if (error) {
            // dlerror clears its stored text when read and may return null, so it is called once
            // and the pointer tested before it becomes a string.
            const char* why = dlerror();
            *error = why ? why : "";
        }
    }
    // Runs even when dlclose failed: later calls then see no library, and a new load is accepted.
    UserModelDll = UserLawLibrary{};
    return released;
}

// The text goes behind whatever already waits in the buffer, so earlier messages keep their place
// ahead of it.
void Append_And_Flush(const std::string& text) {
    Message_Buffer += text;
    Flush_Message_To_Host();
}

// Compares the whole name, without regard to case: "CustomModel.DLL" is accepted,
// "./CustomModel.dll" is not. The cast to unsigned char is needed because std::tolower is
// undefined for negative char values other than EOF.
bool Is_Default_Library_Name(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "custommodel" || lower == "custommodel.dll";
}

// A borrowed view, not a copy: it is valid until User_Values next changes, so each law call builds
// a fresh one. With no values the count is 0 and the pointer must not be read.
UdfDoubleList User_Value_List() {
    return {User_Values.data(), static_cast<int32_t>(User_Values.size())};
}

// The seven entry points of a user-law library.
const std::vector<std::string>& Entry_Names() {
    // These names are looked up in the child process before the real load, so they have to stay in
    // step with the names bound in UserDefFunctionLoad; a name missing here would skip that trial.
    static const std::vector<std::string> names = {
        "UserDefFunction_Execute",     "UserDefAdvFunction_Execute",       "UserDefKernalFunction",
        "UserDef_ElemConstitutiveLaw", "UserDef_InterfaceConstitutiveLaw", "UserDef_ParticleConstitutiveLaw",
        "UserDef_MPMConstitutiveLaw"};
    return names;
}

// Passed to the module table as the condition of the cycle step; a setting other than exactly 1
// leaves the step off.
bool User_Kernel_Enabled() {
    return If_Allow_UDF_Kernel == 1;
}

}  // namespace

int UserDefFunctionLoad(const char* pathText) {
    const std::string path = pathText ? pathText : "";
    // Tested before the path is looked at: with a library loaded, even a different or empty path
    // gets this message and 0, and the first binding stays. Changing libraries takes a free first.
    if (UserModelDll.handle) {
        Append_And_Flush(
            tovrix::FormatC(Kernel_Tr("************The library   %s   is loaded already!************\n",
                                      "************动态链接库   %s   早已加载成功!************\n"),
                            path.c_str()));
        return 0;
    }
    // An explicit path only: a bare file name means the file in the current folder, never a
    // library found on the loader's search path.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = nullptr;
    uint64_t size = 0;
    // An empty path would have become "./" above, so it is turned into a failed open here.
    // Otherwise "law.so" is opened as "./law.so", while "/opt/law.so" is used unchanged.
    const int fd = path.empty() ? -1 : tovrix::OpenInputFile(file, tovrix::kLibraryFileBound, &size);
    if (fd >= 0) {
        // The loader is given only a complete shared object of this machine: a cut or foreign
        // file is refused here rather than inside the loader.
        const bool loadable = tovrix::IsLoadableSharedObject(fd, size);
        // The descriptor serves only the check; the child process and dlopen both work from the
        // file name.
        close(fd);
        // A library that passes the check may still crash the loader (a damaged version
        // section), a lookup (a damaged symbol or hash table) or its close (damaged finalisers):
        // it is loaded, looked up and closed once in a child process first, and refused when
        // that dies.
        if (loadable && tovrix::LoadsInChildProcess(file, Entry_Names()))
            handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // An empty path, a file that cannot be opened, a failed check, a failed trial and a refusal by
    // dlopen all arrive here with a null handle and share one message.
    if (!handle) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Loading the library   %s   failed!", "动态链接库   %s   加载失败!"), path.c_str()));
        return -1;
    }
    // Stored before the checks below, because Release_Library closes the handle it finds in the
    // holder.
    UserModelDll.handle = handle;
    UserModelDll.execute = Bind_Entry<UserDefFunction_Execute_Fn>(handle, "UserDefFunction_Execute");
    UserModelDll.advExecute = Bind_Entry<UserDefAdvFunction_Execute_Fn>(handle, "UserDefAdvFunction_Execute");
    UserModelDll.kernel = Bind_Entry<UserDefKernalFunction_Fn>(handle, "UserDefKernalFunction");
    UserModelDll.elemLaw = Bind_Entry<UserDef_ElemConstitutiveLaw_Fn>(handle, "UserDef_ElemConstitutiveLaw");
    UserModelDll.interfaceLaw =
        Bind_Entry<UserDef_InterfaceConstitutiveLaw_Fn>(handle, "UserDef_InterfaceConstitutiveLaw");
    UserModelDll.particleLaw =
        Bind_Entry<UserDef_ParticleConstitutiveLaw_Fn>(handle, "UserDef_ParticleConstitutiveLaw");
    UserModelDll.mpmLaw = Bind_Entry<UserDef_MPMConstitutiveLaw_Fn>(handle, "UserDef_MPMConstitutiveLaw");

    // The order decides which missing entry is reported, since the first one found ends the load.
    // The names here are message text only; the last one differs from the symbol that was looked
    // up.
    const struct {
        bool present;
        const char* shownName;
    } checks[] = {
        {UserModelDll.execute != nullptr, "UserDefFunction_Execute"},
        {UserModelDll.kernel != nullptr, "UserDefKernalFunction"},
        {UserModelDll.elemLaw != nullptr, "UserDef_ElemConstitutiveLaw"},
        {UserModelDll.interfaceLaw != nullptr, "UserDef_InterfaceConstitutiveLaw"},
        {UserModelDll.particleLaw != nullptr, "UserDef_ParticleConstitutiveLaw"},
        {UserModelDll.mpmLaw != nullptr, "UserDef_MPMConstitutiveLaw"},
        {UserModelDll.advExecute != nullptr, "UserDefAdvFunction_Execute_API"},
    };
    for (const auto& check : checks) {
        if (check.present) continue;
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("The arguments of %s in the library do not match those of the kernel; "
                                      "the library is not loaded",
                                      "动态链接库中%s的参数与核心模块中的参数不匹配，动态链接库加载失败"),
                            check.shownName));
        // Closes the library and drops the entries that did bind, so that a later load starts from
        // an empty holder.
        Release_Library(nullptr);
        return -1;
    }
    // An entry point whose symbol was damaged points outside the library's code.
    const struct {
        const void* address;
        const char* name;
    } entries[] = {
        {reinterpret_cast<const void*>(UserModelDll.execute), "UserDefFunction_Execute"},
        {reinterpret_cast<const void*>(UserModelDll.advExecute), "UserDefAdvFunction_Execute"},
        {reinterpret_cast<const void*>(UserModelDll.kernel), "UserDefKernalFunction"},
        {reinterpret_cast<const void*>(UserModelDll.elemLaw), "UserDef_ElemConstitutiveLaw"},
        {reinterpret_cast<const void*>(UserModelDll.interfaceLaw), "UserDef_InterfaceConstitutiveLaw"},
        {reinterpret_cast<const void*>(UserModelDll.particleLaw), "UserDef_ParticleConstitutiveLaw"},
        {reinterpret_cast<const void*>(UserModelDll.mpmLaw), "UserDef_MPMConstitutiveLaw"},
    };
    // Follows the presence check, so no address here is null, and needs the library still open
    // because the test takes its handle.
    for (const auto& entry : entries) {
        if (tovrix::IsInLibraryCode(handle, entry.address)) continue;
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr(
                "The entry point %s of the library   %s   lies outside its code; the library is damaged "
                "and not loaded",
                "入口%s（动态链接库   %s   ）不在其代码中；动态链接库已损坏，未加载"),
            entry.name, path.c_str()));
        Release_Library(nullptr);
        return -1;
    }
    Append_And_Flush(tovrix::FormatC(Kernel_Tr("************The library   %s   is loaded!************\n",
                                               "************动态链接库   %s   加载成功!************\n"),
                                     path.c_str()));
    return 0;
}

int UserDefFunctionFree(const char* nameText) {
    const std::string name = nameText ? nameText : "";
    // A null name was turned into an empty one above and is refused here too, leaving a loaded
    // library in place.
    if (!Is_Default_Library_Name(name)) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("There is no library   %s   !", "暂不包含   %s   这样的动态链接库!"), name.c_str()));
        return 0;
    }
    if (UserModelDll.handle) {
        Release_Library(nullptr);
        Append_And_Flush(
            tovrix::FormatC(Kernel_Tr("************The library   %s   is unloaded!************\n",
                                      "************动态链接库   %s   卸载成功!************\n"),
                            name.c_str()));
    } else {
        Append_And_Flush(
            tovrix::FormatC(Kernel_Tr("************The library   %s   is unloaded already!************\n",
                                      "************动态链接库   %s   早已卸载!************\n"),
                            name.c_str()));
    }
    return 0;
}

int SetUserDefValue(const double* values, int32_t count) {
    // A null array or a count of zero or less empties the list; past this point values + count is
    // a proper range to copy from.
    if (count <= 0 || !values) {
        User_Values.clear();
        return 0;
    }
    // Copies the numbers, so the caller may reuse its array once this returns.
    User_Values.assign(values, values + count);
    return 0;
}

namespace {

// True while the user-law library is loaded; else false after the message, with the
// calculation stopped.
bool Library_Loaded() {
    if (UserModelDll.handle) return true;
    Kernel_MessageBox(
        Kernel_Tr("CustomModel.dll was not loaded, please check!", "CustomModel.dll未成功加载，请检查!"));
    // Set only for a missing library; a command that itself reports -1 returns the error without
    // stopping the calculation.
    Stop_Cal = 1;
    return false;
}

}  // namespace

int UserDefFunction_Execute(const std::string& command) {
    if (!Library_Loaded()) return -1;
    const std::string copy = command;
    // Only -1 counts as failure; other results, positive or negative, are taken as success.
    if (UserModelDll.execute(copy.c_str()) == -1) {
        Kernel_MessageBox(
            Kernel_Tr("Fail occurs when executing custom general function!!", "执行自定义通用函数时出错!!"));
        return -1;
    }
    return 0;
}

int UserDefFunction_Execute_Advanced(const std::string& command, const std::vector<double>& parameters,
                                     double* result) {
    if (!Library_Loaded()) return -1;
    const std::string copy = command;
    const std::vector<double> list = parameters;
    // Points into the local copy of the parameters, so the library may use the list only until the
    // call returns.
    const UdfDoubleList view{list.data(), static_cast<int32_t>(list.size())};
    // The caller's result pointer goes through unchanged: what it holds afterwards is whatever the
    // library wrote, and nothing is written here when no library is loaded.
    if (UserModelDll.advExecute(copy.c_str(), &view, result) == -1) {
        Kernel_MessageBox(
            Kernel_Tr("Fail occurs when executing custom general function!!", "执行自定义通用函数时出错!!"));
        return -1;
    }
    return 0;
}

void UserDef_Kernel_Step() {
    if (!UserModelDll.handle) {
        Kernel_MessageBox(Kernel_Tr(UserLaw_Not_Loaded_Text));
        Stop_Cal = 1;
        return;
    }
    // Passes the addresses of the kernel's iteration and time variables, so the library sees the
    // current values at each step without a new argument.
    if (UserModelDll.kernel(&Iter_Now, &Time_Now) == -1) {
        Kernel_MessageBox(
            Kernel_Tr("Fail occurs when executing custom kernal function!!", "执行自定义内核函数时出错!!"));
        Stop_Cal = 1;
    }
}

void UserLawLibrary_Release() {
    std::string error;
    if (!Release_Library(&error))
        Kernel_MessageBox(tovrix::FormatC("Failed to release the user-defined library: %s", error.c_str()));
    // Swapping with an empty temporary gives the memory back; clear() alone would keep the
    // capacity.
    std::vector<double>().swap(User_Values);
}

// Leaves User_Values alone, so a library loaded after a clear-all receives the values set before
// it.
void UserLawLibrary_Clear() {
    Release_Library(nullptr);
}

bool UserLaw_Loaded() {
    return UserModelDll.handle != nullptr;
}

bool UserLaw_Elem_Call(int32_t elemId, double volume, const double dispGrad[9], const double strainInc[6],
                       const double plasticStrain[6], const double* timeStep, const int32_t* group,
                       double strain[6], double stress[6], double plasticStrainInc[6], int32_t* status,
                       double userState[6]) {
    if (!UserModelDll.handle) return false;
    // A law that does not write these outputs then reports no plastic increment and status 0
    // rather than leftovers. The strain, stress and user state are not reset and reach the law as
    // the caller filled them.
    for (int i = 0; i < 6; ++i) plasticStrainInc[i] = 0.0;
    *status = 0;
    const UdfDoubleList values = User_Value_List();
    UserModelDll.elemLaw(elemId, &values, volume, dispGrad, strainInc, plasticStrain, timeStep, group, strain,
                         stress, plasticStrainInc, status, userState);
    // True means only that the law was called; whether it succeeded is for the caller to read from
    // status.
    return true;
}

bool UserLaw_Interface_Call(int32_t springId, const double dispInc[3], double dispAcc[3],
                            const bool* failedBefore, const double* halfArea, const double* timeStep,
                            double force[3], int32_t* failType, bool* strengthLoss, double userState[6]) {
    if (!UserModelDll.handle) return false;
    *strengthLoss = false;
    // Only strengthLoss was reset; force, failType and userState enter the law with the caller's
    // contents.
    const UdfDoubleList values = User_Value_List();
    UserModelDll.interfaceLaw(springId, &values, dispInc, dispAcc, failedBefore, halfArea, timeStep, force,
                              failType, strengthLoss, userState);
    return true;
}

bool UserLaw_Particle_Call(int32_t particleNo, int32_t contactNo, const int32_t* particleType,
                           const double centroid[3], const double neighbourCentroid[3], const double* radius,
                           const double* neighbourRadius, const double dispInc[3], const double dispAcc[3],
                           const int32_t* initialFailure, const double* timeStep, double force[3],
                           int32_t* failType, double userState[6]) {
    // No output is reset on this path, so a law that leaves force or failType unwritten leaves the
    // caller's earlier values standing.
    if (!UserModelDll.handle) return false;
    const UdfDoubleList values = User_Value_List();
    UserModelDll.particleLaw(particleNo, contactNo, &values, particleType, centroid, neighbourCentroid,
                             radius, neighbourRadius, dispInc, dispAcc, initialFailure, timeStep, force,
                             failType, userState);
    return true;
}

bool UserLaw_MPM_Call(double timeStep, const std::vector<int32_t>& indices, double* array1, double* array2,
                      double* array3, double* array4, double* array5, double damage[3]) {
    if (!UserModelDll.handle) return false;
    const UdfDoubleList values = User_Value_List();
    // Borrows the caller's index vector for the length of the call, with its size narrowed to 32
    // bits.
    const UdfIntList list{indices.data(), static_cast<int32_t>(indices.size())};
    UserModelDll.mpmLaw(timeStep, &list, &values, array1, array2, array3, array4, array5, damage);
    return true;
}

void Print_User_Values() {
    Message_Buffer += "The user defined values are shown in below.\n";
    // Numbers are shown from 1: values 2.5 and 0 print as ID:1 and ID:2. An empty list prints the
    // heading alone.
    for (std::size_t i = 0; i < User_Values.size(); ++i)
        Message_Buffer += tovrix::FormatC("ID:%d   Value: %e\n", static_cast<int>(i + 1), User_Values[i]);
    // One flush after the loop sends the heading and the lines together.
    Flush_Message_To_Host();
}

KELMOR_MODULE(user_law) {
    // The load reset takes the full release, which also frees the values, while the clear step
    // takes the variant that keeps them; swapping the two would lose the user's values at each
    // clear-all.
    modules.AddLoadReset("user law", &UserLawLibrary_Release);
    modules.SetClearStep(kelmor::ClearSlot::UserLawLibrary, &UserLawLibrary_Clear);
    // The step is registered together with its condition, so the setting can change without
    // registering again.
    modules.SetCycleStep(kelmor::CycleSlot::UserKernel, &UserDef_Kernel_Step, &User_Kernel_Enabled);
}
