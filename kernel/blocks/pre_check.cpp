#include "kernel/blocks/pre_check.h"

#include <cmath>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/material_records.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/user_law.h"
#include "platform/numbers.h"

namespace {

constexpr int32_t HydroSupport_Model = 20;

int Refuse(const std::string& text, bool setsStop = true) {
    if (setsStop) Stop_Cal = 1;
    Kernel_MessageBox(text);
    return -1;
}

// Rayleigh damping switched on for an element without its coefficients: English, Chinese.
const char* const Rayleigh_Not_Set_Text[2] = {
    "error!\n  Group %d element %d: Rayleigh damping is switched on (If_Cal_Rayleigh 1), "
    "but its stiffness or mass damping coefficient is not set!\n",
    "error!\n  %d 组 %d 号 单元 开启了瑞利阻尼计算，但刚度阻尼或质量阻尼未赋值!\n"};

int Refuse_Rayleigh_Not_Set(const BlockElement* e) {
    return Refuse(tovrix::FormatC(Rayleigh_Not_Set_Text[Kernel_Language()], e->Group, e->Id));
}

bool AnyMaterialUnset(const BlockElement* e) {
    const double values[] = {e->Young,         e->Poisson, e->Tension, e->Cohesion, e->FrictionAngle,
                             e->DilationAngle, e->Density, e->Bulk,    e->Shear};
    for (double v : values)
        if (v < 0.0) return true;
    return false;
}

// A modulus near the largest double passes every range check, yet the stiffness its nodes sum
// overflows: the critical step would be 0 and the virtual masses infinite, and no node would move.
bool Node_Stiffness_Finite(const BlockElement* e) {
    for (int i = 0; i < e->TotalVertex; ++i)
        if (e->Nodes && e->Nodes[i] && !std::isfinite(Node_Stiffness_From_Elements(e->Nodes[i])))
            return false;
    return true;
}

// The message of a model whose material record is not bound (no number, or a number that names
// no defined entry), or null when the element's model has its record (or needs none).
const char* UnboundModelMessage(const BlockElement* e) {
    switch (e->Model) {
        case 5:
            return !Table_Entry(CreepMat_Table, Elem_Cold(e).CreepMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the creep calculation on, but no creep "
                             "material is assigned! \n",
                             "error! %d 组 %d 号 单元开启了蠕变计算，但单元蠕变材料参数未关联! \n")
                       : nullptr;
        case 6:
            return !Table_Entry(JCMat_Table, Elem_Cold(e).JCMatNo) ||
                           !Table_Entry(MGMat_Table, Elem_Cold(e).MGMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the fluid elasto-plastic calculation on, but "
                             "no fluid elasto-plastic material is assigned! \n",
                             "error! %d 组 %d 号 单元开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n")
                       : nullptr;
        case 8:
            return !Table_Entry(TransIsoMat_Table, Elem_Cold(e).TransIsoMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the transversely isotropic model on, but no "
                             "transversely isotropic material is assigned! \n",
                             "error! %d 组 %d 号 "
                             "单元开启了横观各向同性模型计算，但横观各向同性材料参数未关联! \n")
                       : nullptr;
        case Model_Custom:
            return !UserLaw_Loaded()
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the user-defined model (1024) on, but "
                             "CustomModel.dll was not imported! \n",
                             "error! %d 组 %d 号 "
                             "单元开启了用户自定义模型(1024)，但CustomModel.dll未成功导入! \n")
                       : nullptr;
        case 9:
            return !Table_Entry(LandauSource_Table, Elem_Cold(e).LandauMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the Landau explosive model on, but no Landau "
                             "parameters are assigned! \n",
                             "error! %d 组 %d 号 单元开启了朗道爆源模型计算，但朗道参数未关联! \n")
                       : nullptr;
        case 10:
            return !Table_Entry(JWLSource_Table, Elem_Cold(e).JWLMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the JWL explosive model on, but no JWL "
                             "parameters are assigned! \n",
                             "error! %d 组 %d 号 单元开启了JWL爆源模型计算，但JWL参数未关联! \n")
                       : nullptr;
        case 14:
            return !Table_Entry(HJCMat_Table, Elem_Cold(e).HJCMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the HJC model on, but no HJC parameters are "
                             "assigned! \n",
                             "error! %d 组 %d 号 单元开启了HJC模型计算，但HJC参数未关联! \n")
                       : nullptr;
        case 15:
            return !Table_Entry(JH2Mat_Table, Elem_Cold(e).JH2MatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the JH2 model on, but no JH2 parameters are "
                             "assigned! \n",
                             "error! %d 组 %d 号 单元开启了JH2模型计算，但JH2参数未关联! \n")
                       : nullptr;
        case 16:
        case 17:
            return !Table_Entry(TCKUSMat_Table, Elem_Cold(e).TCKUSMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the TCK or KUS model on, but no TCKUS "
                             "parameters are assigned! \n",
                             "error! %d 组 %d 号 单元开启了TCK 或 KUS模型计算，但TCKUS参数未关联! \n")
                       : nullptr;
        case 19:
            return !Table_Entry(MRMat_Table, Elem_Cold(e).MRMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the MR model on, but no MR parameters are "
                             "assigned! \n",
                             "error! %d 组 %d 号 单元开启了MR模型计算，但MR参数未关联! \n")
                       : nullptr;
        case 12:
            return !Table_Entry(AirMat_Table, Elem_Cold(e).AirMatNo)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the air model on, but no air parameters are "
                             "assigned! \n",
                             "error! %d 组 %d 号 单元开启了空气模型计算，但空气参数未关联! \n")
                       : nullptr;
        case 20:
            return !kelmor::Call_Hook<kelmor::Hook::StaRock_Joint_Record_Set>(e->Id)
                       ? Kernel_Tr(
                             "error! Group %d, element %d has the statistical rock mass model on, but its "
                             "parameters are not set! \n",
                             "error! %d 组 %d 号 单元开启了统计岩体力学计算模型，但未设置相应的参数! \n")
                       : nullptr;
        default:
            return nullptr;
    }
}

