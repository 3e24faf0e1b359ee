// The grading curve of the fragments of a group range: particles joined by intact bonded
// contacts form one cluster; the clusters' volumes, sizes and extents go to the grading file
// and the clusters, one group each, to a particle file, both in the Result folder of the
// working folder. Engine thread; the measuring loops run on the workers.
#pragma once

#include <cstdint>

extern "C" {
// 0. Nothing with an empty store; a file that cannot be created is reported and skipped.
int Export_Ball_Distribution_Curve(int32_t groupL, int32_t groupU);
}
