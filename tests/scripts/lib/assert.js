// Assertions shared by the script tests; a script loads them with run("lib/assert.js").

// Throws "failed: what" unless the condition holds.
function check(condition, what) {
    if (!condition) throw new Error("failed: " + what);
}

// Calls fn and throws unless it raised an Error whose message is exactly text.
function expectThrows(fn, text) {
    try {
        fn();
    } catch (e) {
        check(e instanceof Error, "an Error object, got " + String(e));
        check(e.message === text, "message " + JSON.stringify(e.message) + " instead of " + JSON.stringify(text));
        return;
    }
    throw new Error("no exception, expected " + JSON.stringify(text));
}

// Calls fn and throws unless it raised an Error whose message holds the text (any Error without
// one, for a script that runs in either language): a refusal of the kernel raised by the binding,
// whose message is the kernel's text.
function expectRefused(fn, text) {
    try {
        fn();
    } catch (e) {
        check(e instanceof Error, "an Error object, got " + String(e));
        check(text === undefined || e.message.indexOf(text) >= 0, "message " + JSON.stringify(e.message) + " without " + JSON.stringify(text));
        return;
    }
    throw new Error("no exception, expected one with " + JSON.stringify(text));
}

// Throws unless a and b differ by at most the tolerance.
function near(a, b, tolerance, what) {
    check(Math.abs(a - b) <= tolerance, what + ": " + a + " instead of " + b + " (tolerance " + tolerance + ")");
}

// The full value in the release suite, the small one in the sanitizer build's, whose cases run
// lib/sanitizer_sizes.js first: models and runs just large enough to reach the code there.
function sized(full, small) {
    return typeof Sanitizer_Sizes !== "undefined" && Sanitizer_Sizes ? small : full;
}
