print("two");
