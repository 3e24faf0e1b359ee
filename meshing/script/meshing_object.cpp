/*
 * Each of the three handlers passes its kind of demo to Build, which empties the model's contacts,
 * elements, nodes and groups and fills it again from one shared table of nodes. The mesh store
 * only supplies the model and host pointers, so the plug-in's entry must have set them before. The
 * rebuild runs under the model's write lock, and the display is told of the change after that lock
 * is gone. Build returns nullptr on success as well as on refusal.
 */
#include "meshing/script/meshing_object.h"

#include "meshing/mesh/mesh_store.h"
#include "meshing/script/handler_kit.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/notify_channel.h"
#include "runtime/model/model.h"
#include "runtime/model/model_host.h"
#include "tovrix/kernel_common.h"

namespace {

enum class Demo { Particles, Blocks, Bars };

// A unit square repeated at z = 0, 1 and 2 in the same corner order, so node k + 4 lies straight
// above node k, with node 12 as a tip at z = 3. The elements below refer to these rows by index.
const double kNodes[13][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1},    {1, 1, 1},
                              {0, 1, 1}, {0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}, {0.5, 0.5, 3}};

DemV::CGroupSet Group(const char* name, int id, int second) {
    DemV::CGroupSet g;
    g.m_bShow = 1;
    g.m_iId = id;
    g.m_iMat = second;
    g.m_iReserved = 0;
    g.m_strName = name;
    return g;
}

// Nothing checks the length of the list: it must give as many nodes as E holds.
template <class E>
E* Shape(std::initializer_list<unsigned> nodes) {
    E* e = new E();
    unsigned k = 0;
    for (unsigned n : nodes) e->m_nNode[k++] = n;
    e->m_iGroup = 0;
    return e;
}

JsValueRef Build(JsValueRef* argv, unsigned short argc, Demo demo) {
    mkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    GeoMesh::CMeshing& store = GeoMesh::MeshStore();
    if (!store.m_pModel) return nullptr;
    DemV::ZOzi& model = *store.m_pModel;
    {
        DemV::CModelWriteLock lock(model);
        // Elements refer to nodes by index, so they are released before the node list is emptied.
        model.ReleaseContacts();
        model.ReleaseElements();
        model.m_aNodes.Clear();
        model.m_aGroups.Clear();
        for (const auto& n : kNodes) model.m_aNodes.Add({n[0], n[1], n[2]});
        model.m_aMats.Add(DemV::CBulkMaterial());
        model.m_aGroups.Add(Group("Group1", 0, 0));
        if (demo == Demo::Particles) {
            model.m_aGroups.Add(Group("Group2", 1, 1));
            model.SetTag(DemV::Tr("Particle", "颗粒"));
            auto* eight = new DemV::CElemPar8();
            for (int k = 0; k < 8; ++k) {
                eight->m_nNode[k] = static_cast<unsigned>(k);
                eight->m_dRadius[k] = k % 2 == 0 ? 0.1 : 0.2;
                eight->m_iNodeGrp[k] = 0;
            }
            model.m_aElems.Add(eight);
            // Takes nodes 8 to 12, following the eight of the first element, and puts them in the
            // second group.
            auto* five = new DemV::CElemParN(5);
            for (int k = 0; k < 5; ++k) {
                five->m_nNode[k] = static_cast<unsigned>(8 + k);
                five->m_dRadius[k] = k % 2 == 0 ? 0.1 : 0.2;
                five->m_iNodeGrp[k] = 1;
            }
            model.m_aElems.Add(five);
        } else if (demo == Demo::Blocks) {
            model.SetTag(DemV::Tr("Block", "块单元"));
            model.m_aElems.Add(Shape<DemV::CElemHex8>({0, 1, 2, 3, 4, 5, 6, 7}));
            // Nodes 4 to 7 are shared with the first block, which joins the two at z = 1.
            model.m_aElems.Add(Shape<DemV::CElemHex8>({4, 5, 6, 7, 8, 9, 10, 11}));
            model.SetTag(DemV::Tr("FractureMark", "裂隙指示"));
            model.m_aElems.Add(Shape<DemV::CElemSeg2>({8, 10}));
        } else {
            model.SetTag(DemV::Tr("Bar", "杆单元"));
            // Six separate bars, 0-1, 2-3 and so on to 10-11; node 12 stays without an element.
            for (unsigned k = 0; k < 12; k += 2) model.m_aElems.Add(Shape<DemV::CElemBar2>({k, k + 1}));
        }
    }
    if (demo == Demo::Particles) mkit::OutputText("Created 2 elements.\n");
    IKernelCommon* common = store.m_pCommon;
    // Without a display the model is still rebuilt, just not announced.
    if (common && common->m_pDispCtrl) common->m_pDispCtrl->NotifyExtCall(NotifyModelChanged, 0);
    return nullptr;
}

MKIT_HANDLER(addpar) {
    return Build(argv, argc, Demo::Particles);
}
MKIT_HANDLER(addmesh) {
    return Build(argv, argc, Demo::Blocks);
}
MKIT_HANDLER(addbar) {
    return Build(argv, argc, Demo::Bars);
}

}  // namespace

const CFuncInfo kMeshingMethods[] = {
    {u"addpar", addpar},
    {u"addmesh", addmesh},
    {u"addbar", addbar},
};
const std::size_t kMeshingMethodCount = sizeof(kMeshingMethods) / sizeof(kMeshingMethods[0]);
