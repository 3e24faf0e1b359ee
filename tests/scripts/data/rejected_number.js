// A rejection of a number that no handler takes: printed as the number.
Promise.reject(42);
