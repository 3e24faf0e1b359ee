print("looping");
for (;;) testAdd(1, 2);
