// The link text commands read from an open text file: the calculation switch and the commands
// SingleCreate, CreateFromBlock, PropSet and ModelSet. A value that fails its check is
// complained about and used as read (a negative group, a reversed range, which selects nothing,
// coincident points, which the creation refuses itself), except a negative property or model,
// which would give a link of negative stiffness or no law: that command is skipped. An unknown
// word stops its command.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "kernel/bars/links.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "platform/numbers.h"

namespace {

// The next blank-separated token of the current line ("" at its end).
std::string Word(std::FILE* f) {
    std::string w;
    int c;
    // A newline is itself a space to isspace, so it is tested first; without that test the loop
    // would run on into the next line and take its first word.
    while ((c = std::fgetc(f)) != EOF && c != '\n' && std::isspace(c)) {
    }
    // The newline goes back to the stream, so further calls on a finished line keep returning ""
    // and never reach the next line. The readers rely on this to notice a line with fewer words.
    if (c == '\n') {
        std::ungetc(c, f);
        return w;
    }
    while (c != EOF && !std::isspace(c)) {
        w += static_cast<char>(c);
        c = std::fgetc(f);
    }
    // The character that ended the token goes back too. If it is the newline, Skip_Line must still
    // find it, or it would discard the whole following line.
    if (c != EOF) std::ungetc(c, f);
    return w;
}

// A word that ParseDouble rejects is consumed and reads as 0.0 with no message, so the caller
// cannot tell it from a typed 0.
double Number(std::FILE* f) {
    double v = 0.0;
    return tovrix::ParseDouble(Word(f), v) ? v : 0.0;
}

// Rejected words read as 0 here as well: "group 3 x" gives lo 3 and hi 0, which Group_Range then
// reports as reversed.
int Integer(std::FILE* f) {
    long long v = 0;
    return tovrix::ParseInt(Word(f), v) ? static_cast<int>(v) : 0;
}

// Takes the newline as well, so the next Word starts on the following line. Each path through a
// command must come here just once, as a second call would drop a line.
void Skip_Line(std::FILE* f) {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
    }
}

void Point(std::FILE* f, double p[3]) {
    for (int j = 0; j < 3; ++j) p[j] = Number(f);
}

// Both bounds are written before they are compared, so lo and hi are set even when the result is
// false. Equal bounds are in order and mean a single group.
bool Group_Range(std::FILE* f, int& lo, int& hi, const char* reversed) {
    lo = Integer(f);
    hi = Integer(f);
    if (hi < lo) {
        Kernel_MessageBox(reversed);
        return false;
    }
    return true;
}

// The texts naming a wrong word take one %s, filled by Group_Line_End; the texts for a reversed
// range are shown as they stand, with no formatting.
constexpr tovrix::TextPair Prop_Range_Word = {
    "Error!\nSetting link material properties: there is no range keyword %s!\nThe 1 range keyword is: "
    "group\n",
    "错误!\nlink材料性质施加没有 %s 这样的范围控制词!\n关键控制词有1个：group\n"};
constexpr tovrix::TextPair Prop_Range_Reversed = {
    "Setting link material properties: the lower group number is larger than the upper one, please check!",
    "link材料性质施加，组号下限大于上限，请检查!"};
constexpr tovrix::TextPair Model_Range_Word = {
    "Error!\nSetting the link constitutive model: there is no range keyword %s!\nThe 1 range keyword is: "
    "group\n",
    "错误!\nlink本构模型施加没有 %s 这样的范围控制词!\n关键控制词有1个：group\n"};
constexpr tovrix::TextPair Model_Range_Reversed = {
    "Setting the link constitutive model: the lower group number is larger than the upper one, please check!",
    "link本构模型施加，组号下限大于上限，请检查!"};

