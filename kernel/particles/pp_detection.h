// Particle-particle contact detection over the particle cell grid: the initial (bonded)
// contacts of the creators, and on renewal cycles the refresh and removal of the ended contacts
// and the search for new ones. Each owner's list is written by the pass over that owner alone,
// in a fixed order (cells x, y, z, then each cell's list), so the lists do not depend on the
// thread count.
#pragma once

struct Ball;
struct PPContact;

// The contact frame of owner i and neighbour j from their current centres (rows t1, t2, n; n
// from j to i). Coincident centres take the x axis as normal.
void PP_Contact_Frame(const Ball& owner, const Ball& neighbour, double frame[9]);

extern "C" {
// Renewal: removal and add passes when a particle moved more than 0.1 x Contact_Detect_Tol
// since the last search; then every SearchDisp and MaxMoveSinceSearch are zeroed.
void DEM_Find_PP_Contact();
// Refreshes every contact frame; drops contacts of switched-off particles and failed contacts
// whose particles moved apart beyond the tolerance.
void DEM_Remove_Separated_PP_Contact();
// Appends the new contacts within Rad_i + Rad_j + Contact_Detect_Tol.
void DEM_Add_New_PP_Contact();
// The same search creating initial (bonded) contacts; existing pairs are left alone.
void DEM_Find_Initial_PP_Contact();
// The initial search of the particle creators, which then say how many pairs it joined and warn
// of the pairs that overlap.
void DEM_Find_Initial_PP_Contact_Reported();
// The PP renewal; the block and rigid-face passes join with their modules.
void DEM_Find_Contact_All();
}
