// Link elements: two-node spring-bars between block nodes, created between the nodes nearest to
// two points or along the edges of boundary faces, with an axial and two shear springs in a
// frame along the link and a tension break. The link vector owns the records; a link names its
// nodes by their index in Node_Vector, checked at every use. Emptied by clear-all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct LinkElement {
    uint64_t Node1 = ~uint64_t(0);  // index in Node_Vector
    uint64_t Node2 = ~uint64_t(0);
    int32_t Group = -1;
    int32_t Model = -1;  // 1 elastic, 2 tension failure, 0 or less inactive
    double Young = -1.0;
    double Shear = -1.0;
    double LinkForce[3] = {};
    double LinkDisp[3] = {};
    double Length = 0.0;
    double Tension = 1e20;
    double SectionArea = 0.0;
    int32_t FailType = 0;
    double LocalDir[9] = {};  // rows t1, t2, n (n from node 2 towards node 1)
};

// The record as stored: 192 bytes, little-endian, at fixed offsets.
inline constexpr std::size_t Link_Record_Bytes = 192;
void Link_Record_Write(const LinkElement& link, unsigned char out[Link_Record_Bytes]);
void Link_Record_Read(const unsigned char in[Link_Record_Bytes], LinkElement& link);

struct LinkModel {
    std::vector<LinkElement> Links;

    void UpdateGeometry();
    void UpdateForce();
    void CalStep();
    // The text commands: the switch word, and one command with its log line.
    void ReadCalSwitch(std::FILE* file);
    void ReadSingleCreate(std::FILE* file);
    void ReadCreateFromBlock(std::FILE* file);
    void ReadPropSet(std::FILE* file);
    void ReadModelSet(std::FILE* file);
};

extern LinkModel Link_Model;

void Link_Command(LinkModel& model, std::FILE* file);

// Clear-all: the link vector empty (If_Cal_Link keeps its value).
void Link_Clear();

extern "C" {
int CreatOneLink(const double* point1, const double* point2, int group);
int CreatLinkFromBlockBoundaryByGroup(int groupLow, int groupUp);
int CreatLinkFromBlockBoundaryByLine(const double* point1, const double* point2, double tol);
int CreatLinkFromBlockBoundaryByCoord(const double* xRange, const double* yRange, const double* zRange);
int SetPropForLink(double area, double young, double shear, double tension, int groupLow, int groupUp);
int SetModelForLink(int model, int groupLow, int groupUp);
int GetLinkValue(int id, const char* name, int component, double* value);
int SetLinkValue(int id, const char* name, int component, double value);
}
