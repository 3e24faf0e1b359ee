var ref = testMakeRef();
print(ref);
print("plain QARN string");
print("123456789012");
