// A small solve that writes its results (the result pair every 10 cycles, the result stream,
// the history files) and then saves its state; the checker runs it where files cannot grow.
kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixVAuto();
dyna.Set("Gravity 0 0 -9.81");
kelmor.ApplyGravity();
dyna.Set("Output_Interval 10");
dyna.Set("Msr_Out 1");
dyna.Solve(50);
dyna.OutputMonitorData();
// A save that cannot be written raises, and says why.
try {
    dyna.Save("lost_output.sav");
} catch (e) {
    if (!(e instanceof Error) || e.message.indexOf("dyna.Save: Error! The state file lost_output.sav could not be written: ") !== 0)
        throw e;
    print("save raised");
}
if (dyna.GetValue("Iter_Now") !== 50) throw new Error("50 cycles expected");
print("lost output run done");
