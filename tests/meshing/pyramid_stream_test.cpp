// The model stream writes the plug-in's pyramids and reads them back through the class factory
// the plug-in registers (here: linked), nodes and group kept, the bytes of a second save equal.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "meshing/mesh/pyramid.h"
#include "runtime/model/model.h"

namespace {

using namespace DemV;

std::string Save(const ZOzi& m) {
    std::ostringstream out(std::ios::binary);
    EXPECT_EQ(m.Write(out), 0);
    return out.str();
}

TEST(PyramidStream, PyramidsReadBackThroughThePluginClass) {
    ZOzi m;
    m.m_aNodes.assign({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}, {0.5, 0.5, -1}});
    for (unsigned apex : {4u, 5u}) {
        auto* p = new CUdePyra5;
        for (unsigned k = 0; k < 4; ++k) p->m_nNode[k] = k;
        p->m_nNode[4] = apex;
        p->m_iGroup = static_cast<int>(apex - 4);
        m.m_aElems.push_back(p);
    }
    CGroupSet a, b;
    a.m_strName = "upper";
    b.m_strName = "lower";
    m.m_aGroups.push_back(a);
    m.m_aGroups.push_back(b);
    const std::string bytes = Save(m);

    ZOzi back;
    std::istringstream in(bytes, std::ios::binary);
    ASSERT_EQ(back.Read(0, in), 0);
    ASSERT_EQ(back.m_aElems.size(), 2u);
    for (unsigned e = 0; e < 2; ++e) {
        auto* p = dynamic_cast<CUdePyra5*>(back.m_aElems[e]);
        ASSERT_NE(p, nullptr) << e;
        EXPECT_EQ(p->m_nNode[4], 4 + e);
        EXPECT_EQ(p->m_nNode[2], 2u);
        EXPECT_EQ(p->m_iGroup, static_cast<int>(e));
    }
    EXPECT_EQ(back.m_aNodes[5].z, -1.0);
    EXPECT_EQ(Save(back), bytes);
}

}  // namespace
