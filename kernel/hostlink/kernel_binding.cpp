/*
 * Resets the modules before storing the host pointers, so the reset cannot wipe them, then prints
 * the start banner; once Host_Bound is set, further calls return 0 at once.
 */
#include "kernel/core/kernel_reset.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "tovrix/kernel_common.h"

int InitKelmor(void* reserved, void* selections, DemV::ZOzi* model, IKernelCommon* common,
               IKernelIndividual* individual) {
    if (Host_Bound) return 0;
    // The library may stay loaded from an earlier document (dlclose need not unload it).
    Kelmor_ResetToLoadState();

    Host_Bound = true;
    HostOutputMode = 1;
    Host_Reserved = reserved;
    Host_Doc_Selections = selections;
    Host_Model = model;
    Host_Common = common;
    Host_Individual = individual;
    // Without a common record the document, view, tree and services keep the values the reset
    // left.
    if (common) {
        Host_Document = common->m_pDoc;
        Host_View = common->m_pModelView;
        Host_Tree = common->m_pDispCtrl;
        Host_Services = common->m_pHost;
        Host_Run_Flags = Host_Services ? Host_Services->RunFlags() : nullptr;
    }

    Initial_Info_At_Beginning();
    return 0;
}
