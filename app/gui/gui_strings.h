// The shell's string table: menu, toolbar and message texts in English and Chinese (Simplified)
// under the same numbers (command ids for menu items, string ids for messages, popup numbers
// below 100 for menu titles). The language is chosen once at start-up.
#pragma once

#include <QString>

namespace gui {

// Popup titles.
enum PopupText : int {
    POP_FILE = 1,
    POP_NEW,
    POP_IMPORT,
    POP_EXPORT,
    POP_VIEW,
    POP_TOOLBARS,
    POP_LOOK,
    POP_TASK,
    POP_SELECT,
    POP_TOOLS,
    POP_HELP,
    POP_VIEW_RESULTS,
    POP_EDIT,
    POP_EDITOR_TOOLBARS,
};

// 0 English, 1 Chinese (Simplified).
void SetLanguage(int language);
int Language();
// The text of the number in the current language; "" for an unknown number.
QString Str(int id);
// The status-bar prompt of a command (the text before its "\n" tip); "" when it has none.
QString Prompt(int id);
// The tip of a command (the text after the "\n"); "" when it has none.
QString Tip(int id);

}  // namespace gui
