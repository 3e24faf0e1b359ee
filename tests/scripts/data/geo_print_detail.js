// Two points and the line between them, listed with their adjacency.
geo.GenPoint(0, 0, 0);
geo.GenPoint(1, 0.5, 0);
geo.GenLine(1, 2);
geo.PrintInfo(2);
geo.Delete("point", [1, 2]);
geo.PrintInfo(1);
