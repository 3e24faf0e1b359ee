// The plug-in's entry: the objects it registers, the banner by language, and the reset that the
// document close calls.
#include <gtest/gtest.h>

#include "../common/recording_host.h"
#include "meshing/geometry/geo_model.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

// C linkage carries no parameter types, so the linker would accept a definition whose signature
// had drifted from these two declarations.
extern "C" int InitJsInterface(IKernelCommon* common, IKernelIndividual* individual);
extern "C" void Retiva_ResetToLoadState();

namespace {

TEST(RetivaEntry, RegistersGeoAndPrintsTheBannerOfTheLanguage) {
    const struct {
        int language;
        const char* banner;
    } cases[] = {
        {tovrix::LANG_ENGLISH, "********  QARN-MESH loaded successfully.  ********\r\n"},
        {tovrix::LANG_CHINESE, "********  QARN-MESH加载成功  ********\r\n"},
        {7, "********  QARN-MESH loaded successfully.  ********\r\n"},
    };
    // The registry outlives a case, so sizes are taken against `before` and the three new entries
    // are cut off again further down.
    auto& objects = CJsOutputWnd::GetMemberFuncsRef();
    for (const auto& c : cases) {
        RecordingHost host;
        std::string output;
        host.onOutput = [&](const std::string& t) { output += t; };
        IKernelCommon common;
        common.m_pHost = &host;
        common.m_iLanguage = c.language;
        IKernelIndividual individual;
        const std::size_t before = objects.size();
        EXPECT_EQ(InitJsInterface(&common, &individual), 1);
        EXPECT_EQ(output, c.banner);
        // Fatal, because the next lines index three entries past `before`.
        ASSERT_EQ(objects.size(), before + 3);
        EXPECT_TRUE(objects[before].m_strName == u"geo");
        EXPECT_EQ(objects[before].m_arrMethods.size(), 56u);
        EXPECT_TRUE(objects[before].m_arrMethods.front().m_strName == u"GenPoint");
        EXPECT_TRUE(objects[before + 1].m_strName == u"mesh");
        EXPECT_TRUE(objects[before + 2].m_strName == u"meshing");
        EXPECT_EQ(objects[before + 2].m_arrMethods.size(), 3u);
        // A fixed index pins the order of the method table, which the size alone would not show.
        EXPECT_TRUE(objects[before].m_arrMethods[47].m_strName == u"Extrude");
        EXPECT_TRUE(objects[before].m_arrMethods.back().m_strName == u"MirrorMove");
        EXPECT_EQ(individual.m_oLogo.m_iWidth, 0);
        objects.resize(before);
        // The document close empties the store and puts the settings back.
        GeoModel().GenBall(0, 0, 0, 1, 0.1, 1);
        // Both settings are moved away from their load values, 1e-6 and 1, so the reset has
        // something to undo.
        GeoModel().SetValue("Tol", 1e-3);
        GeoModel().SetValue("IfMerge", 0);
        Retiva_ResetToLoadState();
        EXPECT_EQ(GeoModel().Count(GeoMesh::LV_POINT), 0);
        EXPECT_EQ(GeoModel().Tol, 1e-6);
        EXPECT_EQ(GeoModel().IfMerge, 1);
        // `common` dies with this pass of the loop, so the reset must also leave no pointer to it.
        EXPECT_EQ(GeoHost(), nullptr);
    }
}

}  // namespace