// The end of a setting line, "group lo hi": false, after `wrongWord` (which names the word
// found) and with the line skipped, when the keyword is another; a reversed range shows
// `reversed` and clears ok.
bool Group_Line_End(std::FILE* f, int& lo, int& hi, bool& ok, const tovrix::TextPair& wrongWord,
                    const tovrix::TextPair& reversed) {
    const std::string w = Word(f);
    // A line that ends before its range also comes here, with an empty word in the message.
    if (w != "group") {
        Skip_Line(f);
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr(wrongWord), w.c_str()));
        return false;
    }
    // Group_Range stands left of && so that the bounds are read and a reversal is reported even
    // when ok is already false. An earlier false is kept, and the function still returns true, so
    // the caller has to test ok as well.
    ok = Group_Range(f, lo, hi, Kernel_Tr(reversed)) && ok;
    Skip_Line(f);
    return true;
}

}  // namespace

// The words are matched exactly, in lower case, and another word leaves If_Cal_Link as it was. The
// link step and the links' share of the time step sums run only while it is 1.
void LinkModel::ReadCalSwitch(std::FILE* f) {
    const std::string w = Word(f);
    if (w == "true")
        If_Cal_Link = 1;
    else if (w == "false")
        If_Cal_Link = 0;
    else
        Kernel_MessageBox(
            Kernel_Tr("Error!\nPlease check that the switch of the link calculation is set correctly!!\n",
                      "错误!\n请检查开启关闭Link计算开关设置是否正确!!\n"));
    Skip_Line(f);
}

// The keywords may come in any order, each followed by its own values. The points need not be node
// positions: CreatOneLink joins the live block nodes nearest to them.
void LinkModel::ReadSingleCreate(std::FILE* f) {
    int group = 0;
    double p1[3] = {}, p2[3] = {};
    for (int slot = 0; slot < 3; ++slot) {
        const std::string w = Word(f);
        // A line with fewer keywords ends here: the values not given stay 0.
        if (w.empty()) break;
        if (w == "group") {
            group = Integer(f);
            if (group < 0) {
                Kernel_MessageBox(
                    Kernel_Tr("When a link element is created alone, the group number should be greater than "
                              "0, please check!",
                              "link单元单独创建时，组号应该大于0，请检查!"));
            }
        } else if (w == "coord1") {
            Point(f, p1);
        } else if (w == "coord2") {
            Point(f, p2);
        } else {
            Kernel_MessageBox(tovrix::FormatC(
                Kernel_Tr("There is no keyword %s for creating a link element alone, please check!",
                          "没有%s这样的link单元单独创建关键词，请检查!"),
                w.c_str()));
        }
    }
    Skip_Line(f);
    const double d = std::sqrt((p1[0] - p2[0]) * (p1[0] - p2[0]) + (p1[1] - p2[1]) * (p1[1] - p2[1]) +
                               (p1[2] - p2[2]) * (p1[2] - p2[2]));
    // This looks at the points as typed, while CreatOneLink measures between the nodes it finds.
    // Two distinct points nearest to the same node therefore pass here and still give no link.
    if (d < 1e-12) {
        Kernel_MessageBox(
            Kernel_Tr("When a link element is created alone, the two points given coincide, please check!",
                      "link单元单独创建时，输入的两个坐标点位置重合，请检查!"));
    }
    CreatOneLink(p1, p2, group);
}

