// Bar records: bolts, cables, piles and blast holes laid as straight chains of segments between
// nodes. BarList owns every bar by value; a bar owns its nodes and segments. What refers across
// records is an index: junction nodes name (bar position, node position) so that they stay valid
// while BarList grows, and a node's host element is its element id (checked against
// Elem_Id_Vector at every use). Created by the creation functions and the mesh import, emptied
// only by clear-all.
#pragma once

#include <cstdint>
#include <vector>

enum BarTypeCode : int32_t {
    Bar_Bolt = 1,
    Bar_Cable = 2,
    Bar_Pile = 3,
    Bar_BlastHole1 = 4,
    Bar_BlastHole2 = 5,
};

enum BarModelCode : int32_t {
    BarModel_None = 0,
    BarModel_Linear = 1,
    BarModel_Failure = 2,
};

// A node of another bar that coincides with this one.
struct BarJunction {
    int32_t Bar = 0;   // position in BarList
    int32_t Node = 0;  // position in that bar's Nodes
};

// A block element that lines a "BlastHole2" segment, with the edge a-b that coincides with it.
struct BarHoleElem {
    int32_t Elem = 0;  // element id - 1
    int32_t A = 0;
    int32_t B = 0;
};

struct BarNode {
    double Mass = 0.0;
    double VMass = 0.0;
    // Virtual mass beyond VMass that the node's coupling asks for, renewed before each run.
    double VMassExtra = 0.0;
    double Coord0[3] = {};
    double Coord[3] = {};
    double Acceleration[3] = {};
    double Velocity[3] = {};
    double Displace[3] = {};
    double DeltDisp[3] = {};
    double InternalForce[3] = {};
    uint8_t IfApplyForce[3] = {};
    uint8_t IfFixVel[3] = {};
    double AppliedForce[3] = {};
    double FixedVel[3] = {};
    double InternalMoment[3] = {};
    double RotaAcc[3] = {};
    double RotaVel[3] = {};
    double DeltRotaDisp[3] = {};
    double RotaDisp[3] = {};
    uint8_t IfFixRotaVel[3] = {};
    double FixedRotaVel[3] = {};
    uint8_t IfApplyMoment[3] = {};
    double AppliedMoment[3] = {};
    double PreTension = 0.0;
    int32_t RelaElem = -1;  // host element id, -1 none
    double ElemRatio[8] = {};
    double GrLocalForce[3] = {};
    int32_t BoundParticle = -1;
    int32_t GroutFailType = 0;
    std::vector<BarJunction> JunctionNodes;
    double HoleExpansion = 0.0;
    double HoleExpansion0 = 0.0;
    // Unbalanced force of the last motion update (read by the "a_" force monitor keys).
    double UnbalancedForce[3] = {};
    // Step scratch: the forces of this bar's own segments before the junction sums.
    double OwnForce[3] = {};
    double OwnMoment[3] = {};
};

struct BarSegment {
    double Length = 0.0;
    double LocalDir[9] = {};  // rows t1, t2, axis (from LastCoord towards FirstCoord)
    double Stiffness[3] = {};
    double SegForce[3] = {};  // local; axial positive in compression
    double GlobalMoment[3] = {};
    double LocalForce[3] = {};  // local; axial positive in tension
    double LocalMoment[3] = {};
    double PlasticStrain[3] = {};
    int32_t FailType = 0;
    std::vector<BarHoleElem> HoleElems;
    double SectionArea = 0.0;
    double Density = 0.0;
    double Young = 0.0;
    double Poisson = 0.0;
    double Tension = 0.0;
    double Compression = 0.0;
    double GrCohesion = 0.0;
    double GrFrictionAngle = 0.0;
    double GrStiffness = 0.0;
    double LocalDamp = 0.0;
    double StiffDamp = 0.0;
    double MomIneArea[3] = {};
    double Width[2] = {-1.0, -1.0};
    double MomIneRota[3] = {};
    double Mass = 0.0;
    double VMass = 0.0;
    // Step scratch: global force and moment terms of the segment for the node gather.
    double GForce[3] = {};
    double CMoment[3] = {};
};

struct BarElement {
    int32_t BarID = 0;
    int32_t Model = BarModel_Linear;
    int32_t Type = 0;
    double FirstCoord[3] = {};
    double LastCoord[3] = {};
    int32_t TotalSeg = 0;
    int32_t TotalNode = 0;
    int32_t Group = 1;
    std::vector<BarNode> Nodes;
    std::vector<BarSegment> Segments;
    int32_t LandauMatNo = -1;
    // Blast holes: the missing-source message was shown.
    uint8_t SourceWarned = 0;
    // The hosts of its nodes were looked for among the block elements (at creation, by the run
    // pre-check of a bar made before the elements, or taken from a restored state).
    uint8_t HostsSought = 0;
};

extern std::vector<BarElement> BarList;
extern int32_t BarCount;
extern int32_t BarCountBefore;

// The segment whose frame, damping and inertia node k of a bar uses: k, the last for the last node.
inline int32_t Bar_Node_Segment(const BarElement& bar, int32_t k) {
    return k < bar.TotalSeg ? k : bar.TotalSeg - 1;
}
