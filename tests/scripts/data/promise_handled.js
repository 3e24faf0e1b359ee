// Rejections that find their handler, at once or after a job, leave the exit status 0.
async function guarded() {
    try {
        await Promise.reject(new Error('inner'));
    } catch (e) {
        print('caught ' + e.message);
    }
}
guarded().then(function () {
    print('after');
});
var late = Promise.reject(new Error('late'));
Promise.resolve().then(function () {
    late.then(null, function (e) {
        print('handled ' + e.message);
    });
});
