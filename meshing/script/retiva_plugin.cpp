// The meshing plug-in's entry: keeps the host record for the stores, the reporting routines and
// the display, registers `geo`, `mesh` and `meshing` and prints the banner.
#include <algorithm>
#include <iterator>
#include <string_view>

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

namespace {

// The registration order of the mesh object's methods (the handlers live in two tables).
constexpr std::u16string_view kMeshOrder[] = {u"GetValue",
                                              u"SetValue",
                                              u"Clear",
                                              u"GenMesh",
                                              u"GenMeshByGmsh",
                                              u"GenParRandomByCoord",
                                              u"GenParRegularByCoord",
                                              u"GenParSingle",
                                              u"GenParLine",
                                              u"GenParCircle",
                                              u"GenBar",
                                              u"GenBrick2D",
                                              u"GenBrick3D",
                                              u"GenQuad",
                                              u"GenTri",
                                              u"GenParaMesh2D",
                                              u"GenHex",
                                              u"GenCircle",
                                              u"GenCylinder",
                                              u"GenSurfMesh",
                                              u"Export",
                                              u"Import",
                                              u"Extrude",
                                              u"AdvExtrude",
                                              u"RotaExtrude",
                                              u"ProjExtrude",
                                              u"Extract",
                                              u"Refine",
                                              u"Move",
                                              u"RotaMove",
                                              u"Copy",
                                              u"RotaCopy",
                                              u"Mirror",
                                              u"Merge",
                                              u"Split",
                                              u"Delete",
                                              u"Zoom",
                                              u"ZoomAndTorsion",
                                              u"SetGroup",
                                              u"SetGroupByImage",
                                              u"SetGroupByImage2",
                                              u"SetGroupByStratum",
                                              u"SetTag",
                                              u"GetMesh"};

// Position of a method in kMeshOrder; names not listed go last, in table order.
std::size_t MeshRank(const CFuncInfo& method) {
    // The whole name is compared, case included, so a spelling here that differs from the method
    // table's would push that method to the end.
    const auto* at =
        std::find(std::begin(kMeshOrder), std::end(kMeshOrder), std::u16string_view(method.m_strName));
    // A name that is not found gives the distance to the end of the list, 44, which is larger than
    // the rank of every listed name. Extrude, for example, gets 22.
    return static_cast<std::size_t>(at - std::begin(kMeshOrder));
}

}  // namespace

// Exported with C linkage so that it can be looked up by its plain name. The host pointers are
// kept as given, so the records behind them must outlive their use, until Retiva_ResetToLoadState
// lets go of them. A null `common` is accepted: the objects are registered all the same and the
// result is 1 in either case.
extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    SetGeoHost(common);
    mkit::SetCommon(common);
    // A reference to the script host's own list, so appending to it is the registration. Nothing
    // here removes entries: another call would append the three objects again.
    auto& objects = CJsOutputWnd::GetMemberFuncsRef();
    {
        // The reference lives only in this block, and `mesh` below is likewise finished before
        // `meshing` is appended, so no entry is touched through an old reference once the list has
        // grown.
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
        // Each pointer falls back to null when the one it is read from is null. m_pModel points at
        // a member inside the document and so is valid only as long as that document; the
        // `meshing` methods test it for null before they build anything.
        store.m_pDoc = common ? common->m_pDoc : nullptr;
        store.m_pView = common ? common->m_pModelView : nullptr;
        store.m_pModel = store.m_pDoc ? &store.m_pDoc->m_dem : nullptr;
        CObjInfo& mesh = objects.emplace_back();
        mesh.m_strName = u"mesh";
        mesh.m_arrMethods.assign(kMeshMethods, kMeshMethods + kMeshMethodCount);
        // The sweep methods are first put behind the others, then the sort moves them to their
        // places, with Extrude directly after Import.
        mesh.m_arrMethods.insert(mesh.m_arrMethods.end(), kMeshSweepMethods,
                                 kMeshSweepMethods + kMeshSweepMethodCount);
        // Stability matters for names missing from kMeshOrder: they all share the last rank, and
        // only a stable sort keeps them in table order.
        std::stable_sort(mesh.m_arrMethods.begin(), mesh.m_arrMethods.end(),
                         [](const CFuncInfo& a, const CFuncInfo& b) { return MeshRank(a) < MeshRank(b); });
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
    // The geometry model is reset in place by its own method, while the mesh store below is
    // replaced by assignment. The objects registered with the script host stay registered.
    GeoModel().ResetToLoadState();
    {
        GeoMesh::CMeshing& store = GeoMesh::MeshStore();
        // Assigning a new object replaces the mesh, the settings and the host pointers in one
        // step, so a field added to CMeshing later is reset without a change here. Of the
        // functions in this file, only InitJsInterface sets those pointers again.
        store = GeoMesh::CMeshing();
    }
    // These two calls undo the ones that open InitJsInterface, so neither keeps a pointer to the
    // host record after the close.
    SetGeoHost(nullptr);
    mkit::SetCommon(nullptr);
}