// All three ranges pick among the boundary faces of live elements. With group and coord each
// chosen face gives links along its sides; with line an element gives at most one link.
void LinkModel::ReadCreateFromBlock(std::FILE* f) {
    const std::string range = Word(f);
    if (range == "group") {
        int lo, hi;
        Group_Range(f, lo, hi,
                    Kernel_Tr("Creating link elements from blocks within a group range: the lower group "
                              "number is larger than the upper one, please check!",
                              "link单元从块体中创建，group范围控制时，组号下限大于上限，请检查!"));
        Skip_Line(f);
        CreatLinkFromBlockBoundaryByGroup(lo, hi);
    } else if (range == "coord") {
        // One row per axis, holding the lower and then the upper bound, as
        // CreatLinkFromBlockBoundaryByCoord takes them. The face centroid is what gets compared,
        // so leaving out z keeps only faces whose centroid has z equal to 0.
        double box[3][2] = {};
        const char* const reversed[3] = {
            Kernel_Tr("Error!\nIn the x direction the lower bound is larger than the upper bound; the lower "
                      "bound is %f, the upper bound is %f!!\n",
                      "错误!\nx方向的下限值大于上限值，下限值是%f，上限值是%f!!\n"),
            Kernel_Tr("Error!\nIn the y direction the lower bound is larger than the upper bound; the lower "
                      "bound is %f, the upper bound is %f!!\n",
                      "错误!\ny方向的下限值大于上限值，下限值是%f，上限值是%f!!\n"),
            Kernel_Tr("Error!\nIn the z direction the lower bound is larger than the upper bound; the lower "
                      "bound is %f, the upper bound is %f!!\n",
                      "错误!\nz方向的下限值大于上限值，下限值是%f，上限值是%f!!\n")};
        bool ok = true;
        for (int slot = 0; slot < 3; ++slot) {
            const std::string w = Word(f);
            // A line with fewer ranges ends here: the ranges not given stay [0, 0].
            if (w.empty()) break;
            const int axis = w == "x" ? 0 : w == "y" ? 1 : w == "z" ? 2 : -1;
            if (axis < 0) {
                Kernel_MessageBox(tovrix::FormatC(
                    Kernel_Tr("Creating link elements from blocks: the coordinate direction of x, y, z is "
                              "misspelt as %s, please check!\n",
                              "link单元从块体中创建，x、y、z的控制坐标方向拼写错误，写成了%s，请检查!\n"),
                    w.c_str()));
                // One misspelt axis is enough to create nothing, even if the other ranges are
                // good.
                ok = false;
                continue;
            }
            box[axis][0] = Number(f);
            box[axis][1] = Number(f);
            if (box[axis][0] > box[axis][1])
                Kernel_MessageBox(tovrix::FormatC(reversed[axis], box[axis][0], box[axis][1]));
        }
        Skip_Line(f);
        if (ok) CreatLinkFromBlockBoundaryByCoord(box[0], box[1], box[2]);
    } else if (range == "line") {
        // The tolerance is relative to the distance L between the points: a node counts as on the
        // line when its two distances to them add up to at most L(1 + tol). With L = 10 and tol =
        // 1e-6 the sum may exceed 10 by 1e-5, which lets a node at mid-length lie about 0.007 off
        // the line.
        double p1[3] = {}, p2[3] = {}, tol = 1e-6;
        bool ok = true;
        for (int slot = 0; slot < 3; ++slot) {
            const std::string w = Word(f);
            if (w == "coord1") {
                Point(f, p1);
            } else if (w == "coord2") {
                Point(f, p2);
            } else if (w == "tol") {
                // The floor turns a zero, negative or rejected tolerance into 1e-12, since
                // rounding in the distances could otherwise shut out nodes that lie on the line.
                tol = std::max(Number(f), 1e-12);
            } else {
                // A line without its tolerance ends here: the default stays.
                if (w.empty()) break;
                Kernel_MessageBox(tovrix::FormatC(
                    Kernel_Tr("Creating link elements from blocks: the coordinate direction of line is "
                              "misspelt as %s, please check!\n",
                              "link单元从块体中创建，line的控制坐标方向拼写错误，写成了%s，请检查!\n"),
                    w.c_str()));
                ok = false;
            }
        }
        Skip_Line(f);
        // If the two points coincide, L is 0 and no node is accepted, so no link is made.
        if (ok) CreatLinkFromBlockBoundaryByLine(p1, p2, tol);
    } else {
        Skip_Line(f);
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("Error!\nCreating link elements from blocks: there is no range keyword "
                                      "%s!\nThe 3 range keywords are: group, coord, line\n",
                                      "错误!\nlink单元从块体中创建，没有 %s "
                                      "这样的范围控制词!\n关键控制词有3个：group,coord,line\n"),
                            range.c_str()));
    }
}

