// Prints every object and function the console publishes, in registration order, between
// marker lines that scripting_reference.py reads:
//   @@object <TAB> name                     an object without methods
//   @@begin <TAB> object <TAB> method       (object empty for a global function)
//   @@try <TAB> usage                       after each call with a wrong count: the usage text
//                                           it raised as JSON ("" when none); what the call
//                                           printed lies between this marker and the one before
//   @@end
// A wrong count is 17 arguments first, then none (objects only, each on an empty model; the
// console runs this in a scratch folder).
(function () {
    var language = ['Object', 'Function', 'Array', 'Number', 'Boolean', 'String', 'Symbol', 'BigInt', 'Date',
                    'Promise', 'RegExp', 'Map', 'Set', 'WeakMap', 'WeakSet', 'WeakRef', 'FinalizationRegistry',
                    'Proxy', 'Reflect', 'JSON', 'Math', 'Intl', 'Atomics', 'WebAssembly', 'ArrayBuffer',
                    'SharedArrayBuffer', 'DataView', 'globalThis', 'eval', 'isFinite', 'isNaN', 'parseFloat',
                    'parseInt', 'decodeURI', 'decodeURIComponent', 'encodeURI', 'encodeURIComponent', 'escape',
                    'unescape', 'uneval', 'NaN', 'Infinity', 'undefined'];
    function isLanguage(name) {
        return language.indexOf(name) >= 0 || /Error$/.test(name) || /Array$/.test(name);
    }
    function attempt(f, self, count) {
        var args = [];
        for (var i = 0; i < count; ++i) args.push(undefined);
        var usage = '';
        try {
            f.apply(self, args);
        } catch (e) {
            var text = e instanceof Error ? String(e.message) : String(e);
            if (text.indexOf('Usage') === 0) usage = text;
        }
        print('\n@@try\t' + JSON.stringify(usage));
    }
    var globals = [];
    Object.getOwnPropertyNames(globalThis).forEach(function (g) {
        if (isLanguage(g)) return;
        var value = globalThis[g];
        if (typeof value === 'function') {
            globals.push(g);
        } else if (typeof value === 'object' && value !== null && value !== globalThis) {
            var methods = Object.getOwnPropertyNames(value).filter(function (m) {
                return typeof value[m] === 'function';
            });
            if (methods.length === 0) print('\n@@object\t' + g);
            methods.forEach(function (m) {
                dyna.Clear();
                print('\n@@begin\t' + g + '\t' + m);
                attempt(value[m], value, 17);
                attempt(value[m], value, 0);
                print('\n@@end');
            });
        }
    });
    // Global functions get only the call with too many arguments, and not those that take any
    // count (they print, run, stop or ask): their usage lines stand in the description table.
    var anyCount = ['print', 'run', 'debug', 'abort', 'msg', 'PickFile'];
    globals.forEach(function (g) {
        print('\n@@begin\t\t' + g);
        if (anyCount.indexOf(g) < 0) attempt(globalThis[g], globalThis, 17);
        print('\n@@end');
    });
    dyna.Clear();
})();
