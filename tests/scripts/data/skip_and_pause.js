// Skip: exactly one host call returns undefined and the script goes on.
testSetRunFlags(-2147483648 | 0x40000000);
var r = testAdd(1, 2);
if (r !== undefined) throw new Error("skipped call returned " + r);
if (testAdd(1, 2) !== 3) throw new Error("the call after a skip must run");
print("after skip");
// Pause: the next host call waits until bit 29 is cleared.
testPauseFor(200);
print("after pause");
