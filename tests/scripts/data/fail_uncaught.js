print("before throw");
var a = 1;
throw new Error("boom");
