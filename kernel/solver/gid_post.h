// GiD post-processing files in the Result folder: the mesh file "Dyna_To_GiD.post.msh" (one
// MESH block per run of elements of one kind) and the results file "Dyna_To_GiD.post.res"
// (18 node results per output step). Both share one numbering; the writer state below holds the
// counts of the last mesh write, read by every result write. 0 at load and after clear-all.
// The first GiD write of a run (from the first solve of a model on) writes the mesh and the
// results header, whether at the first solve or at an output after GiD_Out was switched on.
#pragma once

#include <cstdint>

struct GiDPostWriter {
    int32_t RigidFaceVertexCount = 0;
    int32_t BarNodeCount = 0;
    bool RunStarted = false;  // the results file of this run has its header
};
extern GiDPostWriter GiD_Post_Writer;

extern "C" {

// Writes the mesh file at the path; 0, or -1 when it cannot be created.
int WriteGiDPostMesh(const char* path);
int ExportGiDPostMesh();
// Creates the results file with its first line; 0 or -1.
int CreateGiDPostResultFile();
// Appends the 18 result blocks of the current state, after the mesh and the results header
// when the run has none yet; nothing when the file cannot be opened.
void AppendGiDPostResults();
// The first solve of a model: a new run, whose mesh and header are written now when GiD_Out
// is on, else at its first result write.
void GiDPost_Begin_Run();

}  // extern "C"