// A bound creep material that the creep update cannot run with: a viscosity not above 0 (an
// entry the table grew past holds zeros), or a Maxwell shear modulus not above 0 that
// Creep_G_Inherit does not replace.
bool CreepMaterialUnfit(const BlockElement* e) {
    if (e->Model != 5) return false;
    const CreepMat* m = Table_Entry(CreepMat_Table, Elem_Cold(e).CreepMatNo);
    if (!m) return false;
    if (!(m->MaxwellV > 0.0) || !(m->KelvinV > 0.0)) return true;
    return Creep_G_Inherit != 1 && (!(m->MaxwellG > 0.0) || !(m->KelvinG >= 0.0));
}

}  // namespace

int PreCheck_Elements() {
    if (Mechanic_Cal != 1) return 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        if (AnyMaterialUnset(e))
            return Refuse(tovrix::FormatC(
                Kernel_Tr("error!\n  Group %d, element %d has a wrong material or no material "
                          "properties assigned!\n",
                          "error!\n  %d 组 %d 号 单元 材料错误或没有进行材料性质赋值!\n"),
                e->Group, e->Id));
        if (If_Cal_Rayleigh == 1 && !Rayleigh_Coefficients_Set(e)) return Refuse_Rayleigh_Not_Set(e);
        if (const char* text = UnboundModelMessage(e)) return Refuse(tovrix::FormatC(text, e->Group, e->Id));
        if (e->Model != 0 && !Node_Stiffness_Finite(e))
            return Refuse(tovrix::FormatC(
                Kernel_Tr(
                    "error!\n  Group %d, element %d: its Young's modulus %g gives its nodes a stiffness "
                    "that is no finite number (no time step or virtual mass follows from it)!\n",
                    "error!\n  %d 组 %d 号 单元: 其弹性模量 %g "
                    "使节点刚度不是有限数(由此求不出时间步和虚质量)!\n"),
                e->Group, e->Id, e->Young));
        if (CreepMaterialUnfit(e))
            return Refuse(tovrix::FormatC(
                Kernel_Tr(
                    "error! Group %d, element %d: its creep material %d has a viscosity not larger than 0, "
                    "or a Maxwell shear modulus not larger than 0 while Creep_G_Inherit is 0; set it with "
                    "kelmor.SetCreepMat! \n",
                    "error! %d 组 %d 号 单元: 其 %d 号蠕变材料的黏滞系数不大于0, 或在 Creep_G_Inherit 为0时 "
                    "Maxwell 剪切模量不大于0; 请用 kelmor.SetCreepMat 设置! \n"),
                e->Group, e->Id, Elem_Cold(e).CreepMatNo));
    }
    return 0;
}

int PreCheck_Rayleigh_Coefficients() {
    if (If_Cal_Rayleigh != 1) return 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && !Rayleigh_Coefficients_Set(e)) return Refuse_Rayleigh_Not_Set(e);
    return 0;
}

int PreCheck_Edge_Contacts() {
    if (Mechanic_Cal != 1 || If_Cal_EE_Contact != 1 || !Elem_List.first) return 0;
    if (Elem_List.first->ElemType <= 4)
        return Refuse(
            Kernel_Tr(
                "Error!\nThis is a 2D model, yet the half-edge to target-edge contact is on; please switch "
                "it off with dyna.Set(\"If_Cal_EE_Contact 0\")!!\n",
                "错误!\n本模型是个二维模型，却开启了半棱-目标棱接触，请用dyna.Set(\"If_Cal_EE_Contact "
                "0\")关闭该设置!!\n"),
            false);
    return 0;
}

