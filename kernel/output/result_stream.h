// The binary result stream "StonevaResult.msr" in this run's Result folder: a header, then one
// frame per periodic output with the node-wise displacement, stress, strain, damage and failure
// state of every block element. Written field by field, little-endian, no padding. The stream
// state lives from the first solve of a model with Msr_Out on until the clear-all closes it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct BlockElement;

struct MsrResultFile {
    std::FILE* file = nullptr;
    int64_t frameCount = 0;
    int64_t headerLength = 0;
    int64_t frameSize = 0;
    int64_t elementCount = 0;  // element count announced by the header
    std::string path;
};

extern MsrResultFile Msr_Result_File;

inline constexpr int32_t Msr_Variable_Count = 17;
inline constexpr int32_t Msr_Slots = 8;
inline constexpr int32_t Msr_Record_Bytes = 4 + Msr_Variable_Count * Msr_Slots * 8;  // 1092
inline constexpr int64_t Msr_Header_Bytes = 197;

// True once the model's stream was created (or its creation tried) since load or the clear-all.
inline bool Msr_Stream_Started() {
    return !Msr_Result_File.path.empty();
}

// Damage of an element from its cohesion and tension against their assigned values.
double Msr_Element_Damage(const BlockElement* elem);

// Mesh writer of three-dimensional models in the ANSYS list layout: the model set-up's hook
// Grid_To_AnsysZOZI; while empty no mesh file is written for 3-D models.

extern "C" {

// Writes the header at the start of the stream's file; nothing when no file is open.
void MsrFile_WriteHeader(MsrResultFile* stream);
// Appends one frame and rewrites the frame count; nothing when no file is open.
void MsrFile_WriteFrame(int32_t stage, int64_t step, double time, MsrResultFile* stream);
// A frame of the open stream with stage 0, Iter_Now and Time_Now.
void MsrFile_AppendFrame();
// Closes the open stream.
void MsrFile_Close();
// Creates "StonevaResult.msr" in this run's Result folder and writes its header (run preparation).
void MsrFile_Open();
// Rebuilds the stream "ZoziToQarn.msr" in this run's Result folder from the state dumps of steps
// initial + k * interval, k < number: one frame of stage 1 per state, with the nodal strains and
// stresses averaged from the restored elements. The model of the call is put back. 0 with the
// completion message; -1 when the file cannot be made, a state cannot be loaded or the model
// cannot be put back (its message shown; an earlier file stays as it was, since the new one
// replaces it only when complete).
int MsrFile_BuildFromSavedStates(int32_t initial, int32_t interval, int32_t number);
// "StonevaMesh.dat" beside it: the 3-D mesh, or the 2-D mesh extruded into one layer.
void WriteMsrMeshFile();
// A 2-D mesh extruded into layers of thickness h, ANSYS list layout. 0, or -1 when the file
// cannot be written.
int WriteExtrudedMeshFile(const char* path, double h, int32_t layers);

}  // extern "C"
