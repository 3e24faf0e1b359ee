/*
 * Checks and stores named tables and local coordinate systems in two global lists, finds entries
 * in them, prints them and empties them. Each creation function finishes its checks before it
 * touches its list, so a refused call leaves the stored entries alone. The two lists index
 * differently: table N sits at N - 1, system N at N. The module block at the end ties the emptying
 * functions to the load reset and to clear-all.
 */
#include "kernel/core/named_tables.h"

#include <cmath>
#include <cstring>

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

std::vector<NamedTable> Named_Tables;
std::vector<LocalCoordSys> Local_Coord_Systems;

namespace {

// The comparison is exact: -0.0 counts as zero, while a tiny component such as 1e-30 does not.
bool All_Zero(const double* v) {
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

int32_t Refuse(const std::string& text) {
    Kernel_MessageBox(text);
    return -1;
}

}  // namespace

int32_t Creat_Table(uint64_t IdNo, const char* sTname, int32_t TotalCoordNo, const double* mafCoord) {
    if (IdNo == 0)
        return Refuse(Kernel_Tr("The IdNo of a Table should be greater than or equal to 1, please check!",
                                "Talbe表格创建的IdNo应该大于等于1，请检查!"));
    // The cap also bounds the resize below, since one large id makes the list grow to that length.
    if (IdNo > Registry_Id_Max)
        return Refuse(tovrix::FormatC("Table IdNo %llu is larger than %llu, please check!",
                                      static_cast<unsigned long long>(IdNo),
                                      static_cast<unsigned long long>(Registry_Id_Max)));
    // A null name is stored as an empty one.
    const char* name = sTname ? sTname : "";
    // strlen counts bytes, so a name with multi-byte characters reaches the limit sooner.
    if (std::strlen(name) > Table_Name_Max)
        return Refuse(tovrix::FormatC("Table name of table %llu is longer than %zu characters, please check!",
                                      static_cast<unsigned long long>(IdNo), Table_Name_Max));
    // Null coordinates are accepted with a count of 0, which stores a table without points.
    if (TotalCoordNo < 0 || (TotalCoordNo > 0 && !mafCoord))
        return Refuse(tovrix::FormatC("Point number %d of table %llu is not valid, please check!",
                                      TotalCoordNo, static_cast<unsigned long long>(IdNo)));

    // Built aside first, so memory running out while the points are copied leaves the list
    // unchanged.
    NamedTable table;
    table.Name = name;
    table.Points.resize(static_cast<std::size_t>(TotalCoordNo));
    // Point 2 is read from mafCoord[6] to [8]. Widening i before the multiplication keeps 3 * i
    // out of 32-bit arithmetic.
    for (int32_t i = 0; i < TotalCoordNo; ++i)
        for (int k = 0; k < 3; ++k) table.Points[i][k] = mafCoord[3 * static_cast<std::size_t>(i) + k];

    const std::size_t index = static_cast<std::size_t>(IdNo - 1);
    // Id 5 on an empty list gives five entries, the first four being fillers. Growth can move the
    // entries, so pointers from Find_Named_Table must not be kept across a creation.
    if (Named_Tables.size() <= index) Named_Tables.resize(index + 1, NamedTable{"null", {}});
    Named_Tables[index] = std::move(table);
    return 0;
}

int32_t Creat_LocalCoordSystem(int32_t IdNo, const double OriginCoord[3], double NormDir[3],
                               double TanDir1[3]) {
    if (IdNo < 1)
        return Refuse(Kernel_Tr(
            "Creating a local coordinate system: IdNo should be greater than or equal to 1, please check!",
            "局部坐标系创建，IdNo应该大于等于1，请检查!"));
    if (static_cast<uint64_t>(IdNo) > Registry_Id_Max)
        return Refuse(tovrix::FormatC("Local coordinate system IdNo %d is larger than %llu, please check!",
                                      IdNo, static_cast<unsigned long long>(Registry_Id_Max)));
    if (All_Zero(NormDir))
        return Refuse(
            Kernel_Tr("Creating a local coordinate system: the three components of the normal vector are all "
                      "0, please check!",
                      "局部坐标系创建，法向向量的三个分量全为0，请检查!"));
    if (All_Zero(TanDir1))
        return Refuse(
            Kernel_Tr("Creating a local coordinate system: the three components of tangent vector 1 are all "
                      "0, please check!",
                      "局部坐标系创建，切向1向量的三个分量全为0，请检查!"));
    Normalize3(NormDir);
    Normalize3(TanDir1);
    // With unit vectors the dot product is the cosine of the angle, so the tolerance does not
    // depend on input lengths. Normal (0, 0, 2) with tangent (1, 0, 0.001) gives about 0.001 and
    // is refused.
    if (std::fabs(Dot3(NormDir, TanDir1)) > 1e-6)
        return Refuse(
            Kernel_Tr("Creating a local coordinate system: the normal vector given is not perpendicular to "
                      "tangent vector 1, please check!",
                      "局部坐标系创建，输入的法向向量与切向1向量不垂直，请检查!"));

    LocalCoordSys sys;
    // Normal (0, 0, 1) and Tan1 (1, 0, 0) give Tan2 (0, 1, 0), so Tan1, Tan2, Normal is
    // right-handed.
    Cross3(NormDir, TanDir1, sys.Tan2);
    for (int k = 0; k < 3; ++k) {
        sys.Origin[k] = OriginCoord[k];
        sys.Tan1[k] = TanDir1[k];
        sys.Normal[k] = NormDir[k];
    }
    // Systems with higher ids are kept: a script that redefines system 2 after 1 to 5 still
    // has 3 to 5.
    const std::size_t index = static_cast<std::size_t>(IdNo);
    // Skipped ids become all-zero systems.
    if (Local_Coord_Systems.size() <= index) Local_Coord_Systems.resize(index + 1);
    Local_Coord_Systems[index] = sys;
    return 0;
}

// The scan runs in id order, so among equal names the lowest id wins. Fillers take part too:
// searching for "null" can return one.
const NamedTable* Find_Named_Table(const std::string& name) {
    for (const NamedTable& t : Named_Tables)
        if (t.Name == name) return &t;
    Kernel_MessageBox(
        tovrix::FormatC("Table name error. Couldn't find table with the name \"%s\". \n", name.c_str()));
    return nullptr;
}

// An id that was skipped but lies within the list yields its all-zero entry, not null.
const LocalCoordSys* Find_Local_Coord_System(int32_t id) {
    if (id < 1 || static_cast<std::size_t>(id) >= Local_Coord_Systems.size()) return nullptr;
    return &Local_Coord_Systems[static_cast<std::size_t>(id)];
}

void Print_Table_Info() {
    Message_Buffer += tovrix::FormatC("Total table number: %d \n", static_cast<int>(Named_Tables.size()));
    for (std::size_t i = 0; i < Named_Tables.size(); ++i) {
        const NamedTable& t = Named_Tables[i];
        // i + 1 turns the index back into the table id; fillers are listed with 0 points.
        Message_Buffer += tovrix::FormatC("Table: %d\tName: %s\tTotalPoint: %d\n", static_cast<int>(i + 1),
                                          t.Name.c_str(), static_cast<int>(t.Points.size()));
        for (std::size_t k = 0; k < t.Points.size(); ++k)
            Message_Buffer +=
                tovrix::FormatC("\tPointID: %d\tXCoord: %e\tYCoord: %e\t ZCoord: %e\n",
                                static_cast<int>(k + 1), t.Points[k][0], t.Points[k][1], t.Points[k][2]);
    }
    Flush_Message_To_Host();
}

void Print_Local_System_Info() {
    Message_Buffer +=
        "iNumber\tOriginX\tOriginY\tOriginZ\tTan1X\tTan1Y\tTan1Z\tTan2X\tTan2Y\tTan2Z\tNormalX\tNormalY\tNorm"
        "alZ\n";
    // Starts at 1 because the index is the id itself.
    for (std::size_t i = 1; i < Local_Coord_Systems.size(); ++i) {
        const LocalCoordSys& s = Local_Coord_Systems[i];
        Message_Buffer +=
            tovrix::FormatC("%d\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\n", static_cast<int>(i),
                            s.Origin[0], s.Origin[1], s.Origin[2], s.Tan1[0], s.Tan1[1], s.Tan1[2], s.Tan2[0],
                            s.Tan2[1], s.Tan2[2], s.Normal[0], s.Normal[1], s.Normal[2]);
    }
    Flush_Message_To_Host();
}

void Clear_Named_Tables() {
    // Swapping with an empty temporary releases the memory, which clear() would keep as capacity.
    // Pointers to tables dangle afterwards.
    std::vector<NamedTable>().swap(Named_Tables);
}

void Named_Tables_Reset_To_Load() {
    Clear_Named_Tables();
    std::vector<LocalCoordSys>().swap(Local_Coord_Systems);
}

KELMOR_MODULE(named_tables) {
    modules.AddLoadReset("named tables", &Named_Tables_Reset_To_Load);
    // Only the table function goes into the clear-all slot, which is why local systems outlast
    // that step.
    modules.SetClearStep(kelmor::ClearSlot::NamedTables, &Clear_Named_Tables);
}
