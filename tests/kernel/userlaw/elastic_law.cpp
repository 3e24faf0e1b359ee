// A user-law library for the kernel tests: isotropic Hooke's law for elements with the bulk and
// shear moduli in user values 1 and 2, a linear interface spring, marker particle and
// material-point laws, a kernel function and two commands that drive it. Built once whole and
// once per entry point with that entry point left out (USERLAW_OMIT_<name>).
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "tovrix/user_law.h"

namespace {
std::atomic<int> Kernel_Result{0};
std::atomic<int> Kernel_Calls{0};
}  // namespace

extern "C" {

#ifndef USERLAW_OMIT_UserDefFunction_Execute
// "fail" fails; "kernel N" makes the kernel function return N from now on.
__attribute__((visibility("default"))) int UserDefFunction_Execute(const char* command) {
    if (std::strcmp(command, "fail") == 0) return -1;
    if (std::strncmp(command, "kernel ", 7) == 0) Kernel_Result = std::stoi(command + 7);
    return 0;
}
#endif

#ifndef USERLAW_OMIT_UserDefAdvFunction_Execute
// "sum" gives the sum of the parameters; "calls" the number of kernel calls; "fail" fails.
__attribute__((visibility("default"))) int UserDefAdvFunction_Execute(const char* command,
                                                                      const UdfDoubleList* parameters,
                                                                      double* result) {
    if (std::strcmp(command, "fail") == 0) return -1;
    if (std::strcmp(command, "calls") == 0) {
        *result = Kernel_Calls;
        return 0;
    }
    double sum = 0.0;
    for (int32_t i = 0; i < parameters->count; ++i) sum += parameters->data[i];
    *result = sum;
    return 0;
}
#endif

#ifndef USERLAW_OMIT_UserDefKernalFunction
// Counts its calls and moves the clock's time on by 1 at every call.
__attribute__((visibility("default"))) int UserDefKernalFunction(int32_t* iterNow, double* timeNow) {
    (void)iterNow;
    ++Kernel_Calls;
    *timeNow += 1.0;
    return Kernel_Result;
}
#endif

#ifndef USERLAW_OMIT_UserDef_ElemConstitutiveLaw
// Incremental Hooke's law: user values K, G. The user state counts the calls and keeps the
// element id and the volume.
__attribute__((visibility("default"))) int UserDef_ElemConstitutiveLaw(
    int32_t elemId, const UdfDoubleList* userValues, double volume, const double dispGrad[9],
    const double strainInc[6], const double plasticStrain[6], const double* timeStep, const int32_t* group,
    double strain[6], double stress[6], double plasticStrainInc[6], int32_t* status, double userState[6]) {
    (void)dispGrad, (void)plasticStrain, (void)timeStep, (void)group, (void)plasticStrainInc;
    if (userValues->count < 2) {
        *status = 2;
        return -1;
    }
    const double bulk = userValues->data[0], shear = userValues->data[1];
    const double lambda = bulk - 2.0 * shear / 3.0;
    const double volumetric = strainInc[0] + strainInc[1] + strainInc[2];
    for (int i = 0; i < 6; ++i) {
        strain[i] += strainInc[i];
        stress[i] += 2.0 * shear * strainInc[i] + (i < 3 ? lambda * volumetric : 0.0);
    }
    userState[0] += 1.0;
    userState[1] = elemId;
    userState[2] = volume;
    return 0;
}
#endif

#ifndef USERLAW_OMIT_UserDef_InterfaceConstitutiveLaw
// Linear spring of stiffness user value 3 per unit half area; opening beyond 1 fails it.
__attribute__((visibility("default"))) int UserDef_InterfaceConstitutiveLaw(
    int32_t springId, const UdfDoubleList* userValues, const double dispInc[3], double dispAcc[3],
    const bool* failedBefore, const double* halfArea, const double* timeStep, double force[3],
    int32_t* failType, bool* strengthLoss, double userState[6]) {
    (void)timeStep;
    const double k = userValues->count > 2 ? userValues->data[2] : 0.0;
    for (int i = 0; i < 3; ++i) force[i] += k * *halfArea * dispInc[i];
    if (dispAcc[2] > 1.0) {
        *failType = 1;
        *strengthLoss = *failedBefore;
    }
    userState[0] = springId;
    return 0;
}
#endif

#ifndef USERLAW_OMIT_UserDef_ParticleConstitutiveLaw
__attribute__((visibility("default"))) int UserDef_ParticleConstitutiveLaw(
    int32_t particleNo, int32_t contactNo, const UdfDoubleList* userValues, const int32_t* particleType,
    const double centroid[3], const double neighbourCentroid[3], const double* radius,
    const double* neighbourRadius, const double dispInc[3], const double dispAcc[3],
    const int32_t* initialFailure, const double* timeStep, double force[3], int32_t* failType,
    double userState[6]) {
    (void)userValues, (void)particleType, (void)dispAcc, (void)initialFailure, (void)timeStep;
    const double gap = centroid[0] - neighbourCentroid[0] - *radius - *neighbourRadius;
    for (int i = 0; i < 3; ++i) force[i] = dispInc[i];
    *failType = gap > 0.0 ? 1 : 0;
    userState[0] = particleNo;
    userState[1] = contactNo;
    return 0;
}
#endif

#ifndef USERLAW_OMIT_UserDef_MPMConstitutiveLaw
__attribute__((visibility("default"))) int UserDef_MPMConstitutiveLaw(
    double timeStep, const UdfIntList* indices, const UdfDoubleList* userValues, double* array1,
    double* array2, double* array3, double* array4, double* array5, double damage[3]) {
    (void)userValues, (void)array2, (void)array3, (void)array4, (void)array5;
    array1[0] = timeStep;
    for (int32_t i = 0; i < indices->count; ++i) damage[0] += indices->data[i];
    return 0;
}
#endif

}  // extern "C"
