// The failure history file of a jointed pair of blocks: nothing while its switch is off (as it
// is at load); on, the failed live elements and the broken active springs in list order under
// their titles, in the file's own layout, and nothing of an intact, unused or inactive record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../contacts/joint_model.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/output/periodic_output.h"

namespace {

class FailureHistory : public JointModel {
protected:
    FailureHistory() { bindLanguage = tovrix::LANG_CHINESE; }  // the titles checked here are the Chinese ones
    void SetUp() override {
        JointModel::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("failure_history_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Result");
        Work_Path = folder_.string();
    }
    void TearDown() override {
        Failure_History_Out = 0;
        Work_Path = ".";
        std::filesystem::remove_all(folder_);
        JointModel::TearDown();
    }
    std::filesystem::path File() const {
        return folder_ / "Result" / ("block_spring_state_" + std::to_string(Iter_Now) + ".dat");
    }
    std::filesystem::path folder_;
};

std::string Line(const char* format, int n, int iter, const double* x, const double* area) {
    char buf[256];
    if (area)
        std::snprintf(buf, sizeof buf, format, n, iter, x[0], x[1], x[2], *area);
    else
        std::snprintf(buf, sizeof buf, format, n, iter, x[0], x[1], x[2]);
    return buf;
}

TEST_F(FailureHistory, ListsFailedElementsAndBrokenSprings) {
    Stacked_Pair(1, JointMaterial{1e10, 1e10, 30.0, 1e5, 1e5});
    std::vector<BlockElement*> elems;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) elems.push_back(e);
    std::vector<ContactSpring*> springs;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) springs.push_back(s);
    ASSERT_EQ(elems.size(), 2u);
    ASSERT_GE(springs.size(), 4u);
    Iter_Now = 300;

    // Off at load: no file.
    EXPECT_EQ(Failure_History_Out, 0);
    WriteFailureHistoryFile();
    EXPECT_FALSE(std::filesystem::exists(File()));

    // The upper block failed at cycle 120; the lower failed at 0 (not a failure cycle).
    elems[1]->FailIter = 120;
    elems[0]->FailIter = 0;
    // Two springs broke; a third broke but is no longer active; the rest are intact.
    springs[0]->BrokenIter = 250;
    springs[2]->BrokenIter = 7;
    springs[3]->BrokenIter = 90;
    springs[3]->Active = 0;
    Failure_History_Out = 1;
    WriteFailureHistoryFile();
    ASSERT_TRUE(std::filesystem::exists(File()));
    std::ifstream in(File(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();

    const std::string stars(69, '*');
    std::string expect = stars + "\n出现破坏的块体单元的时步及体心位置如下所示：\n" + stars + "\n";
    expect += Line("%d\t%d\t%15.6e\t%15.6e\t%15.6e\n", 1, 120, elems[1]->Centroid, nullptr);
    expect += stars + "\n出现破坏的弹簧的时步及位置如下所示：\n" + stars + "\n";
    expect += Line("%d\t%d\t%15.6e\t%15.6e\t%15.6e\t%15.6e\n", 1, 250, springs[0]->Node->Coord(),
                   springs[0]->NodeArea);
    expect += Line("%d\t%d\t%15.6e\t%15.6e\t%15.6e\t%15.6e\n", 2, 7, springs[2]->Node->Coord(),
                   springs[2]->NodeArea);
    EXPECT_EQ(text.str(), expect);
    // The upper block of the unit pair has its centroid at (0.5, 0.5, 1.5); its springs sit on
    // the joint at z = 1 with a quarter of the unit face each.
    EXPECT_NE(text.str().find("   5.000000e-01\t   5.000000e-01\t   1.500000e+00\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(*springs[0]->NodeArea, 0.25);
    EXPECT_DOUBLE_EQ(springs[0]->Node->Coord()[2], 1.0);
}

}  // namespace
