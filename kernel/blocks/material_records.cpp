/*
 * Defines the material tables the laws share; each starts empty, so Table_Entry returns null for
 * every number until entries are added to that table.
 */
#include "kernel/blocks/material_records.h"

std::vector<LandauSource> LandauSource_Table;
std::vector<JWLSource> JWLSource_Table;
std::vector<CreepMat> CreepMat_Table;
std::vector<TransIsoMat> TransIsoMat_Table;
std::vector<AirMat> AirMat_Table;
std::vector<JCMat> JCMat_Table;
std::vector<MGMat> MGMat_Table;
std::vector<JH2Mat> JH2Mat_Table;
std::vector<HJCMat> HJCMat_Table;
std::vector<TCKUSMat> TCKUSMat_Table;
std::vector<MRMat> MRMat_Table;
std::vector<SatRockMat> SatRockMat_Table;
