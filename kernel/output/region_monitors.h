// Region monitors: one quantity aggregated (volume-weighted mean or sum) over everything of one
// kind inside a box, a sphere or a group range, written as one column of
// "MonitorRegionInfo.dat" every Monitor_Iter cycles. The records live until the clear-all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct HistRegion {
    double Values[6] = {};  // box x0 x1 y0 y1 z0 z1; sphere r cx cy cz; group low high
    std::string Type;
    std::string Quantity;
    bool HeaderWritten = false;
    int32_t CoordType = 1;   // 1 Coord0, 2 Coord
    int32_t RegionType = 1;  // 1 box, 2 sphere, 3 group
    int32_t ValueType = 1;   // 1 average, 2 sum
};

extern std::vector<HistRegion> HistRegionTable;

// The contacts module's spring region value is its hook Spring_Region_Value; while empty,
// spring regions read 0.

// A point inside a box region (faces included) or a sphere region (strictly inside); false
// for a group region.
bool HistRegion_Contains(const HistRegion& region, const double point[3]);

// Region values by index.
double Block_HistRegion_Value(size_t index);
double Spring_HistRegion_Value(size_t index);
double Bar_HistRegion_Value(size_t index);
double FracSeepage_HistRegion_Value(size_t index);
double HistRegion_Value(size_t index);

void Empty_Hist_Region_List();
// The region file was opened with "w" (the first solve of a model): its first write names the
// columns, also before any region exists.
void HistRegion_File_Opened_Anew();

extern "C" {

// Appends a region monitor. 0 appended, -1 refused (after its message).
int SetHistReginInfo(const char* type, const char* quantity, int32_t coordType, int32_t valueType,
                     int32_t regionType, const double values[6]);
// The region header (when regions were added or the file is new) and, every Monitor_Iter
// cycles, one row. 0.
int PrintHistReginInfo(std::FILE* file);

}  // extern "C"
