// A slope of 6 x 6 x 6 hexahedra under gravity, its upper half resting on a frictional joint,
// fixed at the base and the sides.
dyna.Clear();
kelmor.GenBrick3D(6, 6, 6, 6, 6, 6, 1);
kelmor.SetGroupByCoord(2, -1, 7, -1, 7, 3, 7);
kelmor.CrtIFaceByGroup(1, 2);
kelmor.UpdateIFaceMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 35, 0);
kelmor.SetIModel("brittleMC");
kelmor.SetIMat(1e10, 1e10, 25, 1e4, 0);
dyna.Set("Gravity 2 0 -9.8");
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.FixV("y", 0, "y", -0.001, 0.001);
kelmor.FixV("y", 0, "y", 5.999, 6.001);
kelmor.SetLocalDamp(0.8);
// slopeQuiet: no result step is published.
if (typeof slopeQuiet !== "undefined" && slopeQuiet) dyna.Set("Auto_Put_Data_To_Host 0");
// slopeCycles cycles (2,000 unless set before), slopeCall cycles per dyna.Solve call (all at once
// unless set).
var cycles = typeof slopeCycles === "undefined" ? 2000 : slopeCycles;
var call = typeof slopeCall === "undefined" ? cycles : slopeCall;
for (var done = 0; done < cycles; done += call) dyna.Solve(call);
print("slope: " + dyna.GetValue("Total_Block_Num") + " hexahedra, " + dyna.GetValue("Total_Spring_Num") + " springs, " +
      result.GetStepNum() + " result steps");
