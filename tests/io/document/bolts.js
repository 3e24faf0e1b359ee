// A 3 x 3 x 3 brick with one embedded bolt: the script ends right after the bolt is made.
kelmor.GenBrick3D(3, 3, 3, 3, 3, 3, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
dyna.Set("Bar_Couple_Type 1");
bar.CreateByCoord("blot", [0.5, 1.3, 1.4], [2.5, 1.3, 1.4], 4);
print("bolted");
