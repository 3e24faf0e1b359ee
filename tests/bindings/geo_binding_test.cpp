// The `geo` object in a running engine: its registration and banner, the run-control test, the
// refusal texts of the handlers with the store's message boxes before them, the dump texts, and
// the drawing into the document's drawing sets.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "binding_engine.h"

namespace {

// Drives the geometry store through its script object and compares the returned IDs, exception
// texts, recorded message boxes, printed dumps and drawn items. A refusal can show up twice, as
// boxes collected in m_host.messages and as the exception the script receives, so tests clear the
// boxes before the calls they examine. SetUp empties the store and fixes the settings that the
// expected results depend on. IDs count up from 1 after a clear, which is why the order of the
// creating calls matters throughout. Run flags and the output callback on the host are changed by
// some tests to interrupt a script.
class GeoBinding : public BindingTest {
protected:
    // The tolerance, merging and automatic drawing are set explicitly because later checks quote
    // 1e-6 and count the items drawn after a creation. If this script fails, the assertion keeps
    // the test body from running.
    void SetUp() override {
        BindingTest::SetUp();
        ASSERT_TRUE(
            engine.Run("geo.Clear(); geo.SetValue('Tol', 1e-6); geo.SetValue('IfMerge', 1);"
                       "geo.SetValue('IfGeoShowAuto', 1);"));
        // Boxes raised while preparing the store must not be counted with those of the test.
        engine.m_host.messages.clear();
    }
    // The output window's line ends.
    static std::string Pane(std::string text) {
        // The step of 2 passes the inserted \r and the \n now behind it. In "a\nb" the newline is
        // found at 1, the text becomes "a\r\nb" and the search resumes at 3; a step of 1 would
        // find the same newline again without end.
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
            text.insert(at, "\r");
        return text;
    }
    // What the expression prints into the output window.
    std::string Printed(const std::string& expression) {
        // The output is cumulative, so its length before the run marks where the new text begins.
        const std::size_t before = engine.Output().size();
        // A failure is recorded without leaving the function, so the caller still gets whatever
        // was printed.
        EXPECT_TRUE(engine.Run(expression));
        return engine.Output().substr(before);
    }
};

TEST_F(GeoBinding, RegistrationAndBanner) {
    // The names are compared exactly as registered, unusual spellings included, since scripts call
    // them by these names.
    EXPECT_EQ(
        engine.ValueOf("Object.keys(geo).join()"),
        "GenPoint,GenLine,GenCurvedLine,GenArc,GenCircle,GenCircleS,GenRandomCircleS,GenRect,GenRectS,"
        "GenPloygen,GenPloygenS,GenLineLoop,GenSurface,GenSurfaceLoop,GenVolume,GenBrick,GenBrickV,GenBall,"
        "GenBallV,GenCylinder,GenCylinderV,SetHardPointToFace,SetHardLineToFace,SetHardPointToVol,"
        "SetHardLineToVol,SetHardSurfToVol,PrintInfo,SetGroup,SetGroupAuto,GetValue,SetValue,LineInt,"
        "GenSurfAuto,Import,Clear,Delete,DeleteByBound,Draw,Pick,DrawClear,GenElliArc,GenEllipse,GenEllipseS,"
        "GenEllipSoid,GenEllipSoidV,GetID,SetSize,"
        "Extrude,Rotate,Glue,Copy,Move,RotateCopy,RotateMove,MirrorCopy,MirrorMove");
    EXPECT_EQ(engine.ValueOf("typeof meshing"), "object");
    // The banner is printed while the engine loads, so it is looked for in the load output, not in
    // the text of later calls.
    EXPECT_NE(engine.m_loadOutput.find("********  QARN-MESH loaded successfully.  ********"),
              std::string::npos);
}

TEST_F(GeoBinding, RunControlTestOnEntry) {
    // The flag is set directly on the host, as a stop request from outside the script would be.
    engine.m_host.flags = tovrix::RUNFLAG_BREAK;
    EXPECT_EQ(engine.ErrorOf("geo.GenPoint(0, 0, 0)"), "Script broken by user.\r\n");
    // Raising the error uses up the request; if the bit stayed set, the next call would be broken
    // too.
    EXPECT_EQ(engine.m_host.flags.load(), 0);
    EXPECT_EQ(engine.ValueOf("geo.GenPoint(0, 0, 0)"), "1");
    // With both bits set the skip wins: the call prints its text and raises nothing. The extra 1
    // stands for an unrelated bit that has to survive.
    engine.m_host.flags = tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP | 1;
    // String() turns the missing result into the text "undefined", which the next line can read
    // back from __r.
    EXPECT_EQ(Printed("__r = String(geo.GenPoint(5, 0, 0));"), "Script skipped by user.\r\n");
    EXPECT_EQ(engine.ValueOf("__r"), "undefined");
    // The break bit is cleared along with the skip bit although it was not acted on, and the
    // remaining 1 shows that the flags are not simply reset to 0.
    EXPECT_EQ(engine.m_host.flags.load(), 1);
    engine.m_host.flags = 0;
    EXPECT_EQ(engine.ValueOf("geo.GenPoint(5, 0, 0)"), "2");
}

// Each refusal: the store's boxes (in order) and the handler's exception.
TEST_F(GeoBinding, RefusalTextsAndBoxes) {
    ASSERT_TRUE(
        engine.Run("geo.GenPoint(0,0,0); geo.GenPoint(1,0,0); geo.GenPoint(0,1,0); geo.GenArc(2, 1, 3);"));
    struct Case {
        const char* expression;
        // Empty when the handler itself refuses the call, for a wrong argument count or type,
        // before the store raises anything. Two entries mean that an inner step reported first and
        // the outer operation after it, as when GenCircleS fails on its radius.
        std::vector<std::string> boxes;
        const char* error;
    };
    // Refused calls must leave nothing behind, because later cases count on it: GenSurfaceLoop([1,
    // 1]) expects no surface 1, although GenCircleS and GenRectS were tried before. Lists are
    // reported at the first bad entry, so [3, 0, 99] names 3. GenPloygen reads groups of four,
    // three coordinates and a size, which makes its points 2 and 4 coincide at (1, 0, 0). Names
    // are matched exactly: 'IfMerge ' with a trailing blank and 'Point' with a capital are both
    // refused.
    const Case cases[] = {
        {"geo.GenLine(0, 2)",
         {"Error! Point ID to create line should be larger than 0. Now the ID is 0  2!"},
         "Failed to create line. ID is less than 1.\r\n"},
        {"geo.GenLine(2, 9)",
         {"Error! Point with ID 2 or 9 doesn't be created yet!"},
         "Failed to create line. ID is less than 1.\r\n"},
        {"geo.GenCurvedLine([1, 0, 2], 'SPLINE')",
         {"Error! Point ID should be greater than 0, now the value is 0!"},
         "Failed to create curved line. ID is less than 1.\r\n"},
        {"geo.GenArc(1, 1, 2)",
         {"Error! Same point ID to create arc 1  1  2!"},
         "Failed to create arc. ID is less than 1.\r\n"},
        {"geo.GenArc([0,0,0], [0,0,0], [1,0,0], 1)",
         {"Error! These three points to create arc are too near, the distance is less than the tolerance "
          "1.0000000000e-06!"},
         "Failed to create arc. ID is less than 1.\r\n"},
        {"geo.GenLineLoop([1, 7])",
         {"Error! Line with ID 7 hasn't been created yet!"},
         "Failed to create line loop.\r\nError! Line with ID 7 hasn't been created yet!\n"},
        {"geo.GenCircleS(0, 0, 0, 1e-7, 0.1, 1)",
         {"Error! The radius to create circle is less than the tolerance 1.0000000000e-06!",
          "Error! Failed to generate circle surface!"},
         "Failed to create circle surface. ID is less than 1.\r\n"},
        {"geo.GenCircle(0, 0, 0, 1, 0.1, 0, 0, 0)",
         {"Error! When creating circle, three components of the normal vector are all 0!"},
         "Failed to create circle line loop. ID is less than 1.\r\n"},
        {"geo.GenCircle(0, 0, 0, 1, 0.1, 400, 91)",
         {"Error! Dip angle should be between 0-90. Now the value is 91.000000 !"},
         "Failed to create circle line loop. ID is less than 1.\r\n"},
        {"geo.GenEllipse(1, 0, 1, 0, 0, 0, 0.1)",
         {"The Value of Length of XAxis, YAxis and fsize should larger than 0,  Now the value:  0.000000  "
          "1.000000  "
          "0.100000 !"},
         "Failed to create Ellipse. ID is less than 1.\r\n"},
        {"geo.GenRectS(0, 0, 0, 0, 0, 0, 1, 1)",
         {"Error! These two points to create rectangle are too near, the distance is less than the tolerance "
          "1.0000000000e-06!",
          "Error! Failed to generate rectangle loop!"},
         "Failed to create rectange surface. ID is less than 1.\r\n"},
        {"geo.GenPloygen([0,0,0,1, 1,0,0,1, 2,0,0,1, 1,0,0,1])",
         {"Error! Point 2 and point 4 to create ploygen are too near, the distance is less than the "
          "tolerance "
          "1.0000000000e-06!"},
         "Failed to create ploygen line loop. ID is less than 1.\r\n"},
        {"geo.GenSurface([3, 0, 99], 1)",
         {"Error! When creating surface, could not find the line loop with ID 3!"},
         "Failed to create surface. ID is less than 1.\r\n"},
        {"geo.GenSurfaceLoop([1, 1])",
         {"Error! Surface with ID 1 hasn't been created yet!"},
         "Failed to create surface loop. ID is less than 1.\r\n"},
        {"geo.GenVolume([0], 1)",
         {"Error! Surface loop ID to create volume should be larger than 0. Now the ID is 0!"},
         "Failed to create volume. ID is less than 1.\r\n"},
        {"geo.GenEllipSoid(0,0,0, 1e-7,1,1, 0.1, 1, 0,0,0)",
         {"The Value of Length of XAxis, YAxis, ZAxis should be larger than fTol,  Now the value:  0.000000  "
          "1.000000  1.000000!"},
         "Failed to create EllipSoidS. ID is less than 1.\r\n"},
        {"geo.SetHardPointToFace(99, 9)",
         {"Error! When creating hard point, surface with ID 9 hasn't been created yet!"},
         "Failed to set hard point.\r\n"},
        {"geo.GetValue('IfMerge ')", {"Error! \"IfMerge \" isn't valid!"}, "Failed to get value.\r\n"},
        {"geo.SetValue('Tol', -1)",
         {"Error! The value of \"Tol\" should be larger than 0! Now the value is -1.000000"},
         "Failed to set value.\r\n"},
        {"geo.GetID('Point', 0, 0, 0)",
         {"When getting id, only \"point\", \"line\", \"lineloop\", \"surface\", \"surfaceloop\", \"volume\" "
          "are "
          "allowed!  Now the setting type is \"Point\"."},
         "Failed to get id near a coordinate.\r\n"},
        {"geo.SetSize('LINE', 1, 1, 2)",
         {"When setting mesh size, only \"point\", \"line\", \"lineloop\", \"surface\", \"surfaceloop\", "
          "\"volume\" "
          "are allowed!  Now the setting type is \"LINE\"."},
         "Failed to set size.\r\n"},
        {"geo.SetGroupAuto('x', 1)",
         {"When setting group, only \"point\", \"line\", \"lineloop\", \"surface\", \"surfaceloop\", "
          "\"volume\" are "
          "allowed!  Now the setting type is \"x\"."},
         "Failed to set group auto.\r\n"},
        {"geo.Pick('all', 1, 2)",
         {"When picking, only \"point\", \"line\", \"lineloop\", \"surface\", \"surfaceloop\", \"volume\" "
          "are "
          "allowed! Now the picking type is \"all\"."},
         "Failed to pick.\r\n"},
        {"geo.LineInt()",
         {"Error! Only straight line is valid to execute line intersection!"},
         "Line intersection stoped with an error.\n"},
        {"geo.GenRandomCircleS(1, [0,1], [0,1], [0,0], 'normal', [-1, 0], 'uniform', [0,1], 'uniform', "
         "[0,1], 1, 1)",
         {"Error! The radius pattern \"normal\" with -1.000000 and 0.000000 gives no positive radius!"},
         "Failed to create circle surface.\r\n"},
        {"geo.GenPoint(0, 0)", {}, "Usage: geo.GenPoint(fx,  fy,  fz <,fsize>);\n"},
        {"geo.GenElliArc(1, 2, 3)", {}, "Usage: geo.GenElliArc(i1ID, i2ID, i3ID, i4ID);\n"},
        {"geo.GenEllipSoidV(1)",
         {},
         "Usage: geo.GenEllipSoidV(fCoordX, fCoordY, fCoordZ, fXaxis, fYaxis, fZaxis, fsize, iGroup, "
         "fAngleX, "
         "fAngleY, fAngleZ);\n"},
        {"geo.Pick('line', 1)", {}, "Usage: geo.Pick(sName, iIDLow, iIDUp);\n"},
        {"geo.GenLine(1, 'a')", {}, "jID argument must be integer.\r\n"},
        {"geo.SetGroup(Symbol(), 1, 1, 1)", {}, "invalid sName argument.\n"},
        {"geo.GenRandomCircleS(1, [0,1], [0,1], [0,0], 'uniform', [1,2], 'uniform', [0,1], 7, [0,1], 1, 1)",
         {},
         "Invalid sDipAType argument\r\n"},
    };
    for (const Case& c : cases) {
        // Boxes accumulate on the host, so without this each case would also see those of the
        // cases before it.
        engine.m_host.messages.clear();
        EXPECT_EQ(engine.ErrorOf(c.expression), c.error) << c.expression;
        // Comparing whole vectors checks the number, order and text of the boxes, so an additional
        // box fails as well.
        EXPECT_EQ(engine.m_host.messages, c.boxes) << c.expression;
    }
}

TEST_F(GeoBinding, DumpTextsAndArrayArguments) {
    // An empty store prints nothing at all, not even headings.
    EXPECT_EQ(Printed("geo.PrintInfo(2);"), "");
    // An array holding only 5 reads as (5, 0, 0); a string with blanks after its commas reads the same.
    ASSERT_TRUE(engine.Run("geo.GenArc([5], [0, 0, 0], ' 0, 5, 0, 4', -1);"));
    // The three array arguments became points 1 to 3 and the arc refers to them in argument order.
    // The string's fourth number, 4, has no column in this dump, which lists coordinates alone.
    EXPECT_EQ(Printed("geo.PrintInfo();"),
              Pane("Point\tID\t1\tType\t1\tCoord\t5.0000000000e+00\t0.0000000000e+00\t0.0000000000e+00\n"
                   "Point\tID\t2\tType\t1\tCoord\t0.0000000000e+00\t0.0000000000e+00\t0.0000000000e+00\n"
                   "Point\tID\t3\tType\t1\tCoord\t0.0000000000e+00\t5.0000000000e+00\t0.0000000000e+00\n"
                   "Line\tID\t1\tType\t1\tPointID\t1\t2\t3\n"));
    ASSERT_TRUE(engine.Run("geo.Clear(); geo.GenRectS(0, 0, 0, 1, 1, 0, 0.5, 3);"));
    const std::string detail = Printed("geo.PrintInfo(2);");
    const std::string loop =
        Pane("LineLoop\tID\t1\n\t\tPointID\t\t1\t2\t3\t4\n\t\tLineID\t\t1\t2\t3\t4\n\t\tSurfaceID\t\t1\n");
    // The detailed dump contains more than this block, so it is searched instead of compared
    // whole; on failure the full text is shown.
    EXPECT_NE(detail.find(loop), std::string::npos) << detail;
    EXPECT_NE(detail.find(Pane("Surface\tID\t1\tGroup\t3\n")), std::string::npos);
    // A deletion that skips every ID leaves the dump byte-identical.
    EXPECT_EQ(engine.ValueOf("geo.Delete('point', [1, 2, 0, 99], 1)"), "0");
    // Points 1 and 2 are corners of the rectangle, while 0 and 99 do not exist. The count of 0 is
    // not enough by itself, as a partial change to the links would show up in this comparison.
    EXPECT_EQ(Printed("geo.PrintInfo(2);"), detail);
}

TEST_F(GeoBinding, DrawingGoesIntoTheDocumentSets) {
    // Bound by reference, so each size below is that of the document's current list.
    auto& lines = engine.m_document.m_oDisplay.m_pDrawLines->m_lstItems;
    ASSERT_TRUE(engine.Run("geo.GenRectS(0, 0, 0, 1, 1, 0, 0.5, 3);"));
    EXPECT_EQ(lines.size(), 8u);  // the creation redrew: four lines and the shrunk surface
    ASSERT_TRUE(engine.Run("geo.SetValue('IfGeoShowAuto', 0); geo.GenLine(5, 5, 0, 6, 6, 0, -1, -1);"));
    EXPECT_EQ(lines.size(), 8u);
    ASSERT_TRUE(engine.Run("geo.SetValue('IfGeoShowAuto', 1); geo.Draw(); geo.Pick('line', 5, 2);"));
    EXPECT_EQ(lines.size(), 13u);
    ASSERT_TRUE(engine.Run("geo.Clear();"));
    // Clearing the store has to empty the drawing too, or the window would go on showing shapes
    // that no longer exist.
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(engine.m_document.m_oDisplay.m_pDrawPoints->m_lstItems.empty());
}

TEST_F(GeoBinding, ImportArgumentsDialogAndBreakAfterABlock) {
    // Shared by the five calls in the loop below: numbers outside the range, a fraction below 1,
    // NaN, a digit given as a string and an unknown name all get the same text.
    const std::string type =
        "Invalid FileType argument, should be 1-3, or one of \"dxf\", \"stl\", \"blk3d\"\r\n";
    EXPECT_EQ(engine.ErrorOf("geo.Import()"), "Usage: geo.Import(FileType[, FilePath]);\r\n");
    for (const char* call : {"geo.Import(4, 'a.stl')", "geo.Import(0.5, 'a.stl')", "geo.Import(NaN, 'a.stl')",
                             "geo.Import('1', 'a.stl')", "geo.Import('obj', 'a.stl')"})
        EXPECT_EQ(engine.ErrorOf(call), type) << call;
    // A value that is neither a number nor a string gets a shorter text of its own.
    EXPECT_EQ(engine.ErrorOf("geo.Import({}, 'a.stl')"), "Invalid FileType argument\r\n");
    EXPECT_EQ(engine.ErrorOf("geo.Import(2, 5)"), "invalid filename argument\r\n");
    // Without a dialog service the open dialog answers cancelled: undefined, nothing read.
    engine.m_host.messages.clear();
    // 2.9 passes the type check although it is not whole, while 0.5 above does not.
    EXPECT_EQ(engine.ValueOf("geo.Import(2.9)"), "undefined");
    // The third argument sends the call to the dialog although a file name is present. Had
    // missing.stl been tried, a box would have been raised, and the check below finds none.
    EXPECT_EQ(engine.ValueOf("geo.Import('Stl', 'missing.stl', 1)"), "undefined");
    EXPECT_EQ(engine.ValueOf("geo.Import('DXF', '')"), "undefined");
    EXPECT_TRUE(engine.m_host.messages.empty());
    // With exactly two arguments the file is opened, and failure is returned as -1 with a box, not
    // raised as an exception. Type names are accepted in mixed case.
    EXPECT_EQ(engine.ValueOf("geo.Import('sTL', 'missing.stl')"), "-1");
    EXPECT_EQ(engine.m_host.messages,
              (std::vector<std::string>{"Error! STL file \"missing.stl\" couldn't be opened."}));

    // 150 tetrahedra apart; a break requested while the 100th is reported stops the import there,
    // and the script sees the break once the call has returned its result.
    const std::string path = "/tmp/geo_binding_" + std::to_string(::getpid()) + ".blk3d_geo";
    {
        // The stream lives in its own block, so the file is flushed and closed before the import
        // reads it.
        std::ofstream out(path);
        out << "Block3D\n600\n";
        // Four vertices for each of 150 blocks give the 600 announced above. Block b spans x from
        // 2b to 2b + 1, so block 0 ends at 1 and block 1 starts at 2; the gap keeps vertices from
        // being merged between blocks.
        for (int b = 0; b < 150; ++b)
            out << 2 * b << " 0 0\n" << 2 * b + 1 << " 0 0\n" << 2 * b << " 1 0\n" << 2 * b << " 0 1\n";
        out << "150\n";
        // Vertex numbers run through the whole file from 0, so block 1 uses 4 to 7, while the four
        // face lines use numbers 0 to 3 within the block.
        for (int b = 0; b < 150; ++b)
            out << b << " 4 4\n"
                << 4 * b << " " << 4 * b + 1 << " " << 4 * b + 2 << " " << 4 * b + 3
                << "\n3 0 2 1\n3 0 1 3\n3 1 2 3\n3 2 0 3\n";
    }
    // A copy of the normal callback, needed both to keep recording output inside the replacement
    // and to put it back afterwards.
    const auto saved = engine.m_host.onOutput;
    engine.m_host.onOutput = [this, saved](const std::string& text) {
        // The text is passed on first, so the line that triggers the break is itself part of the
        // recorded output.
        saved(text);
        if (text == "100 blocks have been created.\n") engine.m_host.flags = tovrix::RUNFLAG_BREAK;
    };
    // Taken after the earlier calls, so the comparison below starts at the import's own text.
    const std::size_t before = engine.Output().size();
    // This text ends in \n alone, whereas a break met on entry to a method ends in \r\n, so the
    // ending tells the two apart.
    EXPECT_EQ(engine.ErrorOf("__r = geo.Import('blk3d', '" + path + "')"), "Script broken by user.\n");
    engine.m_host.onOutput = saved;
    // As with a break on entry, the request is used up once it has been raised.
    EXPECT_EQ(engine.m_host.flags.load(), 0);
    const std::string printed =
        Pane("100 blocks have been created.\n100 blocks are imported successfully.\n");
    // Cut to the expected length, so text that follows the import's two lines does not affect the
    // check.
    EXPECT_EQ(engine.Output().substr(before, printed.size()), printed);
    // Every block of the file is a volume: the next one made is number 101.
    EXPECT_EQ(engine.ValueOf("geo.GenBrickV(10, 10, 10, 11, 11, 11, 1, 1)"), "101");
    // The checks in this test do not stop it on failure, so the file is removed after a failed
    // comparison as well.
    std::remove(path.c_str());
}

}  // namespace
