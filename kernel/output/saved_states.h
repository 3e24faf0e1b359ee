// The state dumps of a run, read back one after another by the post-processing over saved states
// ("<Work_Path>/Result/<step>.sav"), and the model of the call kept aside meanwhile. Both save and
// restore through the state-dump hooks Output_Save and Output_Restore. Engine thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Keeps the model of the call in a temporary dump, "<TMPDIR>/tovrix-replay-<pid>-XXXXXX" (held
// locked while kept, so that a later call removes the dumps of dead processes), and puts it back
// by PutBack or, at the latest, when it goes out of scope.
class KeptModel {
public:
    KeptModel();
    ~KeptModel();
    KeptModel(const KeptModel&) = delete;
    KeptModel& operator=(const KeptModel&) = delete;
    bool Kept() const { return kept_; }
    // Puts the model back once: false after the message naming the state the model stays at
    // when the dump cannot be restored.
    bool PutBack();

private:
    std::string path_;
    int fd_ = -1;  // the dump, held locked
    bool kept_ = false;
};

// Loads state k of the series initial + k * interval; false after the message when it cannot
// be loaded.
bool Load_State(int32_t initial, int32_t interval, int32_t k);

// The particles a sorted export selects and their 23 row values (the "particle" columns after
// the step), filled by the particle module through the hook Particle_Sorted_Values.
struct ParticleSortSelection {
    bool byBox = true;
    double box[6] = {};  // x0, x1, y0, y1, z0, z1 on Centroid0
    int32_t groupLow = 0, groupUp = 0;
};
using ParticleSortRows = std::vector<std::array<double, 23>>;
