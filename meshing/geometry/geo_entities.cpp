/*
 * Gives the six entity classes their fixed GUIDs and renders them as text. GetBref and GetDetail
 * replace the caller's string with a one-line summary, while PrintBrief and PrintDetail hand
 * tab-separated lines to PrintMessage. The methods are const, read the ID lists exactly as stored
 * and return 0 in every case, so the result carries no error information. The helpers at the top
 * fix how a list looks: Ids and Row serve the printed tables, Braced and First the detail strings.
 */
#include "meshing/geometry/geo_entities.h"

#include <cstdint>
#include <cstdio>

#include "meshing/geometry/geo_support.h"
#include "platform/numbers.h"

namespace GeoMesh {

namespace {

using tovrix::FormatC;

// {Data1-Data2-Data3-Data4...} in the usual little-endian layout.
CGuid MakeGuid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::uint64_t d4) {
    // The first three fields go in lowest byte first, but d4 goes in highest byte first, so it
    // reads in memory as it is written. For CPoint, 0xDA73D608 becomes 08 D6 73 DA, while
    // 0xB3383243128D7422 becomes B3 38 32 43 12 8D 74 22.
    CGuid g;
    for (int k = 0; k < 4; ++k) g.m_aBytes[k] = static_cast<std::uint8_t>(d1 >> (8 * k));
    for (int k = 0; k < 2; ++k) g.m_aBytes[4 + k] = static_cast<std::uint8_t>(d2 >> (8 * k));
    for (int k = 0; k < 2; ++k) g.m_aBytes[6 + k] = static_cast<std::uint8_t>(d3 >> (8 * k));
    for (int k = 0; k < 8; ++k) g.m_aBytes[8 + k] = static_cast<std::uint8_t>(d4 >> (8 * (7 - k)));
    return g;
}

std::string Ids(const IdList& list) {
    // Each ID brings its own leading tab, so {3, 7} gives "\t3\t7" and an empty list gives an
    // empty string. Callers can therefore append the result directly to a label without a
    // separator.
    std::string s;
    for (int id : list) s += FormatC("\t%d", id);
    return s;
}

void Row(const char* label, const IdList& list) {
    // An empty list still prints its label, so a detail table keeps the same number of rows for
    // every entity. The labels passed in end with a tab and Ids adds another, which leaves two
    // tabs before the first ID.
    PrintMessage(label + Ids(list) + "\n");
}

// The head text, then ", %d" for each further entry, then "}".
std::string Braced(std::string head, const IdList& list) {
    // Starts at 1 because the caller has already put entry 0 into the head through First. For {4,
    // 9, 2} the head ends in "{4" and the result in "{4, 9, 2}".
    for (std::size_t k = 1; k < list.size(); ++k) head += FormatC(", %d", list[k]);
    return head + "}";
}

int First(const IdList& list) {
    // The 0 stands in for a missing first entry, so an empty list shows as "{0}" in the detail
    // text. It can't be confused with a real entry, since IDs start at 1.
    return list.empty() ? 0 : list[0];
}

}  // namespace

CGuid CPoint::GetGuid() const {
    return MakeGuid(0xDA73D608, 0x9DFA, 0x48F7, 0xB3383243128D7422ULL);
}
CGuid CLine::GetGuid() const {
    return MakeGuid(0x746EF8DD, 0xA712, 0x4119, 0x802208A36C15C420ULL);
}
CGuid CLineLoop::GetGuid() const {
    return MakeGuid(0x18847ABE, 0xC0C4, 0x4EBD, 0xA3904B756546D5E3ULL);
}
CGuid CSurface::GetGuid() const {
    return MakeGuid(0x37D25F47, 0x8D87, 0x4F4F, 0xAD89E8DAD63CFEB9ULL);
}
CGuid CSurfaceLoop::GetGuid() const {
    return MakeGuid(0x8A779A0C, 0x65AB, 0x4447, 0x9C3703E4856BA435ULL);
}
CGuid CVolume::GetGuid() const {
    return MakeGuid(0xA287C598, 0x9C6D, 0x45CB, 0xA47877C409998A3AULL);
}

