// A rejection that no handler takes is reported as an uncaught error once the jobs have run.
print('before');
Promise.reject(new Error('caught')).catch(function () {
    print('handled');
});
(async function () {
    await null;
    throw new Error('lost in async');
})();
