// The bar module: creation and mesh import, properties and sections, fixities and loads, the
// bar step with its passes, values by name, and the module's lifecycle. The records are in
// kernel/bars/bar_records.h. Every exported function runs on the engine thread between cycles;
// they return 0 when done and -1 when refused (message shown, nothing changed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/bars/bar_records.h"
#include "kernel/core/state.h"

// The unbalance ratio of the last bar node motion: the kernel state's Bar_Unbal_Ratio.
inline double& BarUnbalanceRatio = Bar_Unbal_Ratio;

// The bar type words (code = position + 1) and model words (code = position).
std::vector<const char*> Bar_Type_Words();
std::vector<const char*> Bar_Model_Words();
// Type and model words: the code, or 0 (types) and -1 (models) when the word is none of them.
int32_t Bar_Type_Code(const char* word, bool ignoreCase);
int32_t Bar_Model_Code(const char* word);

extern "C" {
int AnchorCreatByTwoCoords(const char* type, const double first[3], const double last[3], int segments);
int AnchorCreatByDir(const char* type, const double origin[3], const double dir[3], double length,
                     int segments);
int AnchorImport(const char* format, const char* type, const char* path);

int Anchor_Set_Length_Width(double width1, double width2, const int32_t ids[2], const int32_t segs[2]);
int Set_Anchor_Group(int32_t group, int32_t firstId, int32_t lastId);
int Set_Anchor_Type(int32_t type, int32_t lowGroup, int32_t highGroup);
int Set_Anchor_Model(const char* model, int32_t firstId, int32_t lastId);
int Set_Anchor_Model_ByGroup(const char* model, int32_t lowGroup, int32_t highGroup);
int Anchor_Bind_LangDaoProp(int32_t source, int32_t firstId, int32_t lastId);

int Anchor_fix_by_coord(const uint8_t flags[3], const double vel[3], const double x[2], const double y[2],
                        const double z[2]);
int Anchor_fix_by_id(const uint8_t flags[3], const double vel[3], const int32_t ids[2],
                     const int32_t nodes[2]);
int Anchor_fix_rotate(const uint8_t flags[3], const double vel[3], const int32_t ids[2],
                      const int32_t nodes[2]);
int Anchor_apply_moment(const double moment[3], const int32_t ids[2], const int32_t nodes[2]);
int Anchor_Gravity(const double g[3]);
int Anchor_pre_tension(double force, const int32_t ids[2], const int32_t nodes[2]);
int API_BarSolver();
int Bar_Set_Host_Elem_Model(int32_t model, int32_t firstId, int32_t lastId);

// Values by name; ids, segments and nodes are 1-based, the component too.
int GetBarValue(int32_t bar, const char* name, int32_t comp, double* out);
int SetBarValue(int32_t bar, const char* name, int32_t comp, double value);
int GetBarSegValue(int32_t bar, int32_t seg, const char* name, int32_t comp, double* out);
int SetBarSegValue(int32_t bar, int32_t seg, const char* name, int32_t comp, double value);
int GetBarNodalValue(int32_t bar, int32_t node, const char* name, int32_t comp, double* out);
int SetBarNodalValue(int32_t bar, int32_t node, const char* name, int32_t comp, double value);
}

// Overloads of the property setter and the force setter.
int Anchor_Prop_Set(const double values[11], const int32_t ids[2], const int32_t segs[2]);
int Anchor_Prop_Set(const double values[11], int32_t lowGroup, int32_t highGroup);
int Anchor_Prop_Set(const double values[11], const double x[2], const double y[2], const double z[2]);
int Anchor_apply_force(const double force[3], const double x[2], const double y[2], const double z[2]);
int Anchor_apply_force(const double force[3], const int32_t ids[2], const int32_t nodes[2]);