int CPoint::GetBref(std::string& text) const {
    text = FormatC("CPoint #%d(%s)", m_iID, m_strName.c_str());
    return 0;
}
int CPoint::GetDetail(std::string& text) const {
    // Coordinates are written with ten decimals in exponent form: 1.0 becomes 1.0000000000e+00.
    // That is already 16 characters, so the width of 15 adds no padding to finite values. The
    // lists of using entities are left to PrintDetail.
    text = FormatC("CPoint #%d(%s): Group: %d Type: %d Coord: {%15.10e, %15.10e, %15.10e}", m_iID,
                   m_strName.c_str(), m_iGroup, m_iType, m_dCoord[0], m_dCoord[1], m_dCoord[2]);
    return 0;
}
int CLine::GetBref(std::string& text) const {
    text = FormatC("CLine #%d(%s)", m_iID, m_strName.c_str());
    return 0;
}
int CLine::GetDetail(std::string& text) const {
    // The list after "Loop" holds the line's point IDs in stored order. The same list must go to
    // First and to Braced, because Braced skips entry 0 and relies on the head to show it.
    text = Braced(FormatC("CLine #%d(%s): Group: %d Type: %d Loop {%d", m_iID, m_strName.c_str(), m_iGroup,
                          m_iType, First(m_vPointID)),
                  m_vPointID);
    return 0;
}
int CLineLoop::GetBref(std::string& text) const {
    text = FormatC("CLineLoop #%d(%s)", m_iID, m_strName.c_str());
    return 0;
}
int CLineLoop::GetDetail(std::string& text) const {
    text = Braced(FormatC("CLineLoop #%d(%s): Group: %d Loop {%d", m_iID, m_strName.c_str(), m_iGroup,
                          First(m_vLineID)),
                  m_vLineID);
    return 0;
}
int CSurface::GetBref(std::string& text) const {
    text = FormatC("CSurface #%d(%s)", m_iID, m_strName.c_str());
    return 0;
}
int CSurface::GetDetail(std::string& text) const {
    text = Braced(FormatC("CSurface #%d(%s): Group: %d Loop{%d", m_iID, m_strName.c_str(), m_iGroup,
                          First(m_vLineLoopID)),
                  m_vLineLoopID);
    return 0;
}
int CSurfaceLoop::GetBref(std::string& text) const {
    text = FormatC("CSurfaceLoop #%d(%s)", m_iID, m_strName.c_str());
    return 0;
}
int CSurfaceLoop::GetDetail(std::string& text) const {
    text = Braced(FormatC("CSurfaceLoop #%d(%s): Group: %d Loop {%d", m_iID, m_strName.c_str(), m_iGroup,
                          First(m_vSurfaceID)),
                  m_vSurfaceID);
    return 0;
}
int CVolume::GetBref(std::string& text) const {
    text = FormatC("CVolume #%d(%s)", m_iID, m_strName.c_str());
    return 0;
}
int CVolume::GetDetail(std::string& text) const {
    text = Braced(FormatC("CVolume #%d(%s): Group: %d Loop {%d", m_iID, m_strName.c_str(), m_iGroup,
                          First(m_vSurfaceLoopID)),
                  m_vSurfaceLoopID);
    return 0;
}

