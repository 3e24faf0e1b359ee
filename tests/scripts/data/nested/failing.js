var innerDir = GetSrcDir();
throw new Error("inner failed");
