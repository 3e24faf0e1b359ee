// A larger brick in place of the document's model.
kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1);
print("regridded");
