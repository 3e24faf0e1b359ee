/*
 * Checks which result files a solve writes, at which cycles, and how their rows are laid out. Some
 * tests let step trigger the output through Output_Interval; others set Iter_Now by hand and call
 * one writer, and since the file names carry Iter_Now, it has to be set before the call. The files
 * are then read back from the scratch Result folder and compared line by line. Two tests make
 * writing impossible and look for the message.
 */
#include "kernel/output/periodic_output.h"

#include <gtest/gtest.h>

#include "kernel/blocks/nodal_averages.h"
#include "kernel/output/output_fixture.h"
#include "kernel/solver/solve_drivers.h"
#include "tests/common/file_size_limit.h"

namespace {

class PeriodicOutput : public OutputKernel {
protected:
    std::vector<std::string> File(const std::string& name) const {
        return Lines(Read(folder / "Result" / name));
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder / "Result" / name); }
};

TEST_F(PeriodicOutput, OutputStepsOfASolveAndTheLastCycle) {
    One_Hex();
    Mechanic_Cal = 0;
    Flac3D_Out = 1;
    Output_Interval = 10;
    // Output comes at 10 and 20, and once more at the last cycle because 25 is no multiple of 10.
    ASSERT_EQ(step(25), 0);
    EXPECT_TRUE(Exists("10.C_F"));
    EXPECT_TRUE(Exists("20.C_F"));
    EXPECT_TRUE(Exists("25.C_F"));
    EXPECT_FALSE(Exists("30.C_F"));
    // The cycle count goes on from the solve before: 25 + 5 = 30.
    ASSERT_EQ(step(5), 0);  // ends on a multiple: no extra output
    EXPECT_TRUE(Exists("30.C_F"));
    // After a failed calculation nothing is written.
    Cal_Converge_State = -1;
    // 40 is a multiple of the interval, so only the failed state can hold the output back.
    Iter_Now = 40;
    OutputResultAtInterval();
    EXPECT_FALSE(Exists("40.C_F"));
    EXPECT_EQ(Dyna_OutputModelResult(), 0);  // the on-request output does not test the state
    EXPECT_TRUE(Exists("40.C_F"));
}

TEST_F(PeriodicOutput, PatranNodalResultLayout) {
    Tet_And_Hex();
    Mark_Nodes();
    // Added after Finish and Mark_Nodes, so no element names it and it holds just the two values
    // set here.
    mesh.Node(9, 9, 9);  // a node of no element (node 13)
    mesh.node(13)->Displace()[0] = 0.5;
    Node_Averages_For_Store(mesh.node(13)).Stress[0] = 7.0;
    Patran_Out = 1;
    Iter_Now = 3;
    WritePatranNodeResults();
    const auto disp = File("displace_3.dis");
    ASSERT_EQ(disp.size(), 4u + 13u);
    EXPECT_EQ(disp[0], "special");
    EXPECT_EQ(disp[1], "       13        0   0.000000E+00        0        3");
    EXPECT_EQ(disp[2], "disp");
    EXPECT_EQ(disp[3], "dispxyz");
    // The id takes 8 columns and each value 13; the values are those Mark_Nodes gives node 1.
    EXPECT_EQ(disp[4], "       1  1.00000E+00  1.10000E+00  1.20000E+00");
    // Row 4 + 12 belongs to node 13, whose displacement is written although it has no element.
    EXPECT_EQ(disp[16], "      13  5.00000E-01  0.00000E+00  0.00000E+00");
    const auto stress = File("stress_strain_3.nod");
    // Fourteen values at five to a row take three rows per node: 4 + 39 = 43.
    ASSERT_EQ(stress.size(), 4u + 13u * 3u);  // 5, 5 and 4 values per row
    EXPECT_EQ(stress[1], "       13        0   0.000000E+00        0       14");
    EXPECT_EQ(stress[3], "stress_strain");
    EXPECT_EQ(stress[4].substr(0, 8), "       1");
    EXPECT_EQ(stress[4].size(), 8u + 5u * 13u);
    EXPECT_EQ(stress[5].size(), 5u * 13u);
    EXPECT_EQ(stress[6].size(), 4u * 13u);
    // Node 13 starts at row 4 + 12 * 3 = 40. The 7.0 put into its store does not appear.
    EXPECT_EQ(stress[4 + 12 * 3], "      13  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00")
        << "a node of no element writes zeros";
}