int PreCheck_Active_Spring(int32_t springId, const double basicValues[5], int32_t model,
                           int32_t hydroPropNo) {
    for (int i = 0; i < 5; ++i)
        if (basicValues[i] < 0.0)
            return Refuse(tovrix::FormatC(
                Kernel_Tr("error!\n Spring %d has a wrong material or no material properties assigned!\n",
                          "error!\n %d 号弹簧材料错误或没有进行材料性质赋值!\n"),
                springId));
    if (model == HydroSupport_Model && hydroPropNo < 0)
        return Refuse(
            tovrix::FormatC(Kernel_Tr("error!\n Spring %d has the hydraulic support model on, but no "
                                      "hydraulic parameters are assigned!\n",
                                      "error!\n %d 号弹簧开启了液压支架模型的计算，但液压参数未关联!\n"),
                            springId));
    return 0;
}

int PreCheck_Spring_HydroSupport(int32_t model, int32_t hydroPropNo) {
    if (model == HydroSupport_Model && hydroPropNo < 0)
        return Refuse(
            "Error! The constitutive model of interface is \"HydroSupport\", but the interface has not "
            "related "
            "to the global hydraulic prop no. Please check.",
            false);
    return 0;
}

int PreCheck_Particle(int32_t group, int32_t position, int32_t model, const int32_t nos[8]) {
    enum { FluidEP1, FluidEP2, Air, JWL, Landau, JH2, TCKUS, HJC };
    const char* text = nullptr;
    switch (model) {
        case 7:
            if (nos[FluidEP1] < 0 || nos[FluidEP2] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the fluid elasto-plastic calculation on, but no "
                    "fluid elasto-plastic material is assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n");
            break;
        case 8:
            if (nos[JWL] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the JWL explosive model on, but no JWL material is "
                    "assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了JWL爆源模型计算，但JWL材料参数未关联! \n");
            break;
        case 9:
            if (nos[Air] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the air model on, but no air material is assigned! "
                    "\n",
                    "error! %d 组 %d 号 颗粒开启了空气模型计算，但空气材料参数未关联! \n");
            break;
        case 10:
            if (nos[Landau] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the Landau explosive model on, but no Landau "
                    "parameters are assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了朗道爆源模型计算，但朗道参数未关联! \n");
            break;
        case 11:
            if (nos[HJC] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the HJC model on, but no HJC parameters are "
                    "assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了HJC模型计算，但HJC参数未关联! \n");
            break;
        case 12:
            if (nos[JH2] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the JH2 model on, but no JH2 parameters are "
                    "assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了JH2模型计算，但JH2参数未关联! \n");
            break;
        case 13:
        case 14:
            if (nos[TCKUS] < 0)
                text = Kernel_Tr(
                    "error! Group %d, particle %d has the TCK (KUS) model on, but no TCK (KUS) parameters "
                    "are assigned! \n",
                    "error! %d 组 %d 号 颗粒开启了TCK（KUS）模型计算，但TCK（KUS）参数未关联! \n");
            break;
        default:
            break;
    }
    return text ? Refuse(tovrix::FormatC(text, group, position)) : 0;
}

int PreCheck_Bar(int32_t barNo, int32_t type, int32_t landauMatNo) {
    if ((type == 4 || type == 5) && landauMatNo < 0)
        return Refuse(tovrix::FormatC(Kernel_Tr("error! Bar %d has the bar Landau explosive model on, but "
                                                "its parameters are not assigned! \n",
                                                "error! %d 号 杆件 开启了杆件朗道爆源模型，但参数未关联! \n"),
                                      barNo));
    return 0;
}

int PreCheck_Bar_Segment(int32_t barNo, int32_t segmentNo, const double p[11]) {
    enum {
        Area,
        Density,
        Young,
        Poisson,
        Tension,
        Compression,
        GrCohesion,
        GrFriction,
        GrStiffness,
        LocalDamp,
        StiffDamp
    };
    bool bad = false;
    for (int i : {Area, Density, Young, Poisson, GrStiffness}) bad = bad || !(p[i] > 0.0);
    for (int i : {Tension, Compression, GrCohesion, GrFriction, LocalDamp, StiffDamp})
        bad = bad || p[i] < 0.0;
    if (bad)
        return Refuse(tovrix::FormatC(
            Kernel_Tr("error! The basic material values of bar %d, segment %d are below 0; please check "
                      "the material settings! \n",
                      "error! %d 号 杆件 %d 段 单元 的基本材料参数小于0，请检查材料参数设置是否正确! \n"),
            barNo, segmentNo));
    return 0;
}

int Check_Model_Parameters_Before_Cal() {
    return kelmor::Kernel_Modules().RunPreChecks();
}

KELMOR_MODULE(block_pre_check) {
    modules.SetPreCheck(kelmor::PreCheckSlot::Elements, &PreCheck_Elements);
    modules.SetPreCheck(kelmor::PreCheckSlot::EdgeContacts, &PreCheck_Edge_Contacts);
}
