/*
 * Defines the globals that the kernel shares as its model and run state, and puts most of them
 * back with one function. The starting values stand twice, in the definitions and in
 * ResetCoreStateToLoad, so a change to one has to be made in the other. The three accessors at the
 * end keep no state: they turn a component code into an address within the caller's array.
 */
#include "kernel/core/state.h"

#include "kernel/core/divergence.h"

RecordList<BlockElement> Elem_List;
std::vector<BlockElement*> Elem_Id_Vector;
std::vector<BlockElement*> Elem_Vector;
RecordList<BlockNode> Node_List;
std::vector<BlockNode*> Node_Vector;
RecordList<ContactSpring> Spring_List;
std::vector<ContactSpring*> Spring_Vector;

int32_t Total_Block_Num = 0;
int32_t Total_Node_Num = 0;
int32_t Total_Spring_Num = 0;
uint64_t Block_Arrays_Generation = 1;

int32_t Iter_Now = 0;
double Time_Now = 0.0;
double Time_Step = 1e-4;

uint8_t Stop_Cal = 0;
uint8_t Out_Range_Stop = 0;
int32_t Cal_Converge_State = 0;

double Solid_Unbal_Ratio = 0.0;
double Bar_Unbal_Ratio = 0.0;
double Pore_Unbal_Ratio = 0.0;
double Heat_Unbal_Ratio = 0.0;
double Particle_Unbal_Ratio = 1.0;
double FracSeepage_Unbal_Ratio = 1.0;

std::string Work_Path = ".";
uint8_t Result_Dir_Created = 0;
uint8_t If_First_Cal = 1;
std::FILE* UnbalRatio_File = nullptr;
std::FILE* MonitorInfo_File = nullptr;
std::FILE* MonitorRegionInfo_File = nullptr;

std::string Message_Buffer;
int32_t HostOutputMode = 0;

bool Host_Bound = false;
void* Host_Reserved = nullptr;
void* Host_Doc_Selections = nullptr;
DemV::ZOzi* Host_Model = nullptr;
IKernelCommon* Host_Common = nullptr;
IKernelIndividual* Host_Individual = nullptr;
CKorvanDoc* Host_Document = nullptr;
CModelView* Host_View = nullptr;
CDispCtrl* Host_Tree = nullptr;
tovrix::IHostServices* Host_Services = nullptr;
std::atomic<int>* Host_Run_Flags = nullptr;

// Assigning empty lists drops the pointers and frees no record, which is why the records must be
// gone first. Block_Arrays_Generation is left out: starting again at 1 could repeat a number that
// another module still holds, and a change would go unnoticed.
void ResetCoreStateToLoad() {
    Elem_List = {};
    Node_List = {};
    Spring_List = {};
    Elem_Id_Vector.clear();
    Elem_Vector.clear();
    Node_Vector.clear();
    Spring_Vector.clear();
    Total_Block_Num = Total_Node_Num = Total_Spring_Num = 0;
    Iter_Now = 0;
    Time_Now = 0.0;
    Time_Step = 1e-4;
    Stop_Cal = 0;
    Out_Range_Stop = 0;
    Cal_Converge_State = 0;
    Kernel_Forget_Divergence();
    Solid_Unbal_Ratio = Bar_Unbal_Ratio = Pore_Unbal_Ratio = Heat_Unbal_Ratio = 0.0;
    Particle_Unbal_Ratio = FracSeepage_Unbal_Ratio = 1.0;
    Work_Path = ".";
    Result_Dir_Created = 0;
    If_First_Cal = 1;
    // fclose must not be given a null pointer, and nulling the pointer afterwards keeps a second
    // reset from closing the same file twice.
    for (std::FILE** f : {&UnbalRatio_File, &MonitorInfo_File, &MonitorRegionInfo_File}) {
        if (*f) std::fclose(*f);
        *f = nullptr;
    }
    Message_Buffer.clear();
    HostOutputMode = 0;
    Host_Bound = false;
    Host_Reserved = Host_Doc_Selections = nullptr;
    Host_Model = nullptr;
    Host_Common = nullptr;
    Host_Individual = nullptr;
    Host_Document = nullptr;
    Host_View = nullptr;
    Host_Tree = nullptr;
    Host_Services = nullptr;
    Host_Run_Flags = nullptr;
}

double* Point_Component(double* point, int code) {
    return point + ((code == 1 || code == 2) ? code : 0);
}

// Code 5 gives tensor + 5, while 6 or -1 falls back to tensor itself, so the address stays within
// the six values.
double* Tensor6_Component(double* tensor, int code) {
    return tensor + ((code >= 1 && code <= 5) ? code : 0);
}

int32_t* Int3_Component(int32_t* triple, int code) {
    return triple + ((code == 1 || code == 2) ? code : 0);
}
