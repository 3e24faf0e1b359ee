// Monitor points: the record of one monitored quantity at one place (or of one global value),
// the process-wide ordered table of them, the commands that fill it and the value services of
// block nodes and joint springs. Monitors are numbered from 1 by their position; the table
// lives from the load until the clear-all; restore empties every history and keeps the
// monitors. The bindings are fixed at definition: a node or spring id keeps being read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BlockNode;
struct ContactSpring;
struct CNodePos;

enum class MonitorFamily { Bar, Global, Particle, FracSeepage, Spring, Gas, RigidFace, BlockNode };

struct MonitorPoint {
    std::string TypeName;  // the type word, kept for display
    std::string Quantity;  // the keyword; also the column title of the history file
    int32_t Target = 0;    // spring id, vector position or local coordinate system id by family
    int32_t FirstGroup = -1;
    int32_t LastGroup = -1;
    BlockNode* Node = nullptr;  // block-node monitors
    std::vector<double> History;
};

extern std::vector<MonitorPoint> MonitorTable;

// The family of a quantity keyword by its first characters.
MonitorFamily Monitor_Family(const std::string& quantity);

// Vocabularies: node keywords (the pore and heat ones only with their switches on), spring,
// global, bar, particle, fracture-seepage, rigid-face and gas keywords.
bool Is_Block_Monitor_Keyword(const std::string& keyword);
bool Is_Pore_Monitor_Keyword(const std::string& keyword);
bool Is_Heat_Monitor_Keyword(const std::string& keyword);
bool Is_Spring_Monitor_Keyword(const std::string& keyword);
bool Is_Global_Monitor_Keyword(const std::string& keyword);
bool Is_Bar_Monitor_Keyword(const std::string& keyword);
bool Is_Particle_Monitor_Keyword(const std::string& keyword);
bool Is_FracSeepage_Monitor_Keyword(const std::string& keyword);
bool Is_Gas_Monitor_Keyword(const std::string& keyword);

// The node-keyword check shared by the block, block1, selection and region monitors: 0, or -1
// after the message box (and the stop flag for an unknown keyword).
int Check_Block_Monitor_Keyword(const std::string& keyword);

// Value of a node keyword; an unknown keyword shows its message and gives 0.
double Block_Get_Monitor_Value(const std::string& keyword, const BlockNode* node);
// Value of a spring keyword for a spring id from 1; -1 for an id out of range, 0 with a
// message for an unknown keyword.
double Spring_Get_Monitor_Value(int32_t springId, const std::string& keyword);

// The contacts module's reader of one spring value by keyword is its hook Spring_Monitor_Value;
// while empty, known keywords read 0.

// The current value of a monitor by its family.
double Monitor_Current_Value(const MonitorPoint& monitor);

// The place of a monitor: the reference coordinates of a block node, the spring's node (with
// shrunkSprings, drawn toward its face centre by Shrunken_Ratio), the target of bars, particles,
// fracture-seepage nodes and gas cells; false for global values, rigid faces and lost targets.
bool Monitor_Position(const MonitorPoint& monitor, bool shrunkSprings, double p[3]);

// Empties every history (restore); the monitors stay.
void Monitor_Clear_Histories();

// The kinds dyna.Monitor takes, in the order of its refusal text.
const std::vector<const char*>& Monitor_Kinds();

extern "C" {

// Adds at most one monitor bound to the target that the type and x, y, z name. Returns 0 when
// the monitor was added, -1 when refused (after its message).
int monitor(const char* type, const char* quantity, double x, double y, double z);

// Node monitors for the distinct nodes of the current node selection (at most 20). 0 done,
// -1 refused.
int Monitor_By_Selection(const char* type, const char* quantity);

}  // extern "C"

// The selection form of Monitor_By_Selection, on a given set.
int Monitor_By_Selection_Set(const std::string& type, const std::string& quantity, int32_t kind,
                             const std::vector<CNodePos>& entries);

// The quantities a monitor of the family accepts now (the block node's pore and heat words while
// their switches are on).
std::vector<std::string_view> Monitor_Words(MonitorFamily family);

// Refuses a quantity that the family's vocabulary does not take: its text in the host's language
// and the names the family takes, in a message box; sets the stop flag and returns -1.
int Refuse_Monitor_Quantity(MonitorFamily family, const std::string& quantity);
