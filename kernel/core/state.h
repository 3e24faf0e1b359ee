// Process-wide model and calculation state of the kernel: one instance per load of the library.
// Every exported kernel function runs on the engine thread and reads or changes this state
// directly; OpenMP workers only read it inside one step. Nothing here is locked.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct BlockElement;
struct BlockNode;
struct ContactSpring;
struct IKernelCommon;
struct IKernelIndividual;
class CKorvanDoc;
class CModelView;
class CDispCtrl;
namespace DemV {
class ZOzi;
}
namespace tovrix {
class IHostServices;
}

// An owning list in creation order: each record carries its own next (and previous) link.
// Records never move once created, so springs and contacts may point at them.
template <class T>
struct RecordList {
    T* first = nullptr;
    T* last = nullptr;
};

// Model containers (the list owns; the vectors mirror it for the parallel loops).
extern RecordList<BlockElement> Elem_List;
extern std::vector<BlockElement*> Elem_Id_Vector;  // indexed by 1-based id; slot 0 empty
extern std::vector<BlockElement*> Elem_Vector;
extern RecordList<BlockNode> Node_List;
extern std::vector<BlockNode*> Node_Vector;
extern RecordList<ContactSpring> Spring_List;
extern std::vector<ContactSpring*> Spring_Vector;

extern int32_t Total_Block_Num;
extern int32_t Total_Node_Num;
extern int32_t Total_Spring_Num;
// Raised whenever elements or nodes are freed, split or renumbered (not when the dense vectors are
// only rebuilt from the lists); what refers to elements or nodes by id from another module
// compares it to detect a clear, an import or a split.
extern uint64_t Block_Arrays_Generation;

// Clock.
extern int32_t Iter_Now;
extern double Time_Now;
extern double Time_Step;

inline constexpr int64_t Version = 2019040300001LL;

// Stop and convergence state.
extern uint8_t Stop_Cal;
extern uint8_t Out_Range_Stop;
extern int32_t Cal_Converge_State;

// Unbalance ratios, each written by its module during its step.
extern double Solid_Unbal_Ratio;
extern double Bar_Unbal_Ratio;
extern double Pore_Unbal_Ratio;
extern double Heat_Unbal_Ratio;
extern double Particle_Unbal_Ratio;
extern double FracSeepage_Unbal_Ratio;

// Run files and folders.
extern std::string Work_Path;
extern uint8_t Result_Dir_Created;
extern uint8_t If_First_Cal;
extern std::FILE* UnbalRatio_File;
extern std::FILE* MonitorInfo_File;
extern std::FILE* MonitorRegionInfo_File;

// Text output: kernel texts are appended here and flushed to the console or the host.
extern std::string Message_Buffer;
extern int32_t HostOutputMode;  // 0 console, 1 host output window, other: discard

// Host binding (null until InitKelmor; the first call binds, later calls change nothing).
extern bool Host_Bound;
extern void* Host_Reserved;
extern void* Host_Doc_Selections;
extern DemV::ZOzi* Host_Model;
extern IKernelCommon* Host_Common;
extern IKernelIndividual* Host_Individual;
extern CKorvanDoc* Host_Document;
extern CModelView* Host_View;
extern CDispCtrl* Host_Tree;
extern tovrix::IHostServices* Host_Services;  // copied from IKernelCommon::m_pHost
extern std::atomic<int>* Host_Run_Flags;      // the document's run-control word, read by the stop poll

// Returns the state of this file to its load values and forgets the host binding. The
// records must already be freed (clear-all).
void ResetCoreStateToLoad();

// Component accessors: the address of one component of a point (codes 1, 2 give the second and
// third, any other the first), of a symmetric tensor (codes 1 to 5, any other component 0) and
// of an integer triple (codes 1, 2, any other the first).
extern "C" double* Point_Component(double* point, int code);
extern "C" double* Tensor6_Component(double* tensor, int code);
extern "C" int32_t* Int3_Component(int32_t* triple, int code);
