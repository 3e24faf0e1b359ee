// Refusals of a 16 MB setting keyword, one after another until Ctrl-C breaks the run (the
// interrupts start once "answered" is out); each refusal answers at once, so the break comes
// within the half second of the interrupts.
var keyword = "x".repeat(16 << 20) + " 1";
try {
    dyna.Set(keyword);  // the first answer, before the interrupts
} catch (e) {
    print("answered");
}
for (;;) {
    try {
        dyna.Set(keyword);
    } catch (e) {
        if (String(e.message).indexOf("Script broken by user") >= 0) throw e;
    }
}
