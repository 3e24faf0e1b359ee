// The interface between the kernel and a user-law library: a shared object of the user's own
// that exports the seven functions below under exactly these names (extern "C"). The kernel
// loads it by path, binds all seven or none, and calls
//   - the element, interface, particle and material-point laws for every element, spring,
//     particle contact or material point whose model code is 1024;
//   - the kernel function once at the start of every cycle while If_Allow_UDF_Kernel is 1;
//   - the two command functions when a script runs a command.
//
// Concurrency: the four laws are called from the kernel's OpenMP workers, several at once on
// different elements, springs, contacts or points. A law must be safe to run concurrently: it
// may write only through the pointers it is handed, and must not keep unguarded state of its
// own. The user values are shared by all calls and must not be changed. The kernel and command
// functions run on the engine thread, outside any parallel loop.
//
// Texts are passed as zero-terminated UTF-8 copies and lists as a pointer and a count, valid
// for the duration of the call only. Tensors are six doubles xx, yy, zz, xy, yz, zx (tension
// positive, shear strains as tensor components); vectors in local axes have the normal last.
#pragma once

#include <cstdint>

extern "C" {

// A read-only list handed to the user library.
struct UdfDoubleList {
    const double* data;
    int32_t count;
};
struct UdfIntList {
    const int32_t* data;
    int32_t count;
};

// int UserDefFunction_Execute(const char* command): -1 failure.
typedef int (*UserDefFunction_Execute_Fn)(const char* command);

// int UserDefAdvFunction_Execute(command, parameters, result): -1 failure; *result is 0 on
// entry and becomes the command's value.
typedef int (*UserDefAdvFunction_Execute_Fn)(const char* command, const UdfDoubleList* parameters,
                                             double* result);

// int UserDefKernalFunction(iterNow, timeNow): the kernel's own clock, which the function may
// change; -1 failure.
typedef int (*UserDefKernalFunction_Fn)(int32_t* iterNow, double* timeNow);

// UserDef_ElemConstitutiveLaw: one sub-cell (or whole element). dispGrad is row-major, row =
// displacement component. plasticStrainInc (zeroed) and status (0) are outputs: status 1
// counts as shear failure, 2 as tension failure. The result is ignored.
typedef int (*UserDef_ElemConstitutiveLaw_Fn)(int32_t elemId, const UdfDoubleList* userValues, double volume,
                                              const double dispGrad[9], const double strainInc[6],
                                              const double plasticStrain[6], const double* timeStep,
                                              const int32_t* group, double strain[6], double stress[6],
                                              double plasticStrainInc[6], int32_t* status,
                                              double userState[6]);

// UserDef_InterfaceConstitutiveLaw: one spring. dispAcc already includes dispInc; force is in
// local axes; strengthLoss is false on entry. The result is ignored.
typedef int (*UserDef_InterfaceConstitutiveLaw_Fn)(int32_t springId, const UdfDoubleList* userValues,
                                                   const double dispInc[3], double dispAcc[3],
                                                   const bool* failedBefore, const double* halfArea,
                                                   const double* timeStep, double force[3], int32_t* failType,
                                                   bool* strengthLoss, double userState[6]);

// UserDef_ParticleConstitutiveLaw: one particle contact (numbers 1-based). The result is
// ignored.
typedef int (*UserDef_ParticleConstitutiveLaw_Fn)(int32_t particleNo, int32_t contactNo,
                                                  const UdfDoubleList* userValues,
                                                  const int32_t* particleType, const double centroid[3],
                                                  const double neighbourCentroid[3], const double* radius,
                                                  const double* neighbourRadius, const double dispInc[3],
                                                  const double dispAcc[3], const int32_t* initialFailure,
                                                  const double* timeStep, double force[3], int32_t* failType,
                                                  double userState[6]);

// UserDef_MPMConstitutiveLaw: one material point or particle element; the five arrays are the
// caller's own. damage (in/out): a value of 1 or more fails the particles concerned. The
// result is ignored.
typedef int (*UserDef_MPMConstitutiveLaw_Fn)(double timeStep, const UdfIntList* indices,
                                             const UdfDoubleList* userValues, double* array1, double* array2,
                                             double* array3, double* array4, double* array5,
                                             double damage[3]);

}  // extern "C"