TEST_F(PeriodicOutput, CFFileAndModelWords) {
    Tet_And_Hex();
    Elem_List.first->Model = 5;  // no model word
    Flac3D_Out = 1;
    Iter_Now = 9;
    OutputCFFile();
    const auto lines = File("9.C_F");
    // Three rows for each of the twelve nodes and one for each element, so the elements stand at
    // 36 and 37.
    ASSERT_EQ(lines.size(), 12u * 3u + 2u);
    EXPECT_EQ(lines[0], "   0.000000e+00\t   0.000000e+00\t   0.000000e+00");
    auto fields = [](const std::string& l) {
        std::vector<std::string> f;
        std::stringstream s(l);
        for (std::string x; std::getline(s, x, '\t');) f.push_back(x);
        return f;
    };
    const auto tet = fields(lines[36]), hex = fields(lines[37]);
    EXPECT_EQ(hex.size(), 2u + 1u + 1u + 6u + 6u);
    EXPECT_EQ(hex[2], "elastic");
    // The missing model word leaves no empty field behind: the row is one field shorter and the
    // later fields move up.
    EXPECT_EQ(tet.size(), hex.size() - 1);
    EXPECT_EQ(tet[2], "0") << "the failure state follows the group";
}

TEST_F(PeriodicOutput, TecplotZonesAndNullElements) {
    mesh.Node(0, 0);
    mesh.Node(1, 0);
    mesh.Node(0, 1);
    mesh.Node(1, 1);
    mesh.Element(ElemType_Triangle, {1, 2, 3});
    mesh.Element(ElemType_Triangle, {2, 4, 3});
    mesh.Finish();
    Elastic_Material();
    Elem_List.first->Next->Model = 0;  // null model: no element line, nodes stay
    Tecplot_Out = 1;
    Iter_Now = 4;
    OutputTecplotFiles();
    const auto lines = File("tec_4.dat");
    // Six header rows, four nodes and the one element that is not null.
    ASSERT_EQ(lines.size(), 6u + 4u + 1u);
    // The null element is left out of the count E as well, which has to match the element rows
    // that follow.
    EXPECT_EQ(lines[3], "N=4, E=1, ZONETYPE=FEQUADRILATERAL");
    const int32_t* id = Elem_List.first->NodeIds;
    // The zone holds quadrilaterals, so the triangle repeats its third node as the fourth.
    EXPECT_EQ(lines[10], std::to_string(id[0]) + "\t" + std::to_string(id[1]) + "\t" + std::to_string(id[2]) +
                             "\t" + std::to_string(id[2]) + "\t");
}

TEST_F(PeriodicOutput, UnwritableFilesAreReportedAndTheRunGoesOn) {
    One_Hex();
    Mechanic_Cal = 0;
    Patran_Out = Flac3D_Out = Tecplot_Out = 1;
    Output_Interval = 5;
    std::filesystem::remove_all(folder / "Result");
    Work_Path = (folder / "nowhere").string();  // no such folder: even Result cannot be made
    // The solve still succeeds: files that cannot be opened do not stop the cycles.
    ASSERT_EQ(step(5), 0);
    EXPECT_EQ(Iter_Now, 5);
    const std::string m = Messages();
    for (const char* name : {"displace_5.dis", "stress_strain_5.nod", "5.C_F", "tec_5.dat"})
        EXPECT_NE(m.find(std::string(name) + "\" cannot be opened"), std::string::npos) << name << m;
}

}  // namespace

namespace {

TEST_F(PeriodicOutput, AFullDiskIsReported) {
    const double row[3] = {1, 2, 3};
    const std::string full = (folder / "full.dis").string();
    {
        FileSizeLimit limit(0);
        EXPECT_EQ(
            Write_Patran_Nodal_Result_File(full.c_str(), "special", "disp", "dispxyz", 1, 0, 0.0, 0, 3, row),
            -1);
    }
    EXPECT_NE(Messages().find("\"" + full + "\" could not be written completely: File too large"),
              std::string::npos)
        << Messages();
}

}  // namespace
