/*
 * Gives the result variable classes their category and component names and holds the one set of
 * buffer pointers and flags that publication shares. The naming runs once per process, while the
 * pointers and flags can be forgotten again and again. The UnivProp label lives in its own text
 * buffer, which a reset of the pointers does not touch.
 */
#include "kernel/hostlink/kernel_results.h"

#include <cstring>
#include <mutex>

namespace kelmor {

HostResultBuffers Host_Result_Buffers;
HostResultFlags Host_Result_Flags;

namespace {

char g_univPropLabel[100] = "UnivProp";

}  // namespace

void Name_Kernel_Result_Vars() {
    static std::once_flag once;
    // Callers that arrive during the first run wait until the names are complete. A name's place
    // in its list is its component index, and each list is as long as the class's first template
    // argument: StressVar has 6, so Sz is component 2.
    std::call_once(once, [] {
        DisplaceVar::SetNames("Displace", {"Ux", "Uy", "Uz"});
        VelocityVar::SetNames("Velocity", {"Vx", "Vy", "Vz"});
        AccelerationVar::SetNames("Acceleration", {"Ax", "Ay", "Az"});
        MagValueVar::SetNames("MagValue", {"MagDis", "MagVel", "MagAcc"});
        PrincipalStressVar::SetNames("PrincipalStress", {"Min", "Mid", "Max"});
        RDispShowVar::SetNames("RDispShow", {"rux", "ruy", "ruz"});
        StressVar::SetNames("Stress", {"Sx", "Sy", "Sz", "Txy", "Tyz", "Txz"});
        StrainVar::SetNames("Strain", {"ex", "ey", "ez", "exy", "eyz", "exz"});
        JFailureVar::SetNames("JFailure", {"IfContact", "State_ini", "State_now", "T_D", "S_D", "C_D"});
        AverStressVar::SetNames("AverStress", {"Bulk", "Mises"});
        PlasticStrainVar::SetNames("PlasticStrain", {"Bulk", "Shear"});
        FailureVar::SetNames("Failure", {"State", "T_D", "S_D", "C_D"});
        PoreSeepageVar::SetNames("PoreSeepage", {"Pressure", "Sat", "Vx", "Vy", "Vz", "MagVel", "Porosity"});
        FracSeepageVar::SetNames("FracSeepage", {"Pressure", "Sat", "MagVel", "FracAperture", "Density",
                                                 "DynaVisc", "ShearStrength"});
        HeatVar::SetNames("Heat", {"Temperature", "Vx", "Vy", "Vz", "MagVel"});
        ParInfoVar::SetNames("ParInfo", {"Radius", "PPConactNo", "PFContactNo", "PBContactNo", "State"});
        SkSaveVar::SetNames("SkSave", {"Press", "Dens", "MagVel", "XVel", "YVel", "ZVel", "Solid",
                                       "Temperature", "BurnFlag"});
        BarVar::SetNames("Bar", {"ShearForce1", "ShearForce2", "NormalForce", "ShearMoment1", "ShearMoment2",
                                 "NormalMoment", "BarState", "GroutState"});
        UnivPropVar::SetNames("UnivProp", {g_univPropLabel});
        AvailabilityVar::SetNames("Availability", {"Used"});
    });
}

void Set_UnivProp_Label(const char* label) {
    // The default names go in first, so a later first naming cannot follow the replacement below.
    Name_Kernel_Result_Vars();
    // A null label becomes an empty name. strncpy writes no terminator when the label fills all 99
    // bytes, hence the next line.
    std::strncpy(g_univPropLabel, label ? label : "", sizeof(g_univPropLabel) - 1);
    g_univPropLabel[sizeof(g_univPropLabel) - 1] = '\0';
    UnivPropVar::SetCompName(0, g_univPropLabel);
}

const char* UnivProp_Label() {
    return g_univPropLabel;
}

void Reset_Host_Result_Buffers() {
    // The row counts return to 0 together with the pointers.
    Host_Result_Buffers = HostResultBuffers{};
    Host_Result_Flags = HostResultFlags{};
}

}  // namespace kelmor
