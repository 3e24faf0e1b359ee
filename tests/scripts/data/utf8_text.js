print("网格 \u03A9 ok");
