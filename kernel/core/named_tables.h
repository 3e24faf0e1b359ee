// Two small kernel registries read by number or by name: named tables (a list of points under
// a name, taken as a polygon by the set-up commands that work by table) and local coordinate
// systems (an origin with an orthonormal frame, read by the rigid-face servo and monitors).
//
// Both lists are created empty at load and changed only on the engine thread by the two
// creation functions below. Clear-all empties the table list; the local systems survive it and
// last until the kernel returns to its load state. Neither is part of the state dump.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A table: a name and its points (x, y, z). A gap filler has the name "null" and no points.
struct NamedTable {
    std::string Name;
    std::vector<std::array<double, 3>> Points;
};

// An origin and the rows Tan1, Tan2, Normal of the rotation from global to local axes.
struct LocalCoordSys {
    double Origin[3] = {};
    double Tan1[3] = {};
    double Tan2[3] = {};
    double Normal[3] = {};
};

// The table with id N is entry N - 1.
extern std::vector<NamedTable> Named_Tables;
// Indexed by id; entry 0 is never set. The length is the highest id created so far plus one.
extern std::vector<LocalCoordSys> Local_Coord_Systems;

inline constexpr std::size_t Table_Name_Max = 999;    // characters of a table name
inline constexpr uint64_t Registry_Id_Max = 1000000;  // highest table or local system id

extern "C" {

// Creates or replaces table IdNo (>= 1) with the name and TotalCoordNo points (x, y, z each
// in mafCoord). Missing lower ids become gap fillers; other tables are untouched. 0, or -1
// with a message box and nothing changed.
int32_t Creat_Table(uint64_t IdNo, const char* sTname, int32_t TotalCoordNo, const double* mafCoord);

// Creates or replaces local system IdNo (>= 1). NormDir and TanDir1 are normalised in place
// and must be perpendicular (|n . t1| <= 1e-6); Tan2 = Normal x Tan1. Systems with other ids
// are kept. 0, or -1 with a message box and nothing changed.
int32_t Creat_LocalCoordSystem(int32_t IdNo, const double OriginCoord[3], double NormDir[3],
                               double TanDir1[3]);

}  // extern "C"

// The first table of that name (exact, case-sensitive), or null after the message box
// "Table name error. Couldn't find table with the name \"%s\". \n".
const NamedTable* Find_Named_Table(const std::string& name);

// The local system with that id when 1 <= id < list length, else null.
const LocalCoordSys* Find_Local_Coord_System(int32_t id);

// The model information listings "TableInfo" and "LocalSystemInfo": appended to
// Message_Buffer and flushed.
void Print_Table_Info();
void Print_Local_System_Info();

// Clear-all step: empties the table list. Load reset: empties both lists.
void Clear_Named_Tables();
void Named_Tables_Reset_To_Load();
