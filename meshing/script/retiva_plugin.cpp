// The meshing plug-in's entry: keeps the host record for the stores, the reporting routines and
// the display, registers `geo` and `meshing` and prints the banner. (`mesh` joins when its store
// exists; until then the runtime plug-in's object of that name stays the one scripts reach.)
#include "meshing/geometry/geo_model.h"
#include "meshing/script/geo_methods.h"
#include "meshing/script/geo_transform_methods.h"
#include "meshing/script/handler_kit.h"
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
    objects.emplace_back().m_strName = u"meshing";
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
    SetGeoHost(nullptr);
    mkit::SetCommon(nullptr);
}
