// The user-law library: loading by path, the all-or-nothing binding of its seven entry points
// (tovrix/user_law.h), the user values, the per-cycle kernel function, the script commands and
// the release. One process-wide holder; loading, freeing, the values and the commands run on
// the engine thread. The law calls below run on OpenMP workers; they read the bound entries
// and User_Values, which do not change during a loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tovrix/message_text.h"
#include "tovrix/user_law.h"

// Handed to every law; replaced whole by SetUserDefValue, kept across loads, frees and clear-all.
extern std::vector<double> User_Values;

// Shown by the callers of a law (and by the kernel function step) when no library is loaded.
inline constexpr tovrix::TextPair UserLaw_Not_Loaded_Text = {
    "CustomModel.dll was not imported, please check!", "CustomModel.dll未成功导入，请检查!"};

extern "C" {

// Loads the library at path and binds the seven entry points; a path without '/' is taken
// relative to the current folder (no library search path is used). 0 loaded now or already
// loaded (the first library stays), -1 failure (message box; nothing loaded).
int UserDefFunctionLoad(const char* path);

// Releases the library when name is "CustomModel" or "CustomModel.dll" (any case). Always 0.
int UserDefFunctionFree(const char* name);

// Replaces User_Values by count values. Always 0.
int SetUserDefValue(const double* values, int32_t count);

}  // extern "C"

// The script commands (C++ linkage: the library's own entry point has the first name). 0, or
// -1 with a message box when no library is loaded or the command reports -1.
int UserDefFunction_Execute(const std::string& command);
int UserDefFunction_Execute_Advanced(const std::string& command, const std::vector<double>& parameters,
                                     double* result);

// First step of every cycle while If_Allow_UDF_Kernel is 1: calls the kernel function with the
// kernel's clock; no library or a result of -1 shows a message box and sets Stop_Cal.
void UserDef_Kernel_Step();

// Release at unload of the kernel: releases the library (a failing release is reported with
// the loader's error), clears the binding and frees User_Values.
void UserLawLibrary_Release();
// Release by clear-all: no message; User_Values stay.
void UserLawLibrary_Clear();

bool UserLaw_Loaded();

// The law calls. Each returns false, calling nothing, when no library is loaded; the caller
// then shows UserLaw_Not_Loaded_Text and sets Stop_Cal. Arguments as in tovrix/user_law.h;
// User_Values is passed as the user values.
//
// Element law of model 1024 (element force drivers): plasticStrainInc is zeroed and status set
// to 0 before the call.
bool UserLaw_Elem_Call(int32_t elemId, double volume, const double dispGrad[9], const double strainInc[6],
                       const double plasticStrain[6], const double* timeStep, const int32_t* group,
                       double strain[6], double stress[6], double plasticStrainInc[6], int32_t* status,
                       double userState[6]);
// Interface law of model 1024 (spring forces): strengthLoss is set false before the call.
bool UserLaw_Interface_Call(int32_t springId, const double dispInc[3], double dispAcc[3],
                            const bool* failedBefore, const double* halfArea, const double* timeStep,
                            double force[3], int32_t* failType, bool* strengthLoss, double userState[6]);
// Particle contact law of model 1024.
bool UserLaw_Particle_Call(int32_t particleNo, int32_t contactNo, const int32_t* particleType,
                           const double centroid[3], const double neighbourCentroid[3], const double* radius,
                           const double* neighbourRadius, const double dispInc[3], const double dispAcc[3],
                           const int32_t* initialFailure, const double* timeStep, double force[3],
                           int32_t* failType, double userState[6]);
// Material-point law of model 1024.
bool UserLaw_MPM_Call(double timeStep, const std::vector<int32_t>& indices, double* array1, double* array2,
                      double* array3, double* array4, double* array5, double damage[3]);

// The model information listing "UDFValue": appended to Message_Buffer and flushed.
void Print_User_Values();
