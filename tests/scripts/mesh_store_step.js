// The mesh store and the model out of step: a selection made on the model is refused with the
// commands that bring the two in step, and following either piece of advice (write the store, or
// take the model's mesh) lets the same selection work. Group names survive the round trip
// through the kernel (dyna.GetMesh, dyna.PutMesh, mesh.GetMesh), so a later group of the same
// name joins its group.
run("lib/assert.js");

var everywhere = [-1e6, 1e6, -1e6, 1e6, -1e6, 1e6];
function selectAll() {
    sel.box.apply(sel, [elem].concat(everywhere));
}
// The kernel group of every element of the model, downloaded into an empty kernel.
function kernelGroups() {
    dyna.Clear();
    dyna.GetMesh();
    var groups = [];
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e) groups.push(kelmor.GetElemValue(e, "Group"));
    return groups.join(",");
}
function twoBricksOneUnwritten() {
    dyna.Clear();
    mesh.Clear();
    mesh.SetValue("IfMeshShowAuto", 1);
    mesh.GenBrick3D("rock", 1, 1, 1, 1, 1, 1);
    mesh.SetValue("IfMeshShowAuto", 0);
    mesh.GenBrick3D("soil", 1, 1, 1, 1, 1, 1, 0, 0, 1);
    selectAll();
    check(mesh.SetGroup("g") === -1, "refused while the store holds an unwritten brick");
    mesh.SetValue("IfMeshShowAuto", 1);
    selectAll();
    check(mesh.SetGroup("g") === -1, "the flag alone writes nothing");
}

// 1. The store holds a change: write it (flag, then Merge) or take the model's mesh.
twoBricksOneUnwritten();
check(mesh.Merge() === 0, "merge writes the store");
selectAll();
check(mesh.SetGroup("g") === 0, "in step after writing");
check(kernelGroups() === "3,3", "both bricks in the new group");

twoBricksOneUnwritten();
check(mesh.GetMesh() === 0, "the model's mesh taken");
selectAll();
check(mesh.SetGroup("g") === 0, "in step after taking the model's mesh");
check(kernelGroups() === "2", "the unwritten brick dropped, the written one regrouped");

// 2. The model rebuilt by the kernel: take its mesh.
dyna.Clear();
mesh.Clear();
mesh.SetValue("IfMeshShowAuto", 1);
mesh.GenBrick3D("rock", 1, 1, 1, 1, 1, 1);
mesh.GenBrick3D("soil", 1, 1, 1, 1, 1, 1, 0, 0, 1);
mesh.GenBrick3D("clay", 1, 1, 1, 1, 1, 1, 0, 0, 2);
dyna.GetMesh();
dyna.PutMesh();
selectAll();
check(mesh.SetGroup("rock") === -1, "refused after the kernel rebuilt the model");
check(mesh.GetMesh() === 0, "the model's mesh taken");
// 3. The names came back: "soil" is still the second group.
mesh.GenBrick3D("soil", 1, 1, 1, 1, 1, 1, 0, 0, 3);
check(kernelGroups() === "1,2,3,2", "a later soil joins group 2");
// Renamed in the kernel's model, the name survives the next round trip as well.
dyna.ResetGroupName("clay", "sand");
dyna.PutMesh();
check(mesh.GetMesh() === 0, "the renamed model's mesh taken");
mesh.GenBrick3D("sand", 1, 1, 1, 1, 1, 1, 0, 0, 4);
mesh.GenBrick3D("clay", 1, 1, 1, 1, 1, 1, 0, 0, 5);
check(kernelGroups() === "1,2,3,2,3,4", "sand joins group 3, clay is new");
selectAll();
check(mesh.SetGroup("rock") === -1, "the download rebuilt the model");
mesh.GetMesh();
selectAll();
check(mesh.SetGroup("rock") === 0, "in step again");
check(kernelGroups() === "1,1,1,1,1,1", "all rock");
dyna.Clear();
mesh.Clear();

print("mesh store step ok");
