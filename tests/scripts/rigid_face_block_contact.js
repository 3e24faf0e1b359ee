// A unit cube (2500 kg/m3, weight W = 25 kN under g 10) rests on a floor face with contact
// stiffness Kn on each of its four bottom corners: it settles by W / (4 Kn) whether the face was
// made (or read from a file) before or after the interface cut. Tilting gravity to gx = 7 slides it at
// a = gx - g tan(30 deg) (Coulomb friction mu N); at gx = 5 < g tan(30 deg) it stays. A face given
// a velocity moves by v t.
run("lib/assert.js");

var W = 2500 * 10, phi = 30 * Math.PI / 180, dt = 1e-4;

function all(name, c) {
    var s = 0;
    for (var i = 1; i <= 8; ++i) s += kelmor.GetNodeValue(i, name, c);
    return s / 8;
}

// The floor as a GiD mesh of one quadrilateral in group 1.
sys("printf '0 3 0 4 1\\n1 0 0 0 0 0 0 0\\n-5 -5 0\\n2 0 0 0 0 0 0 0\\n5 -5 0\\n" +
    "3 0 0 0 0 0 0 0\\n5 5 0\\n4 0 0 0 0 0 0 0\\n-5 5 0\\n0\\n1 0 0 0 0 0 1 0\\n1 2 3 4\\n' > rigid_face_floor.msh");

// The same floor as an Ansys list whose second element is a brick: the file is refused at the
// brick, and the floor read before it stays and holds the cube as any face.
sys("printf '4 2\\n1 -5 -5 0\\n2 5 -5 0\\n3 5 5 0\\n4 -5 5 0\\n1 1 2 3 4 0 0 0 0 1\\n" +
    "2 1 2 3 4 1 2 3 4 1\\n' > rigid_face_floor_brick.dat");

function cube(faceFirst, kn, read) {
    dyna.Clear();
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
    var floor = function () {
        if (read === "ansys")
            expectRefused(function () { rdface.Import("ansys", "rigid_face_floor_brick.dat"); },
                          "Error.The elements imported from Ansys is not line elements or surface elements.");
        else if (read) check(rdface.Import("gid", "rigid_face_floor.msh") === true, "floor read");
        else rdface.Create(2, 1, 4, [[-5, -5, 0], [5, -5, 0], [5, 5, 0], [-5, 5, 0]]);
    };
    if (faceFirst) floor();
    kelmor.CrtBoundIFaceByGroup(1);
    kelmor.UpdateIFaceMesh();
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e10, 1e10, 0, 0, 0);
    if (!faceFirst) floor();
    dyna.Set("If_Contact_Use_FaceMat 1");
    dyna.Set("If_Stiff_Use_Set_Value 1");
    rdface.SetPropByGroup(kn, kn, 0, 0, 30, 1, 1);
    dyna.Set("Gravity 0 0 -10");
    kelmor.ApplyGravity();
    kelmor.SetLocalDamp(0.8);
    dyna.Solve(30000);
}

[true, false].forEach(function (faceFirst) {
    var order = faceFirst ? "face before the cut" : "face after the cut";
    [1e6, 1e8].forEach(function (kn) {
        cube(faceFirst, kn);
        var settle = -kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 0), "Displace", 3);
        near(settle, W / (4 * kn), 1e-6 * W / (4 * kn), order + ", Kn " + kn + ": settlement W / (4 Kn)");
    });
    ["gid", "ansys"].forEach(function (read) {
        cube(faceFirst, 1e7, read);
        near(-kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 0), "Displace", 3), W / 4e7, 1e-6 * W / 4e7,
             order + ", face read from a " + read + " file: settlement W / (4 Kn)");
    });
    [5, 7].forEach(function (gx) {
        cube(faceFirst, 1e7);
        kelmor.SetLocalDamp(0);
        dyna.Set("Gravity " + gx + " 0 -10");
        kelmor.ApplyGravity();
        dyna.Solve(5000);
        var v = all("Velocity", 1);
        dyna.Solve(5000);
        var a = (all("Velocity", 1) - v) / (5000 * dt), expected = Math.max(0, gx - 10 * Math.tan(phi));
        near(a, expected, 0.01, order + ", gx " + gx + ": acceleration gx - g tan(phi)");
    });
});

// A face at a fixed velocity.
dyna.Clear();
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 0.01");
rdface.Create(2, 1, 4, [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]]);
rdface.ApplyVelocityByGroup([0.3, 0, -0.2], 1, 1);
for (var i = 0; i < 50; ++i) rdface.Solver();
near(rdface.GetElemValue(1, "Centroid", 1), 0.5 + 0.3 * 0.5, 1e-12, "face moved by vx t");
near(rdface.GetElemValue(1, "Centroid", 3), -0.2 * 0.5, 1e-12, "face moved by vz t");
sys("rm -f rigid_face_floor.msh");
print("rigid face block contact ok");
