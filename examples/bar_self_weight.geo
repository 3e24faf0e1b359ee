// A round bar of radius 0.5 m and height 2 m standing on the plane z = 0, in two halves meshed
// together: physical volume 1 ("lower") below z = 1 and 5 ("upper") above it.
SetFactory("OpenCASCADE");
Cylinder(1) = {0, 0, 0, 0, 0, 1, 0.5};
Cylinder(2) = {0, 0, 1, 0, 0, 1, 0.5};
BooleanFragments{ Volume{1, 2}; Delete; }{}
Mesh.CharacteristicLengthMax = 0.15;
Physical Volume("lower", 1) = {1};
Physical Volume("upper", 5) = {2};
