var deeperDir = GetSrcDir();