int CPoint::PrintBrief() const {
    PrintMessage(FormatC("Point\tID\t%d\tType\t%d\tCoord\t%15.10e\t%15.10e\t%15.10e\n", m_iID, m_iType,
                         m_dCoord[0], m_dCoord[1], m_dCoord[2]));
    return 0;
}
int CPoint::PrintDetail() const {
    // The brief line can serve as the heading here because a point's brief form contains no ID
    // list. The other classes put their main list on the brief line, so their PrintDetail builds a
    // separate heading and gives that list a row of its own.
    PrintBrief();
    Row("\t\tLineID\t", m_vLineID);
    Row("\t\tLineLoopID\t", m_vLineLoopID);
    Row("\t\tSurfaceID\t", m_vSurfaceID);
    Row("\t\tSurfaceLoopID\t", m_vSurfaceLoopID);
    Row("\t\tVolumeID\t", m_vVolumeID);
    return 0;
}
int CLine::PrintBrief() const {
    PrintMessage(FormatC("Line\tID\t%d\tType\t%d\tPointID", m_iID, m_iType) + Ids(m_vPointID) + "\n");
    return 0;
}
int CLine::PrintDetail() const {
    PrintMessage(FormatC("Line\tID\t%d\tType\t%d\n", m_iID, m_iType));
    // The rows run from the lowest kind to the highest and leave out the entity's own kind, which
    // makes five rows. The other PrintDetail methods follow the same order.
    Row("\t\tPointID\t", m_vPointID);
    Row("\t\tLineLoopID\t", m_vLineLoopID);
    Row("\t\tSurfaceID\t", m_vSurfaceID);
    Row("\t\tSurfaceLoopID\t", m_vSurfaceLoopID);
    Row("\t\tVolumeID\t", m_vVolumeID);
    return 0;
}
int CLineLoop::PrintBrief() const {
    // Neither print method of a line loop shows its group; GetDetail does.
    PrintMessage(FormatC("LineLoop\tID\t%d\tLineID", m_iID) + Ids(m_vLineID) + "\n");
    return 0;
}
int CLineLoop::PrintDetail() const {
    PrintMessage(FormatC("LineLoop\tID\t%d\n", m_iID));
    Row("\t\tPointID\t", m_vPointID);
    Row("\t\tLineID\t", m_vLineID);
    Row("\t\tSurfaceID\t", m_vSurfaceID);
    Row("\t\tSurfaceLoopID\t", m_vSurfaceLoopID);
    Row("\t\tVolumeID\t", m_vVolumeID);
    return 0;
}
int CSurface::PrintBrief() const {
    PrintMessage(FormatC("Surface\tID\t%d\tGroup\t%d\tLineLoopID", m_iID, m_iGroup) + Ids(m_vLineLoopID) +
                 "\n");
    return 0;
}
int CSurface::PrintDetail() const {
    // The surface type, the normal and the hard point and line lists do not appear in this table,
    // so a change to them can't be seen in the output.
    PrintMessage(FormatC("Surface\tID\t%d\tGroup\t%d\n", m_iID, m_iGroup));
    Row("\t\tPointID\t", m_vPointID);
    Row("\t\tLineID\t", m_vLineID);
    Row("\t\tLineLoopID\t", m_vLineLoopID);
    Row("\t\tSurfaceLoopID\t", m_vSurfaceLoopID);
    Row("\t\tVolumeID\t", m_vVolumeID);
    return 0;
}
int CSurfaceLoop::PrintBrief() const {
    PrintMessage(FormatC("SurfaceLoop\tID\t%d\tGroup\t%d\tSurfaceID", m_iID, m_iGroup) + Ids(m_vSurfaceID) +
                 "\n");
    return 0;
}
int CSurfaceLoop::PrintDetail() const {
    PrintMessage(FormatC("SurfaceLoop\tID\t%d\tGroup\t%d\n", m_iID, m_iGroup));
    Row("\t\tPointID\t", m_vPointID);
    Row("\t\tLineID\t", m_vLineID);
    Row("\t\tLineLoopID\t", m_vLineLoopID);
    Row("\t\tSurfaceID\t", m_vSurfaceID);
    Row("\t\tVolumeID\t", m_vVolumeID);
    return 0;
}
int CVolume::PrintBrief() const {
    PrintMessage(FormatC("Volume\tID\t%d\tGroup\t%d\tSurfaceLoopID", m_iID, m_iGroup) +
                 Ids(m_vSurfaceLoopID) + "\n");
    return 0;
}
int CVolume::PrintDetail() const {
    PrintMessage(FormatC("Volume\tID\t%d\tGroup\t%d\n", m_iID, m_iGroup));
    // The rows show the closures stored in the volume and look nothing up in other entities. The
    // hard point, line and surface lists are not printed.
    Row("\t\tPointID\t", m_vPointID);
    Row("\t\tLineID\t", m_vLineID);
    Row("\t\tLineLoopID\t", m_vLineLoopID);
    Row("\t\tSurfaceID\t", m_vSurfaceID);
    Row("\t\tSurfaceLoopID\t", m_vSurfaceLoopID);
    return 0;
}

}  // namespace GeoMesh
