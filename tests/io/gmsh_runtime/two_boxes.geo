// Two unit boxes side by side, physical volumes 1 and 5, meshed in tetrahedra.
SetFactory("OpenCASCADE");
Box(1) = {0, 0, 0, 1, 1, 1};
Box(2) = {1, 0, 0, 1, 1, 1};
Coherence;
Mesh.CharacteristicLengthMax = 0.5;
Physical Volume(1) = {1};
Physical Volume(5) = {2};
