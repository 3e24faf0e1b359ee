// A symbol has no string form the engine gives without a call: it cannot be printed.
throw Symbol("s");
