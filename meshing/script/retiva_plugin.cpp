// The meshing plug-in's entry: keeps the host record for the stores, the reporting routines and
// the display, registers `geo`, `mesh` and `meshing` and prints the banner.
#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_store.h"
#include "meshing/script/geo_methods.h"
#include "meshing/script/geo_transform_methods.h"
#include "meshing/script/handler_kit.h"
#include "meshing/script/mesh_methods.h"
#include "meshing/script/mesh_sweep_methods.h"
#include "meshing/script/meshing_object.h"
#include "runtime/document/korvan_doc.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    SetGeoHost(common);
    mkit::SetCommon(common);
    auto& objects = CJsOutputWnd::GetMemberFuncsRef();
    {
        CObjInfo& geo = objects.emplace_back();
        geo.m_strName = u"geo";
        geo.m_arrMethods.assign(kGeoMethods, kGeoMethods + kGeoMethodCount);
        geo.m_arrMethods.insert(geo.m_arrMethods.end(), kGeoTransformMethods,
                                kGeoTransformMethods + kGeoTransformMethodCount);
    }
    {
        GeoMesh::CMeshing& store = GeoMesh::MeshStore();
        store.m_pCommon = common;
        store.m_pIndividual = individual;
        store.m_pDoc = common ? common->m_pDoc : nullptr;
        store.m_pView = common ? common->m_pModelView : nullptr;
        store.m_pModel = store.m_pDoc ? &store.m_pDoc->m_dem : nullptr;
        CObjInfo& mesh = objects.emplace_back();
        mesh.m_strName = u"mesh";
        mesh.m_arrMethods.assign(kMeshMethods, kMeshMethods + kMeshMethodCount);
        mesh.m_arrMethods.insert(mesh.m_arrMethods.end(), kMeshSweepMethods,
                                 kMeshSweepMethods + kMeshSweepMethodCount);
        CObjInfo& meshing = objects.emplace_back();
        meshing.m_strName = u"meshing";
        meshing.m_arrMethods.assign(kMeshingMethods, kMeshingMethods + kMeshingMethodCount);
    }
    // A language index outside the two texts prints the English one.
    const bool chinese = common && common->m_iLanguage == tovrix::LANG_CHINESE;
    mkit::OutputText(chinese ? "********  QARN-MESH加载成功  ********\r\n"
                             : "********  QARN-MESH loaded successfully.  ********\r\n");
    return 1;
}

// The document close: the next document gets an empty store with the default settings, and the
// store stops reaching the closed document's host records.
extern "C" __attribute__((visibility("default"))) void Retiva_ResetToLoadState() {
    GeoModel().ResetToLoadState();
    {
        GeoMesh::CMeshing& store = GeoMesh::MeshStore();
        store = GeoMesh::CMeshing();
    }
    SetGeoHost(nullptr);
    mkit::SetCommon(nullptr);
}
