// An uncaught plain object: printed as its string form.
throw {};
