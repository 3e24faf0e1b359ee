// Prints the element count of the opened document's model, taken into the kernel.
dyna.GetMesh();
print("document elements " + dyna.GetValue("Total_Block_Num"));
