// Functions and objects registered by the test plug-ins, and the native-call boundary.
run("lib/assert.js");

check(testAdd(2, 3) === 5, "global function");
expectThrows(function () { testAdd("2", 3); }, "invalid number argument.");
expectThrows(function () { testAdd(1); }, "Usage: testAdd(a, b);");
check(testArgs(1, 2) === "count:3,this:other", "argument count includes this: " + testArgs(1, 2));
var holder = { f: testArgs };
check(holder.f() === "count:1,this:object", "this is argument 0: " + holder.f());

// Later definitions win: plug-in B replaces A's object and function.
check(testWho() === "b", "later global function wins");
check(testplug.who() === "b", "later object wins");
check(testplug.child.name() === "child of b", "child object with its method");
check(testplug.version === 7 && testplug.label === "beta", "properties");
check(testplug.isMe(testplug) && !testplug.isMe({}), "record handle names the object");
check(typeof testRefused === "undefined", "a refused plug-in's records are dropped");
check(typeof host === "object" && Object.keys(host).length === 0, "host is an empty object");

// C++ exceptions become script errors; the first raised text wins.
expectThrows(testThrowNative, "native failure");
expectThrows(testThrowTwice, "first");
check(typeof afterThrow === "undefined", "no property write while an exception is pending");

// A handler that meets a break deep inside returns normally; the break surfaces.
expectThrows(testBreakInside, "Script broken by user.\r\n");
expectThrows(function () { testSetRunFlags(-2147483648); testAdd(1, 2); }, "Script broken by user.\r\n");
check(testAdd(1, 2) === 3, "a consumed break is gone");

// Native object references: live ones resolve, forged and stale ones are refused.
var ref = testMakeRef();
check(typeof ref === "string" && ref.length === 12, "reference is 12 units");
check(testRefDetail(ref) === "test object", "live reference resolves");
var forged = String.fromCharCode(0x801, 0x202, 0x503, 0x404, 0x404, 0x100, 0x400, 0x800) + ref.substr(8);
expectThrows(function () { testRefDetail(forged); }, "Invalid object argument.");
expectThrows(function () { print(forged); }, "invalid object reference");
testDropRef();
expectThrows(function () { testRefDetail(ref); }, "Invalid object argument.");
expectThrows(function () { print(ref); }, "invalid object reference");
print("plugins ok");
