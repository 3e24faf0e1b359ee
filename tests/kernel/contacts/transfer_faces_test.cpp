// Transfer faces on two unit cubes stacked along z with separate nodes: creation on free faces,
// the target search, the step's laws and the value access.
#include "kernel/contacts/transfer_faces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/setup_fixture.h"
#include "kernel/solver/state_files.h"
#include "kernel/state_file_check.h"

namespace {

class TransferFaces : public SetupKernel {
protected:
    void SetUp() override {
        SetupKernel::SetUp();
        std::string text = "16 2\n";
        for (int k = 0; k < 2; ++k)
            for (int z = 0; z < 2; ++z)
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 2; ++x)
                        text += std::to_string(8 * k + 4 * z + 2 * y + x + 1) + " " + std::to_string(x) +
                                " " + std::to_string(y) + " " + std::to_string(k + z) + "\n";
        text += "1 1 2 4 3 5 6 8 7 1\n2 9 10 12 11 13 14 16 15 2\n";
        ASSERT_EQ(import_grid(2, Write("cubes.dat", text).c_str()), 0);
        prop_2(2000, 1e9, 0.25, 1e6, 1e6, 30, 0, 1, 2);
        host.ClearRecords();
    }
    // The records of the upper cube's bottom face (tied to the lower cube).
    static std::vector<TransFace*> Bottom() {
        std::vector<TransFace*> out;
        for (TransFace& t : TransFaceSet.Faces)
            if (t.TargetElem >= 0) out.push_back(&t);
        return out;
    }
};

