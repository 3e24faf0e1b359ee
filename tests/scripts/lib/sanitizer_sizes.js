// Run before each script of the sanitizer build's suite: sized(full, small) of lib/assert.js gives
// the small value.
var Sanitizer_Sizes = true;
