// Promise reactions and await continuations run once the script has run, in the language's order.
Promise.resolve(1)
    .then(function (v) {
        print('then ' + v);
        return v + 1;
    })
    .then(function (v) {
        print('then ' + v);
    });
async function steps() {
    print('async start');
    var a = await Promise.resolve('a');
    print('await ' + a);
    var b = await new Promise(function (resolve) {
        resolve('b');
    });
    print('await ' + b);
    return 'done';
}
steps().then(function (r) {
    print('async ' + r);
});
print('script end');
