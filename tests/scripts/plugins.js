// Functions and objects registered by the test plug-ins, and the native-call boundary.
function check(cond, what) { if (!cond) throw new Error("failed: " + what); }
function raises(fn, text) {
    try { fn(); } catch (e) { check(e instanceof Error, "an Error object"); check(e.message === text, "message '" + e.message + "' instead of '" + text + "'"); return; }
    throw new Error("no exception, expected " + text);
}

check(testAdd(2, 3) === 5, "global function");
raises(function () { testAdd("2", 3); }, "invalid number argument.");
raises(function () { testAdd(1); }, "Usage: testAdd(a, b);");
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
raises(testThrowNative, "native failure");
raises(testThrowTwice, "first");
check(typeof afterThrow === "undefined", "no property write while an exception is pending");

// A handler that meets a break deep inside returns normally; the break surfaces.
raises(testBreakInside, "Script broken by user.\r\n");
raises(function () { testSetRunFlags(-2147483648); testAdd(1, 2); }, "Script broken by user.\r\n");
check(testAdd(1, 2) === 3, "a consumed break is gone");

// Native object references: live ones resolve, forged and stale ones are refused.
var ref = testMakeRef();
check(typeof ref === "string" && ref.length === 12, "reference is 12 units");
check(testRefDetail(ref) === "test object", "live reference resolves");
var forged = String.fromCharCode(0x801, 0x202, 0x503, 0x404, 0x404, 0x100, 0x400, 0x800) + ref.substr(8);
raises(function () { testRefDetail(forged); }, "Invalid object argument.");
raises(function () { print(forged); }, "invalid object reference");
testDropRef();
raises(function () { testRefDetail(ref); }, "Invalid object argument.");
raises(function () { print(ref); }, "invalid object reference");
