// The kernel's bilingual texts: 40 entries of an English and a Chinese text (UTF-8), chosen by
// the language index of the host record. Other kernel texts are single-language and live with
// the code that shows them.
#pragma once

inline constexpr int Message_Table_Size = 40;

// MessageTable[entry][language]: language 0 English, 1 Chinese.
extern const char* const MessageTable[Message_Table_Size][2];

// The language index of the bound host: 0 before binding and for any index other than 1.
int Kernel_Language();

// The text of an entry in the host's language; "" for an entry outside the table.
const char* Kernel_Text(int entry);
