#include "app/gui/gui_strings.h"

#include <unordered_map>

namespace gui {

namespace {

int gLanguage = 0;

struct Text {
    int id;
    const char* english;
    const char* chinese;
};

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
};

}  // namespace

void SetLanguage(int language) {
    gLanguage = language == 1 ? 1 : 0;
}

int Language() {
    return gLanguage;
}

QString Str(int id) {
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
