// Heat conduction on the block nodes: the step of each cycle (node temperature, element
// conduction on the sub-cells, contact conduction over springs and edge springs), the one-pass
// exports, the set-up by region and the node values by name. The state is each node's
// NodeHeatData and Temp0 (kernel/blocks/block_node.h) and HeatUnbalanceRatio.
#pragma once

#include <cstdint>

#include "kernel/core/state.h"

// The mean temperature change per node of the last node pass: the kernel state's Heat_Unbal_Ratio.
inline double& HeatUnbalanceRatio = Heat_Unbal_Ratio;

// One heat step; nothing unless Heat_Cal is on.
void Thermal_Cal_Step();
void Cal_Node_Temperature();
void Elem_Heat_Transfer();
void Contact_Heat_Transfer();

// The heat step's nodal bound: the node pass is explicit (forward) in time and stable while
// dt <= 2 / lambda_max(C^-1 A), A the conduction matrix of the element pass and, while
// If_Contact_Transf_Heat is on, of the contact pass, C the node's heat capacity SpeciHeat Density
// NodeVolume (the heat record's density). By Gershgorin lambda_max <= max over the free nodes of
// R / C, R the absolute row sum of A. NaN when no node gives a bound.
double Heat_Nodal_Bound_Step();

extern "C" {
// Each does nothing (and leaves *ratio) unless Config_Heat is on and block elements exist;
// each returns 0.
int API_ThermalSolver(double* ratio);
int API_CalNodeTemperature(double* ratio);
int API_ElemHeatTransfer();
int API_ContactHeatTransfer();

// Single values of the 1-based node by name: 0 done, -1 refused (message shown).
int SetThermalNodeValue(int node, const char* name, double value);
int GetThermalNodeValue(int node, const char* name, double* value);
}

// Properties of the nodes of live elements in a closed box or of a group.
void Temperature_prop(double density, double temp, double heatTransC, double speciHeat, double bulkExpC,
                      const double* xRange, const double* yRange, const double* zRange);
void Temperature_prop(double density, double temp, double heatTransC, double speciHeat, double bulkExpC,
                      int group);

// Conditions ("temp", "temp0", "flux", "source") and initial temperatures ("temp") by box,
// hollow cylinder and plane.
void Temperature_Apply(const char* type, double v, const double* xRange, const double* yRange,
                       const double* zRange, const double* grad, bool boundary);
void Temperature_Apply(const char* type, double v, double x0, double y0, double z0, double x1, double y1,
                       double z1, double r1, double r2, const double* grad, bool boundary);
void Temperature_Apply(const char* type, double v, const double* normal, const double* origin,
                       const double* grad, bool boundary);
void Temperature_Initial(const char* type, double v, const double* xRange, const double* yRange,
                         const double* zRange, const double* grad, bool boundary);
void Temperature_Initial(const char* type, double v, double x0, double y0, double z0, double x1, double y1,
                         double z1, double r1, double r2, const double* grad, bool boundary);
void Temperature_Initial(const char* type, double v, const double* normal, const double* origin,
                         const double* grad, bool boundary);