// Set-up of bar i after creation or import, and its steps.
void Bar_Setup_After_Create(int32_t i);
void Bar_Bind_Nodes_To_Elements(int32_t i);
void Bar_Node_Element_Weights(int32_t i);
// Embeds the bars whose hosts were never looked for (made before the block elements, or while
// Bar_Couple_Type was not 1) in the elements they lie in, as their creation after the elements
// would have; run by the pre-check and the one-step export.
void Bar_Embed_Late_Bars();
// The virtual masses beyond VMass that the segments, their dashpots, pile rotations and the
// coupling ask for at Virtural_Step (VMassExtra); run by the pre-check and the one-step export.
void Bar_Renew_Virtual_Masses();
void Bar_Find_Hole_Elements(int32_t i);
// Binds each node of bar i (Model not 0, no pre-tension) to the particle whose reach holds it.
void Bar_Bind_Nodes_To_Particles(int32_t i);
// Links coincident nodes: per mesh node, the bars using it and the node position in each.
int Bar_Connect_Shared_Nodes(const std::vector<std::vector<int32_t>>& bars,
                             const std::vector<std::vector<int32_t>>& nodes);

// Segment derived values (nodes k and k + 1 get their shares) and the section.
void Bar_Segment_Mass_Stiffness(int32_t bar, int32_t seg);
void Bar_Section_Properties(BarSegment& seg);

// The bar step and its passes.
void Bar_Cal_Step();
void Bar_Update_Segment_Frames();
void Bar_Segment_Forces();
void Bar_Apply_PreTension();
void Bar_Block_Embedded_Coupling();
void Bar_Rebind_Elements();
void Bar_Update_Element_Weights();
// The one-thread forms, which no step calls: every bar with a model (and, for the weights, every
// bar), every node without pre-tension searched within 1e-4 of a face, a node nothing is found
// for keeping its host.
void Bar_Rebind_Elements_Serial();
void Bar_Update_Element_Weights_Serial();
void Bar_Move_Nodes();
// Bars with particles: the grout law between bound nodes and their particles (coupling type 1),
// the re-binding of failed or unbound nodes (the _All form, which no step calls: every node
// without pre-tension), the penalty
// push of particles out of the segments (type 2); the pre-tension's reaction on a bound
// particle; the stress of a node's bound particle (null when it has none).
void Bar_Particle_Grout();
void Bar_Rebind_Particles();
void Bar_Rebind_Particles_All();
void Bar_Particle_Contact();
void Bar_Particle_PreTension(const BarNode& node, const double p[3]);
const double* Bar_Particle_Stress(const BarNode& node);
// One bolt or cable segment: global relative velocity and displacement increment in, global
// force and damping force out.
void Bar_Segment_Force_Update(BarSegment& seg, const double vel[3], const double disp[3], double force[3],
                              double damp[3], int32_t model);
// The grout law: updates the node's bond force by the relative displacement increment d (global)
// and gives the whole bond force in global axes. hostKind 1 block element, 2 particle.
void Bar_Grout_Force(BarNode& node, const BarSegment& seg, double bondLength, const double d[3],
                     int32_t model, int32_t hostKind, double F[3]);
double Confining_Stress_Around_Axis(const double stress[6], const double frame[9]);
// Bond length that node k stands for: half of each adjacent segment.
double Bar_Node_Bond_Length(const BarElement& bar, int32_t k);
// Bond area of a node over that length: the section's perimeter (rectangular when both widths are
// above 0, else circular from SectionArea) times it. The grout stiffness is GrStiffness times it.
double Bar_Bond_Area(const BarSegment& seg, double bondLength);

// Clear-all step and reset to load values.
void Bar_Clear_Vector();
// Set when bar nodes may have moved or bar models changed (a bar step, a model or value set,
// the list emptied): the host's bar run is then built whole at the next upload, not appended to.
extern bool Bar_Host_Changed;
// The bar list was emptied: the numbering of nodes and segments over all bars is built anew.
void Bar_Forget_Node_Index();
// The segments of the live bars, from that numbering.
uint64_t Bar_Segment_Total();
void Bar_Reset_To_Load();
