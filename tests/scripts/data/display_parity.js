// One script for the console and the GUI (tests/gui/display_parity_test.cpp): a column of four
// hexahedra made by the kernel, its outer faces selected, and a geometry drawn before a picture.
// The pictures land in the working folder.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1);
sel.box("face", -10, 10, -10, 10, -10, 10);
view.SaveJpeg("parity_before.jpg");
// A square about the column at half its height: its sides along y lie in the view left and
// right of the column.
var corners = [geo.GenPoint(-0.1, -0.1, 2), geo.GenPoint(1.1, -0.1, 2), geo.GenPoint(1.1, 1.1, 2),
               geo.GenPoint(-0.1, 1.1, 2)];
for (var i = 0; i < 4; ++i) geo.GenLine(corners[i], corners[(i + 1) % 4]);
geo.Draw();
view.SaveJpeg("parity_geo.jpg");
print("display parity done");
