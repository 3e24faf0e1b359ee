// A command that leaves the model as it is.
print("next");