// The four values go by position: area, Young's modulus, shear modulus, tensile strength, then the
// range. In "1 2 3 group 1 5" the word "group" is taken as the fourth value, 0, and "1" is then
// reported as a wrong range keyword.
void LinkModel::ReadPropSet(std::FILE* f) {
    double v[4];
    bool ok = true;
    const char* const bad[4] = {
        Kernel_Tr("Wrong cross-section area of the link element; it should be greater than 0, now it is %f\n",
                  "link单元截面积输入出错，应该大于0，此时的值为%f\n"),
        Kernel_Tr("Wrong Young's modulus of the link element; it should be greater than 0, now it is %f\n",
                  "link单元弹性模量输入出错，应该大于0，此时的值为%f\n"),
        Kernel_Tr("Wrong shear modulus of the link element; it should be greater than 0, now it is %f\n",
                  "link单元剪切模量输入出错，应该大于0，此时的值为%f\n"),
        Kernel_Tr("Wrong tensile strength of the link element; it should be greater than 0, now it is %f\n",
                  "link单元抗拉强度输入出错，应该大于0，此时的值为%f\n")};
    for (int k = 0; k < 4; ++k) {
        v[k] = Number(f);
        // Zero passes here, but SetPropForLink checks again before it writes anything: area and
        // Young's modulus must be positive, while shear modulus and tensile strength may be 0.
        if (v[k] < 0.0) {
            Kernel_MessageBox(tovrix::FormatC(bad[k], v[k]));
            // The loop carries on after a bad value, so that all four are consumed and the next
            // word is the range keyword.
            ok = false;
        }
    }
    int lo, hi;
    // On false the line is already skipped and lo and hi were never set, so they must not be used.
    if (!Group_Line_End(f, lo, hi, ok, Prop_Range_Word, Prop_Range_Reversed)) return;
    // Only links that exist now are changed; links created later do not receive these values.
    if (ok) SetPropForLink(v[0], v[1], v[2], v[3], lo, hi);
}

void LinkModel::ReadModelSet(std::FILE* f) {
    const int model = Integer(f);
    bool ok = true;
    // SetModelForLink itself would take a negative model as inactive, so this test is what keeps
    // one out of a command. Models above 2 pass here and are refused there.
    if (model < 0) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("The constitutive model of a link element should be "
                                                    "greater than or equal to 0, now it is %d\n",
                                                    "link单元的本构模型应该大于等于0，此时的值为%d\n"),
                                          model));
        ok = false;
    }
    int lo, hi;
    if (!Group_Line_End(f, lo, hi, ok, Model_Range_Word, Model_Range_Reversed)) return;
    if (ok) SetModelForLink(model, lo, hi);
}

// Each branch consumes the rest of its line, so the file stands at the start of the next line on
// return.
void Link_Command(LinkModel& model, std::FILE* f) {
    const std::string w = Word(f);
    // Stays empty for an unknown command, which then adds just a line end to the message buffer.
    // Otherwise it names the command that ran, not its outcome, as the Read methods return
    // nothing.
    std::string log;
    if (w == "SingleCreate") {
        model.ReadSingleCreate(f);
        log = Kernel_Tr("Create one link element alone!\n", "单独创建一个link单元!\n");
    } else if (w == "CreateFromBlock") {
        model.ReadCreateFromBlock(f);
        log = Kernel_Tr("Create link elements from the block surfaces!\n", "从块体表面创建link单元!\n");
    } else if (w == "PropSet") {
        model.ReadPropSet(f);
        log = Kernel_Tr("Set the material properties of the link elements!\n", "设置link单元的材料性质!\n");
    } else if (w == "ModelSet") {
        model.ReadModelSet(f);
        log = Kernel_Tr("Set the constitutive model of the link elements!\n", "设置link单元的本构模型!\n");
    } else {
        Skip_Line(f);
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error!\nThere is no Link command %s! The commands are: "
                                                    "SingleCreate, CreateFromBlock, PropSet, ModelSet\n",
                                                    "错误!\n没有%s这样的Link命令!\n"),
                                          w.c_str()));
    }
    Message_Buffer += log + "\r\n";
    Flush_Message_To_Host();
}
