/*
 * Writes damping values onto the existing mesh, local damping to nodes and Rayleigh coefficients
 * to elements. Each command takes the whole model, a coordinate box or a range of groups, walks
 * the global list and counts what it reached. A count of zero produces a warning. The Rayleigh
 * commands first convert their inputs and stop before touching an element if that fails.
 */
#include "kernel/conditions/damping_settings.h"

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/damping.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "platform/numbers.h"

namespace {

// The element coefficients of the inputs, or false after a message.
bool Rayleigh_Coefficients(double first, double second, double* dampK, double* dampM) {
    // Under option 2 the second input is a frequency and must be positive; the negated test also
    // refuses NaN. It comes before the conversion so that this case gets its own message.
    if (RDamp_Input_Option == 2 && !(second > 0.0)) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("The dominant frequency of Rayleigh damping must be greater than 0. Now it is %g.\n",
                      "瑞利阻尼的显著频率必须大于0，现在的值为%g。\n"),
            second));
        return false;
    }
    if (!Rayleigh_Damp_Coefficients(RDamp_Input_Option, first, second, dampK, dampM)) {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("RDamp_Input_Option can only be 1 or 2. Now it is %d.\n",
                                                    "RDamp_Input_Option只能为1或2，现在的值为%d。\n"),
                                          RDamp_Input_Option));
        return false;
    }
    return true;
}

void Set_Rayleigh(BlockElement* e, double k, double m) {
    e->RayleighDampK = k;
    e->RayleighDampM = m;
}

// A damping command that reaches no block says so: nothing was changed (a mesh made later keeps
// the default damping).
void Say_If_No_Node(long count) {
    // Only zero matters here, so callers may count nodes or elements.
    if (count > 0) return;
    Message_Buffer += Kernel_Tr(
        "Warning! No node of a block element lies where the local damping is set: no node was changed. "
        "Set it after the mesh is made.\r\n",
        "警告! 设置局部阻尼的范围内没有块体单元的节点：未修改任何节点。请在生成网格之后设置。\r\n");
    Flush_Message_To_Host();
}

void Say_If_No_Element(long count) {
    if (count > 0) return;
    Message_Buffer += Kernel_Tr(
        "Warning! No block element lies where the Rayleigh damping is set: no element was changed. Set it "
        "after the mesh is made.\r\n",
        "警告! 设置瑞利阻尼的范围内没有块体单元：未修改任何单元。请在生成网格之后设置。\r\n");
    Flush_Message_To_Host();
}

}  // namespace

void Local_Damp(double value) {
    long count = 0;
    // Nodes that belong to no element are passed over and do not count as reached.
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount() >= 1) {
            n->LocalDamp() = value;
            ++count;
        }
    Say_If_No_Node(count);
}

void Local_Damp(double value, double x0, double x1, double y0, double y1, double z0, double z1) {
    const double lo[3] = {x0, y0, z0}, up[3] = {x1, y1, z1};
    long count = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount() >= 1 && conditions::In_Box_Half_Open(n->Coord(), lo, up)) {
            n->LocalDamp() = value;
            ++count;
        }
    Say_If_No_Node(count);
}

void Local_Damp(double value, int groupLow, int groupUp) {
    long count = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && e->Group >= groupLow && e->Group <= groupUp) {
            // Nodes are reached through their elements, so one shared with a block of another
            // group is changed too, and the last command to reach it wins. The count below is of
            // elements.
            for (int32_t k = 0; k < e->TotalVertex; ++k) e->Nodes[k]->LocalDamp() = value;
            ++count;
        }
    Say_If_No_Node(count);
}

void Rayleigh_Damp(double dampK, double dampM) {
    double k, m;
    // Despite their names, dampK and dampM are raw inputs whose meaning depends on
    // RDamp_Input_Option; k and m hold the coefficients that are stored.
    if (!Rayleigh_Coefficients(dampK, dampM, &k, &m)) return;
    long count = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1) {
            Set_Rayleigh(e, k, m);
            ++count;
        }
    Say_If_No_Element(count);
}

void Rayleigh_Damp(double dampK, double dampM, double x0, double x1, double y0, double y1, double z0,
                   double z1) {
    double k, m;
    if (!Rayleigh_Coefficients(dampK, dampM, &k, &m)) return;
    const double lo[3] = {x0, y0, z0}, up[3] = {x1, y1, z1};
    long count = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && conditions::In_Box_Half_Open(e->Centroid, lo, up)) {
            Set_Rayleigh(e, k, m);
            ++count;
        }
    Say_If_No_Element(count);
}

void Rayleigh_Damp(double dampK, double dampM, int groupLow, int groupUp) {
    double k, m;
    if (!Rayleigh_Coefficients(dampK, dampM, &k, &m)) return;
    long count = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && e->Group >= groupLow && e->Group <= groupUp) {
            Set_Rayleigh(e, k, m);
            ++count;
        }
    Say_If_No_Element(count);
}
