print("looping");
var n = 0;
for (;;) n++;
