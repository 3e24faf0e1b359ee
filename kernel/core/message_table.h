// The kernel's bilingual texts: 40 entries of an English and a Chinese text (UTF-8), chosen by
// the language index of the host record. Every other kernel text is a pair kept at the line
// that shows it, chosen by Kernel_Tr.
#pragma once

#include "tovrix/message_text.h"

inline constexpr int Message_Table_Size = 40;

// The entries of MessageTable, in table order.
enum MessageEntry : int {
    Msg_System_Memory = 0,
    Msg_Cpu_Cores = 1,
    Msg_Tag_SolidElem = 2,
    Msg_Tag_FSElem = 3,
    Msg_Tag_RigidFace = 4,
    Msg_Tag_Bar = 5,
    Msg_Tag_LinkElem = 6,
    Msg_Tag_FractureFlag = 7,
    Msg_Tag_Particle = 8,
    Msg_Total_Nodes_Elements = 9,
    Msg_Total_Particles = 10,
    Msg_Total_Bars = 11,
    Msg_Total_Triangles = 12,
    Msg_Total_Quads = 13,
    Msg_Total_Tets = 14,
    Msg_Total_Wedges = 15,
    Msg_Total_Pyramids = 16,
    Msg_Total_Hexes = 17,
    Msg_Elements_Loaded = 18,
    Msg_Element_Init_Start = 19,
    Msg_Element_Init_Done = 20,
    Msg_Interface_Init_Start = 21,
    Msg_Interface_Init_Done = 22,
    Msg_Unbal_Solid = 23,
    Msg_Unbal_PoreSeepage = 24,
    Msg_Unbal_Heat = 25,
    Msg_Unbal_FracSeepage = 26,
    Msg_Unbal_Bar = 27,
    Msg_Unbal_Particle = 28,
    Msg_Iter_Time = 29,
    Msg_Solution_Done = 30,
    Msg_Divergence = 31,
    Msg_Bars_Generated = 32,
    Msg_RigidFaces_Generated = 33,
    Msg_FracSeepage_Generated = 34,
    Msg_Particles_Generated = 35,
    Msg_Particles_From_Blocks = 36,
    Msg_Cell_Length_Reset = 37,
    Msg_Tag_ShockWave = 38,
    Msg_Unbal_ShockWave = 39,
};
static_assert(Msg_Unbal_ShockWave + 1 == Message_Table_Size);

// MessageTable[entry][language]: language 0 English, 1 Chinese.
extern const char* const MessageTable[Message_Table_Size][2];

// The language index of the bound host: 0 before binding and for any index other than 1.
int Kernel_Language();

// The text of an entry in the host's language; "" for an entry outside the table.
const char* Kernel_Text(int entry);

// The English or the Chinese text of a pair, by the host's language.
__attribute__((format_arg(1), format_arg(2))) inline const char* Kernel_Tr(const char* english,
                                                                           const char* chinese) {
    return tovrix::Pick_Text(Kernel_Language(), english, chinese);
}
inline const char* Kernel_Tr(const tovrix::TextPair& text) {
    return tovrix::Pick_Text(Kernel_Language(), text);
}
