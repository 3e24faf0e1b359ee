var ref = testMakeRef();
print(ref);
print("plain QARN string");
