var innerDir = GetSrcDir();
run("deeper.js");