TEST_F(TransferFaces, FreeFacesGetOneRecordPerNodeOnceAndNodesOnTheOtherBlockAreTied) {
    ASSERT_EQ(API_TRFF_CrtTransFace(2, 2), 0);
    EXPECT_EQ(TransFaceSet.Faces.size(), 24u);
    EXPECT_NE(host.Output().find("24 trans face had been created successfully."), std::string::npos);
    host.ClearRecords();
    API_TRFF_CrtTransFace(2, 2);
    EXPECT_EQ(TransFaceSet.Faces.size(), 24u);
    EXPECT_EQ(host.Output().find("trans face"), std::string::npos);
    // The bottom face's four nodes, and the bottom nodes of the four side faces, lie on the lower
    // cube's top face; the weights of each sum to 1.
    const auto tied = Bottom();
    EXPECT_EQ(tied.size(), 12u);
    for (const TransFace* t : tied) {
        EXPECT_EQ(t->TargetElem, 0);
        double sum = 0.0;
        for (double w : t->Weights) sum += w;
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    // The rest have no target and no bond.
    for (const TransFace& t : TransFaceSet.Faces)
        if (t.TargetElem < 0) {
            double id = 0.0;
            ASSERT_EQ(API_TRFF_GetValue(static_cast<int32_t>(&t - &TransFaceSet.Faces[0]) + 1, "TargetElemID",
                                        1, &id),
                      0);
            EXPECT_EQ(id, 0.0);
        }
}

// Clear-all empties the records, so no element position of the old mesh survives a new import.
TEST_F(TransferFaces, ClearAllEmptiesTheRecords) {
    ASSERT_EQ(API_TRFF_CrtTransFace(2, 2), 0);
    ASSERT_FALSE(TransFaceSet.Faces.empty());
    delete_all_dynamic_memory();
    EXPECT_TRUE(TransFaceSet.Faces.empty());
}

TEST_F(TransferFaces, BrittleBondFailsForGoodInTensionAndNoCompressionCapWhenLeftAtZero) {
    API_TRFF_CrtTransFace(2, 2);
    API_TRFF_SetTransModel(2, 2, 2);
    API_TRFF_SetTransMat(1e10, 1e10, 30, 1e5, 1e5, 0, 2, 2);
    // Pressed together: the compression is not cut (strength 0 sets no cap).
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->DeltDisp()[2] = n->Id > 8 ? -1e-6 : 0;
    API_TRFF_CalculateAll();
    for (const TransFace* t : Bottom()) EXPECT_NE(t->BrokenType, 4);
    // Pulled apart beyond the tension: force 0 and strengths 0, also in later steps.
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->DeltDisp()[2] = n->Id > 8 ? 1e-3 : 0;
    API_TRFF_CalculateAll();
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->DeltDisp()[2] = 0;
    API_TRFF_CalculateAll();
    for (const TransFace* t : Bottom()) {
        EXPECT_EQ(t->Tension, 0.0);
        EXPECT_EQ(t->Cohesion, 0.0);
    }
}

TEST_F(TransferFaces, ValuesAreReadAndWrittenByWholeNamesAndOneBasedIds) {
    API_TRFF_CrtTransFace(2, 2);
    API_TRFF_SetTransMat(1e9, 2e9, 30, 1e5, 2e5, 3e5, 2, 2);
    const int32_t id = static_cast<int32_t>(Bottom()[0] - &TransFaceSet.Faces[0]) + 1;
    double v = 0.0;
    ASSERT_EQ(API_TRFF_GetValue(id, "Mat", 3, &v), 0);
    EXPECT_NEAR(v, 30.0, 1e-12);
    ASSERT_EQ(API_TRFF_GetValue(id, "Mat", 1, &v), 0);
    EXPECT_EQ(v, 1e9);
    ASSERT_EQ(API_TRFF_SetValue(id, "Weight", 1, 0.75), 0);
    EXPECT_EQ(TransFaceSet.Faces[static_cast<std::size_t>(id - 1)].Weights[0], 0.75);
    ASSERT_EQ(API_TRFF_SetValue(id, "Force", 3, 5.0), 0);
    EXPECT_EQ(TransFaceSet.Faces[static_cast<std::size_t>(id - 1)].Force[2], 5.0);
    ASSERT_EQ(API_TRFF_GetValue(id, "TargetElemID", 0, &v), 0);
    EXPECT_EQ(v, 1.0);
    ASSERT_EQ(API_TRFF_SetValue(id, "Model", 0, 0.0), 0);
    EXPECT_EQ(TransFaceSet.Faces[static_cast<std::size_t>(id - 1)].Force[2], 0.0);
    const std::size_t before = host.Messages().size();
    EXPECT_EQ(API_TRFF_GetValue(id, "Mat", 9, &v), -1);
    EXPECT_EQ(API_TRFF_SetValue(id, "Model", 0, 5.0), -1);
    EXPECT_EQ(API_TRFF_SetValue(id, "Mat", 1, -1.0), -1);
    EXPECT_EQ(API_TRFF_GetValue(id, "ledoM", 0, &v), -1);  // the same byte sum as "Model"
    EXPECT_EQ(API_TRFF_SetValue(id, "ElemID", 0, 3.0), -1);
    EXPECT_EQ(API_TRFF_GetValue(0, "Model", 0, &v), -1);
    EXPECT_EQ(API_TRFF_GetValue(25, "Model", 0, &v), -1);
    const auto messages = host.Messages();
    ASSERT_EQ(messages.size(), before + 7);
    EXPECT_EQ(messages[before].text, "Error! The ID of \"Mat\" should be between 1 to 8.Now the ID is 9!");
    EXPECT_EQ(messages[before + 1].text,
              "Error! The model id of transfer face should be 0-4. Now the id is 5!");
    EXPECT_EQ(messages[before + 3].text, "Error! The name \"ledoM\" is invalid in transfer face!");
    EXPECT_EQ(messages[before + 5].text,
              "Error! The transfer face ID is smaller than 1 or larger than the maximal ID number!");
}

TEST_F(TransferFaces, StateDumpKeepsTheSetAndItsLayout) {
    API_TRFF_CrtTransFace(2, 2);
    API_TRFF_SetTransMat(1e9, 2e9, 30, 1e5, 2e5, 3e5, 2, 2);
    TransFaceSet.Faces[3].Force[1] = 7.5;
    TransFaceSet.Faces[3].Weights[7] = 0.125;
    const std::string path = (dir_ / "state.sav").string();
    ASSERT_EQ(save(path.c_str()), 0);
    const std::vector<TransFace> saved = TransFaceSet.Faces;
    TransFaceSet.Faces[3].Force[1] = 0.0;
    TransFaceSet.Faces.pop_back();
    ASSERT_EQ(restore(path.c_str()), 0);
    ASSERT_EQ(TransFaceSet.Faces.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const TransFace &a = saved[i], &b = TransFaceSet.Faces[i];
        EXPECT_EQ(a.ElemIndex, b.ElemIndex);
        EXPECT_EQ(a.FaceNodePos, b.FaceNodePos);
        EXPECT_EQ(a.TargetElem, b.TargetElem);
        EXPECT_EQ(a.Kt, b.Kt);
        EXPECT_EQ(a.Compression, b.Compression);
        EXPECT_EQ(a.Force[1], b.Force[1]);
        EXPECT_EQ(a.Weights[7], b.Weights[7]);
    }
    // The block: an 8-byte count and 208 bytes a record, at the end of the file (gas: a zero count).
    // (then the check of the file's contents)
    const auto size =
        std::filesystem::file_size(path) - state_file_check::Section_Bytes - state_file_check::Mark_Bytes;
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(size - 4 - 8 - saved.size() * Trans_Face_Record_Bytes));
    unsigned char count[8];
    in.read(reinterpret_cast<char*>(count), 8);
    EXPECT_EQ(count[0], saved.size());
    for (int k = 1; k < 8; ++k) EXPECT_EQ(count[k], 0);
}

}  // namespace
