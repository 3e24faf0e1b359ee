/*
 * Turns a command, popup or message number into text in the chosen language. Two constant tables
 * hold the texts, one for menu items and messages and one for status-bar prompts joined with their
 * tips, and each is searched through its own hash index, built at the first lookup. SetLanguage
 * writes gLanguage, the only value that changes after that, and Str, Prompt and Tip read it at
 * each call. A switch therefore shows in the next lookup, while a string handed out earlier keeps
 * its language until the caller asks again.
 */
#include "app/gui/gui_strings.h"

#include <unordered_map>

namespace gui {

namespace {

// Starts at 0, so a lookup before the first SetLanguage call gives English. It is a plain int
// without a lock, so it has to be set while no other thread is looking a text up.
int gLanguage = 0;

// One table row. The pointers refer to string literals, which live as long as the program, so the
// rows can be constexpr and an index can point at them instead of copying. The lookups decode both
// texts as UTF-8, so the literals have to reach the program in that encoding.
struct Text {
    // The key within one table only. The same number may stand in both tables with unrelated
    // texts: 126 is "Automatic" in kTexts and the prompt for customising the toolbars in kPrompts.
    int id;
    // In a menu text the ampersand marks the next letter as the keyboard mnemonic, and what
    // follows a tab is shown as the shortcut. That part only displays the keys; the text by itself
    // binds nothing in this table.
    const char* english;
    // Needs the same placeholders as the English text, in number, kind and order, because Str
    // returns either one under the same id: %d in 135 to 137, %1 in 10112 and 10116. Where a menu
    // text has a mnemonic, it is usually a Latin letter in brackets behind the Chinese words.
    const char* chinese;
};

// Lookups go by id, so the order and grouping of the rows serve the reader only. The popup titles
// take 1 to 14 and the smallest other id here is 101, so a new popup number below 100 cannot
// collide with a message. The row 32789 is empty in both languages: Str answers "" for it just as
// for an unknown number, so an empty result does not prove that a row is absent.
constexpr Text kTexts[] = {
    // Menu titles.
    {POP_FILE, "&File", "文件(&F)"},
    {POP_NEW, "&New", "新建(&N)"},
    {POP_IMPORT, "&Import", "导入(&I)"},
    {POP_EXPORT, "&Export", "导出(&E)"},
    {POP_VIEW, "&View", "视图(&V)"},
    {POP_TOOLBARS, "&Toolbars and Docking Windows", "工具栏和停靠窗口(&T)"},
    {POP_LOOK, "&Application Look", "应用程序外观(&A)"},
    {POP_TASK, "&Task", "任务(&T)"},
    {POP_SELECT, "Select", "选择"},
    {POP_TOOLS, "&Tools", "工具(&O)"},
    {POP_HELP, "&Help", "帮助(&H)"},
    {POP_VIEW_RESULTS, "&View Results", "查看结果(&V)"},
    {POP_EDIT, "&Edit", "编辑(&E)"},
    {POP_EDITOR_TOOLBARS, "Toolbars", "工具栏"},
    // Strings.
    {104, "Some seetings will take effect the next time you start the application.",
     "某些设置在下次启动应用时才会起作用。"},
    {105,
     "The script is running. Forcing the program to exit may cause problems. Please wait for the script to "
     "return, or click the \"Break\" button on the toolbar to stop the running script.\nDo you want to force "
     "the "
     "program to terminate anyway?",
     "脚本正在运行。强制退出程序可能导致问题。请等待脚本返回，或单击工具栏上的“中断”按钮停止运行的脚本。\n是"
     "否仍要强制终止程序？"},
    {106, "The file format is of a wrong version and is not supported.", "文件格式版本错误，不受支持。"},
    {109, "Coordinates", "坐标"},
    {124, "Standard", "标准"},
    {125, "Customize...", "自定义..."},
    {133, "Error loading Dynamic Link Library.", "加载动态链接库出错。"},
    {138, "Unidentified file format.", "无法识别的文件格式。"},
    {157, "Output", "输出"},
    {320, "Result Steps", "结果步"},
    {57344, "Tovrix", "Tovrix"},
    {57345, "Ready", "就绪"},
    {57616, "Recent &Files", "最近的文件(&F)"},
    {132, "&Windows...", "窗口(&W)..."},
    {10200, "Failed to launch help.", "无法启动帮助。"},
    {59137, "CAP", "CAP"},
    {59138, "NUM", "NUM"},
    {59139, "SCRL", "SCRL"},
    // Commands.
    {57600, "&Project\tCtrl+N", "项目(&P)\tCtrl+N"},
    {32814, "&JavaScript", "JavaScript(&J)"},
    {57601, "&Open...\tCtrl+O", "打开(&O)...\tCtrl+O"},
    {57602, "&Close", "关闭(&C)"},
    {57603, "&Save\tCtrl+S", "保存(&S)\tCtrl+S"},
    {57604, "Save &As...", "另存为(&A)..."},
    {57607, "&Print...\tCtrl+P", "打印(&P)...\tCtrl+P"},
    {57609, "Print Pre&view", "打印预览(&V)"},
    {57606, "P&rint Setup...", "打印设置(&R)..."},
    {57665, "E&xit", "退出(&X)"},
    {32771, "&Qarn Exec Data", "Qarn 计算数据(&Q)"},
    {32772, "Qarn &Result", "Qarn 结果(&R)"},
    {32773, "&Patran Mesh", "Patran 网格(&P)"},
    {32774, "&Ansys Mesh", "Ansys 网格(&A)"},
    {32775, "GiD &Data", "GiD 数据(&D)"},
    {32776, "G&iD Mesh", "GiD 网格(&I)"},
    {32777, "Gm&sh Mesh", "Gmsh 网格(&S)"},
    {32817, "Qarn &Particle File", "Qarn 颗粒文件(&P)"},
    {32778, "&Qarn Exec Data", "Qarn 计算数据(&Q)"},
    {32779, "Qarn &Result", "Qarn 结果(&R)"},
    {32780, "Patran Neutral &Mesh", "Patran 中性网格(&M)"},
    {32781, "&Patran Results", "Patran 结果(&P)"},
    {32782, "G&id Mesh", "GiD 网格(&I)"},
    {32803, "&Gid Results", "GiD 结果(&G)"},
    {32783, "&Nodal Info...", "节点信息(&N)..."},
    {32784, "&Elem Info...", "单元信息(&E)..."},
    {32785, "&Section...", "切片(&S)..."},
    {32786, "&Undo Section...", "取消切片(&U)..."},
    {59393, "&Status Bar", "状态栏(&S)"},
    {32787, "Image &Resolution...", "图像分辨率(&R)..."},
    {32788, "Model &Visibility...", "模型可见性(&V)..."},
    {32826, "&Reset Layout...", "重置布局(&R)..."},
    {32807, "&Nodes", "节点(&N)"},
    {32808, "&Faces", "面(&F)"},
    {32809, "&Elems", "单元(&E)"},
    {32790, "&Pause/Continue", "暂停/继续(&P)"},
    {32791, "&Jump Next", "跳到下一个(&J)"},
    {32792, "C&ancel Task", "取消任务(&A)"},
    {32811, "&Run Script...", "运行脚本(&R)..."},
    {32793, "&Options...", "选项(&O)..."},
    {32794, "&Calc Control...", "计算控制(&C)..."},
    {32795, "&Make Result Video", "制作结果视频(&M)"},
    {32796, "Take &Screenshot", "截图(&S)"},
    {32797, "&Plugins", "插件(&P)"},
    {32798, "&Dynamic Help", "动态帮助(&D)"},
    {32799, "&Contents...", "目录(&C)..."},
    {57666, "&Index...", "索引(&I)..."},
    {32800, "&Search...", "搜索(&S)..."},
    {32801, "Help", "帮助"},
    {57667, "&Help Topics", "帮助主题(&H)"},
    {57664, "&About...", "关于(&A)..."},
    {32802, "&Language...", "语言(&L)..."},
    {32789, "", ""},
    {32848, "Step &Back", "上一步(&B)"},
    {32849, "&Step...", "步(&S)..."},
    {32850, "Step &Next", "下一步(&N)"},
    {210, "Windows &2000", "Windows &2000"},
    {211, "Office &XP", "Office &XP"},
    {212, "&Windows XP", "&Windows XP"},
    {213, "Office 200&3", "Office 200&3"},
    {214, "Classic 200&5", "经典 200&5"},
    {215, "&Blue Style", "蓝色样式(&B)"},
    {216, "B&lack Style", "黑色样式(&L)"},
    {217, "&Silver Style", "银色样式(&S)"},
    {218, "&Aqua Style", "水绿色样式(&A)"},
    {59392, "&Toolbar", "工具栏(&T)"},
    {57643, "&Undo", "撤消(&U)"},
    {57635, "Cu&t", "剪切(&T)"},
    {57634, "&Copy", "复制(&C)"},
    {57637, "&Paste", "粘贴(&P)"},
    {57642, "Select &All", "全选(&A)"},
    {57636, "&Find...", "查找(&F)..."},
    {57641, "&Replace...", "替换(&R)..."},
    {10201, "Find", "查找"},
    {10202, "Find what:", "查找内容:"},
    {10203, "Replace", "替换"},
    {10204, "Replace with:", "替换为:"},
    // The windows dialog.
    {10210, "Windows", "窗口"},
    {10211, "&Activate", "激活(&A)"},
    {10212, "&OK", "确定(&O)"},
    {10213, "&Save", "保存(&S)"},
    {10214, "&Close Window(s)", "关闭窗口(&C)"},
    {10215, "&Select window:", "选择窗口(&S):"},
    {10001, "Begin", "Begin"},
    {10002, "End", "End"},
    {10003, "Script paused by user.\n", "Script paused by user.\n"},
    {10004, "Script continued by user.\n", "Script continued by user.\n"},
    // The model view's picking, section and information dialogs.
    {101, "Element Information", "单元信息"},
    {102, "Select Objects", "选择对象"},
    {113, "Nodal Infomation", "节点信息"},
    {114, "Element Infomation", " 单元信息"},
    {135, "%d nodes selected.\r\n", "选择了 %d 个节点.\r\n"},
    {136, "%d elements selected.\r\n", "选择了 %d 个单元.\r\n"},
    {137, "%d faces selected.\r\n", "选择了 %d 个面.\r\n"},
    {150, "The selection exceeds limit. The results will be truncated.",
     "选择数超过了限制，将只显示部分数据。"},
    {151,
     "Please select less than 21 node-variables to view time history data. Use the ctrl key for multi "
     "selection.",
     "请选择20个以内的节点-变量。可以按Ctrl键多选。"},
    {32857, "View cut section", "查看切开断面"},
    {103, "Specify Default Working Folder", " 选择默认工作文件夹"},
    {61447, "You have to select some objects to proceed.", "需要选择一些对象来进行下一步。"},
    // The colour buttons of the options sheet.
    {126, "Automatic", "自动"},
    {127, "Other", "其他"},
    // The toolbar customisation dialog.
    {10100, "Customize", "自定义"},
    {10101, "&Toolbars:", "工具栏(&T):"},
    {10102, "&Buttons (ticked ones are shown):", "按钮(勾选的显示)(&B):"},
    {10103, "Move &Up", "上移(&U)"},
    {10104, "Move &Down", "下移(&D)"},
    {10105, "&New...", "新建(&N)..."},
    {10106, "De&lete", "删除(&L)"},
    {10107, "&Reset", "重置(&R)"},
    {10108, "&Add", "添加(&A)"},
    {10109, "Re&move", "移除(&M)"},
    {10110, "Separator", "分隔符"},
    {10111, "Toolbar name:", "工具栏名称:"},
    {10112, "User Toolbar %1", "用户工具栏 %1"},
    {10113, "Co&mmand:", "命令(&M):"},
    {10114, "&Image:", "图像(&I):"},
    {10115, "(None)", "(无)"},
    {10116, "Image %1", "图像 %1"},
};

// Status-bar prompts and tips: "prompt\ntip".
constexpr Text kPrompts[] = {
    {57600, "Create a new model document\nNew Project", "创建新的模型文档\n新建项目"},
    {32814, "Create a new JavaScript file\nNew JavaScript", "创建新的JavaScript文件\n新建JavaScript"},
    {57601, "Open an existing document\nOpen", "打开现有文档\n打开"},
    {57602, "Close the active document\nClose", "关闭活动文档\n关闭"},
    {57603, "Save the active document\nSave", "保存活动文档\n保存"},
    {57604, "Save the active document with a new name\nSave As", "用新名称保存活动文档\n另存为"},
    {57606, "Change the printer and printing options\nPrint Setup", "更改打印机和打印选项\n打印设置"},
    {57607, "Print the active document\nPrint", "打印活动文档\n打印"},
    {57609, "Display full pages\nPrint Preview", "显示整页\n打印预览"},
    {57616, "Open this document", "打开此文档"},
    {57665, "Quit the application; prompts to save documents\nExit", "退出应用程序；提示保存文档\n退出"},
    {32771, "Import calculation data\nImport Exec Data", "导入计算数据\n导入计算数据"},
    {32772, "Import a result file\nImport Result", "导入结果文件\n导入结果"},
    {32773, "Import a Patran mesh\nImport Patran Mesh", "导入Patran网格\n导入Patran网格"},
    {32774, "Import an Ansys mesh\nImport Ansys Mesh", "导入Ansys网格\n导入Ansys网格"},
    {32775, "Import GiD data\nImport GiD Data", "导入GiD数据\n导入GiD数据"},
    {32776, "Import a GiD mesh\nImport GiD Mesh", "导入GiD网格\n导入GiD网格"},
    {32777, "Import a Gmsh mesh\nImport Gmsh Mesh", "导入Gmsh网格\n导入Gmsh网格"},
    {32817, "Import a particle file\nImport Particle File", "导入颗粒文件\n导入颗粒文件"},
    {32778, "Export calculation data\nExport Exec Data", "导出计算数据\n导出计算数据"},
    {32779, "Export the results\nExport Result", "导出结果\n导出结果"},
    {32780, "Export a Patran neutral mesh\nExport Patran Mesh", "导出Patran中性网格\n导出Patran网格"},
    {32781, "Export Patran results\nExport Patran Results", "导出Patran结果\n导出Patran结果"},
    {32782, "Export a GiD mesh\nExport GiD Mesh", "导出GiD网格\n导出GiD网格"},
    {32803, "Export GiD results\nExport GiD Results", "导出GiD结果\n导出GiD结果"},
    {32783, "View Nodal Info\nNodal Info", "查看节点信息\n节点信息"},
    {32784, "View Elem Info\nElem Info", "查看单元信息\n单元信息"},
    {32785, "Cut a section through the model\nSection", "对模型切片\n切片"},
    {32786, "Remove the section\nUndo Section", "取消切片\n取消切片"},
    {32787, "Set the image resolution\nImage Resolution", "设置图像分辨率\n图像分辨率"},
    {32788, "Set the model's colour and transparency\nModel Visibility", "设置模型颜色和透明度\n模型可见性"},
    {32826, "Use the default layout at the next start\nReset Layout", "下次启动时使用默认布局\n重置布局"},
    {59393, "Show or hide the status bar\nToggle Status Bar", "显示或隐藏状态栏\n切换状态栏"},
    {32807, "Select nodes\nSelect Nodes", "选择节点\n选择节点"},
    {32808, "Select faces\nSelect Faces", "选择面\n选择面"},
    {32809, "Select elements\nSelect Elems", "选择单元\n选择单元"},
    {32790, "Pause or continue the running script\nPause/Continue", "暂停或继续运行的脚本\n暂停/继续"},
    {32791, "Jump to the next step of the running script\nJump Next", "跳到运行脚本的下一步\n跳到下一个"},
    {32792, "Cancel the running task\nCancel Task", "取消运行的任务\n取消任务"},
    {32811, "Run a script file\nRun Script", "运行脚本文件\n运行脚本"},
    {32793, "Change the program's options\nOptions", "更改程序选项\n选项"},
    {32794, "Set the calculation control\nCalc Control", "设置计算控制\n计算控制"},
    {32795, "Make a video of the result steps\nMake Result Video", "制作结果步视频\n制作结果视频"},
    {32796, "Save a picture of the model view\nTake Screenshot", "保存模型视图的图片\n截图"},
    {32797, "Show the plug-in commands\nPlugins", "显示插件命令\n插件"},
    {32798, "Show dynamic help\nDynamic Help", "显示动态帮助\n动态帮助"},
    {32799, "Show the contents of the help\nContents", "显示帮助目录\n目录"},
    {57666, "Show the index of the help\nIndex", "显示帮助索引\n索引"},
    {32800, "Search the help\nSearch", "搜索帮助\n搜索"},
    {32801, "Help\nHelp", "帮助\n帮助"},
    {57667, "List Help topics\nHelp Topics", "列出帮助主题\n帮助主题"},
    {57664, "Display program information, version number and copyright\nAbout",
     "显示程序信息、版本号和版权\n关于"},
    {32802, "Choose the user-interface language\nLanguage", "选择用户界面语言\n语言"},
    {32848, "Show the previous result step\nStep Back", "显示上一个结果步\n上一步"},
    {32849, "Show a result step\nStep", "显示结果步\n步"},
    {32850, "Show the next result step\nStep Next", "显示下一个结果步\n下一步"},
    {131, "Manage the open windows\nWindows", "管理打开的窗口\n窗口"},
    {126, "Customize the toolbars\nCustomize", "自定义工具栏\n自定义"},
    {57643, "Undo the last action\nUndo", "撤消上一步操作\n撤消"},
    {57635, "Cut the selection and put it on the Clipboard\nCut", "剪切所选内容，将其放入剪贴板\n剪切"},
    {57634, "Copy the selection and put it on the Clipboard\nCopy", "复制所选内容，将其放入剪贴板\n复制"},
    {57637, "Insert Clipboard contents\nPaste", "插入剪贴板内容\n粘贴"},
    {57642, "Select the entire document\nSelect All", "选定整个文档\n全选"},
    {57636, "Find the specified text\nFind", "查找指定的文本\n查找"},
    {57641, "Replace specific text with different text\nReplace", "用其他文本替换特定的文本\n替换"},
    {59392, "Show or hide the toolbar\nToggle ToolBar", "显示或隐藏工具栏\n切换工具栏"},
    {210, "Activate the Windows 2000 look\nWindows 2000", "使用Windows 2000外观\nWindows 2000"},
    {211, "Activate the Office XP look\nOffice XP", "使用Office XP外观\nOffice XP"},
    {212, "Activate the Windows XP look\nWindows XP", "使用Windows XP外观\nWindows XP"},
    {213, "Activate the Office 2003 look\nOffice 2003", "使用Office 2003外观\nOffice 2003"},
    {214, "Activate the Classic 2005 look\nClassic 2005", "使用经典2005外观\n经典2005"},
    {215, "Activate the blue style\nBlue Style", "使用蓝色样式\n蓝色样式"},
    {216, "Activate the black style\nBlack Style", "使用黑色样式\n黑色样式"},
    {217, "Activate the silver style\nSilver Style", "使用银色样式\n银色样式"},
    {218, "Activate the aqua style\nAqua Style", "使用水绿色样式\n水绿色样式"},
};

// Returns the whole entry, prompt and tip still joined by the line break, and leaves the splitting
// to Prompt and Tip. Both go through here, so they agree on the language and on which ids exist.
QString PromptText(int id) {
    // Built once, at the first call; a local static is initialised by one thread while others
    // wait. The index keeps pointers into kPrompts, which has static storage, so they stay valid.
    // It holds whole rows and not texts of one language, so a language change needs no rebuild.
    static const std::unordered_map<int, const Text*> index = [] {
        std::unordered_map<int, const Text*> m;
        // emplace leaves a key that is already there alone, so if an id stood twice in the table
        // the earlier row would win and the later one would never be found.
        for (const Text& t : kPrompts) m.emplace(t.id, &t);
        return m;
    }();
    auto it = index.find(id);
    // An unknown id is no error: the empty string passes through Prompt and Tip unchanged, and the
    // caller simply has nothing to show.
    if (it == index.end()) return {};
    // The language is chosen here, per call. fromUtf8 makes a new string, so the caller may change
    // the result without touching the table.
    return QString::fromUtf8(gLanguage == 1 ? it->second->chinese : it->second->english);
}

}  // namespace

// Takes the first field of the entry: 57601 in English gives "Open an existing document". An entry
// without a line break, such as 57616, comes back whole.
QString Prompt(int id) {
    return PromptText(id).section('\n', 0, 0);
}

// Takes everything behind the first line break: 57601 in English gives "Open". The entry 57616 has
// a prompt but no line break, so its tip is empty rather than a copy of the prompt.
QString Tip(int id) {
    const QString text = PromptText(id);
    return text.contains('\n') ? text.section('\n', 1) : QString();
}

// Every value but 1 selects English, so 2 or -1 from a damaged setting ends as 0 and Language
// never reports a number that has no column in the tables. Nothing is notified; visible menus and
// labels have to be filled again by whoever owns them.
void SetLanguage(int language) {
    gLanguage = language == 1 ? 1 : 0;
}

// Callers compare the result with 1 to choose between texts that are not in the tables, as
// CDlgInfo does for its buttons and titles. The meaning of 0 and 1 is therefore part of the
// contract, not a detail of this file.
int Language() {
    return gLanguage;
}

// Searches kTexts only. 57601 gives the menu text with its mnemonic and shortcut, not the prompt,
// and 131, which has a prompt but no row in kTexts, gives "". Markup and placeholders are returned
// as they stand, so a caller that wants a plain caption has to remove the ampersand itself.
QString Str(int id) {
    // Works like the index in PromptText but has to stay separate: many ids, 57603 for one, have a
    // row in both tables, and in a shared index one of the two texts would be lost.
    static const std::unordered_map<int, const Text*> index = [] {
        std::unordered_map<int, const Text*> m;
        for (const Text& t : kTexts) m.emplace(t.id, &t);
        return m;
    }();
    auto it = index.find(id);
    if (it == index.end()) return {};
    return QString::fromUtf8(gLanguage == 1 ? it->second->chinese : it->second->english);
}

}  // namespace gui
