// A rock slope 10 m high with a face at 60 degrees, cut by a set of two parallel joints dipping
// at 30 degrees out of the face: joint 1 runs from the toe (0, 0) to the top surface, joint 2
// from half height on the face. In front of the toe the ground falls away along the line of joint
// 1, so that the block above it is free to slide out. Drawn in the x-z plane and extruded 1 m along y in one layer
// (prisms). Physical volumes: 1 the rock below joint 1, 2 the slab between the joints, 3 the
// wedge above joint 2.
h = 2.0;                                // element size, m
H = 10; tb = Tan(60 * Pi / 180); tp = Tan(30 * Pi / 180);
Point(1) = {-5, 0, -5, h};
Point(2) = {25, 0, -5, h};
Point(3) = {25, 0, H, h};
Point(4) = {H / tp, 0, H, h};           // joint 1 on the top surface
Point(5) = {H / (2 * tb) + H / (2 * tp), 0, H, h};  // joint 2 on the top surface
Point(6) = {H / tb, 0, H, h};           // crest
Point(7) = {H / (2 * tb), 0, H / 2, h}; // joint 2 on the face
Point(8) = {0, 0, 0, h};                // toe
Point(9) = {-5, 0, -5 * tp, h};       // the ground in front falls along the joint's line
Line(1) = {1, 2};
Line(2) = {2, 3};
Line(3) = {3, 4};
Line(4) = {4, 8};                       // joint 1
Line(5) = {8, 9};
Line(6) = {9, 1};
Line(7) = {4, 5};
Line(8) = {5, 7};                       // joint 2
Line(9) = {7, 8};
Line(10) = {5, 6};
Line(11) = {6, 7};
Curve Loop(1) = {1, 2, 3, 4, 5, 6};
Plane Surface(1) = {1};
Curve Loop(2) = {-4, 7, 8, 9};
Plane Surface(2) = {2};
Curve Loop(3) = {-8, 10, 11};
Plane Surface(3) = {3};
rock[] = Extrude {0, 1, 0} { Surface{1}; Layers{1}; };
slab[] = Extrude {0, 1, 0} { Surface{2}; Layers{1}; };
wedge[] = Extrude {0, 1, 0} { Surface{3}; Layers{1}; };
Physical Volume("rock", 1) = {rock[1]};
Physical Volume("slab", 2) = {slab[1]};
Physical Volume("wedge", 3) = {wedge[1]};
