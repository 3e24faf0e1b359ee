// A run that builds a model of eight blocks in its document and keeps the document open a while.
kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
dyna.PutMesh();
sleep(3000);
print("document held");
