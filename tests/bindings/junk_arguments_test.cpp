// Every script method of every published kernel object, called with junk arguments on an empty
// model and on a small jointed model: each call returns or raises a script error (not the
// engine's "out of memory" under the address-space cap), and a call that raises leaves the
// element, node and spring counts as they were.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/settings_table.h"

namespace {

namespace fs = std::filesystem;

// The script side of the sweep. __junkSweep(object, method, first) makes the calls from number
// `first` on and returns "next|faults": next is the number of the call after one that changed
// the counts (the model is then rebuilt and the sweep resumed there), or -1 when done.
//
// The calls: undefined in every count of arguments up to 16 (a count that passes the count test
// is noted), the fixed lists, then for each noted count each junk value in every place at once
// and in each place among the values of a base call. The base call is found argument by
// argument: the first candidate after which the refusal no longer names that argument (by its
// name in the usage line) stays, so that later arguments are reached too; further keywords that
// pass get the numeric junk in the other places.
const char* const kSweepScript = R"JS(
var __junkEach;
var __junkSweep = (function () {
    var longText = new Array(20001).join('x');
    var throwing = {
        toString: function () { throw new Error('junk conversion'); },
        valueOf: function () { throw new Error('junk conversion'); }
    };
    var values = [undefined, null, NaN, Infinity, -Infinity, -1, 0, 2147483647, 2147483648, -2147483648,
                  -2147483649, 1e308, 1.5, '', 'x', longText, [], [NaN], [[1, 2], [3]], {}, throwing, Symbol()];
    var names = ['undefined', 'null', 'NaN', 'Infinity', '-Infinity', '-1', '0', '2147483647', '2147483648',
                 '-2147483648', '-2147483649', '1e308', '1.5', "''", "'x'", 'longText', '[]', '[NaN]',
                 '[[1,2],[3]]', '{}', 'throwing', 'Symbol()'];
    var candidates = [1, 'linear', 'velocity', 'xyz', 'x', 'z', 'Group', 'displace', 'uniform', 'cohesion',
                      'Total_Block_Num', 'disp', 'block', 'spring', 'gvalue', 'a.sav', [0, 0, 1]];
    function fill(v, n) { var a = []; for (var i = 0; i < n; ++i) a.push(v); return a; }
    function junk(k) { return {args: [values[k]], texts: [names[k]]}; }
    function many(k, n) { return {args: fill(values[k], n), texts: fill(names[k], n)}; }
    function describe(v) {
        return typeof v === 'string' ? "'" + v + "'" : Array.isArray(v) ? '[' + v.join(',') + ']' : String(v);
    }
    // In `base`, junk value k in place i.
    function among(base, k, i) {
        var list = {args: base.slice(), texts: base.map(describe)};
        list.args[i] = values[k];
        list.texts[i] = names[k];
        return list;
    }
    // Methods whose loops run as long as a big number asks: their cases with a number beyond the
    // limit are left out (NaN and negative numbers stay in: they must end the loop at once). The
    // dynamic run goes to an end time, where 1 is already many cycles.
    var loops = {'dyna.Solve': 1000, 'dyna.DynaCycle': 0.001, 'dyna.SuperCal': 1000, 'dyna.SolveFos': 1000,
                 'dyna.SolveFosByCriDisp': 1000, 'geo.GenRandomCircleS': 1000,
                 'mesh.GenParRandomByCoord': 1000,
                 'geo.Extrude': 1000, 'geo.Rotate': 1000, 'geo.Copy': 1000, 'geo.RotateCopy': 1000};
    function tooLong(name, args) {
        var limit = loops[name];
        return limit !== undefined &&
               args.some(function (v) { return typeof v === 'number' && Math.abs(v) > limit; });
    }
    function counts() {
        return ['Total_Block_Num', 'Total_Node_Num', 'Total_Spring_Num', 'Total_Particle_Num'].map(function (s) {
            return dyna.GetValue(s);
        }).join();
    }
    function messageOf(e) {
        try { return e instanceof Error ? String(e.message) : 'thrown ' + String(e); }
        catch (x) { return 'thrown an unprintable value'; }
    }
    var baseline = '', last = '';
    var plans = {};
    // One call: returns its message ('' when it returned) and adds its faults.
    function call(object, name, list, faults) {
        var before = last;
        var message = '';
        try {
            object[name.split('.')[1]].apply(object, list.args);
        } catch (e) {
            message = messageOf(e) || 'an empty message';
        }
        var after = last = counts();
        var text = name + '(' + list.texts.join(', ') + ')';
        if (message && after !== before)
            faults.push(text + ' raised "' + message + '" and changed the counts ' + before + ' to ' + after);
        if (message === 'junk conversion') faults.push(text + ' let the conversion error through');
        if (message === 'out of memory') faults.push(text + ' asked for more memory than the cap allows');
        return {message: message, changed: after !== baseline};
    }
    // The argument names of the usage line, in order.
    function usageNames(plan) {
        var groups = plan.usage.match(/\(([^()]*)\)/g) || [];
        var widest = groups.reduce(function (a, b) {
            return b.split(',').length > a.split(',').length ? b : a;
        }, '()');
        return widest.slice(1, -1).split(',').map(function (a) {
            return a.replace(/[<>\[\]\s]/g, ' ').trim().split(' ')[0];
        });
    }
    // The place of the argument that a refusal names (by its usage name), -1 for none.
    function named(message, argNames) {
        for (var i = argNames.length - 1; i >= 0; --i)
            if (argNames[i] &&
                new RegExp('(^|[^A-Za-z0-9_])' + argNames[i] + '([^A-Za-z0-9_]|$)').test(message))
                return i;
        return -1;
    }
    function discover(object, name, plan, n, faults) {
        var argNames = usageNames(plan);
        var base = fill(1, n);
        var changed = false;
        var variants = [];  // [place, keyword]: up to 8 further keywords that pass in a place
        for (var i = 0; i < n; ++i) {
            // The first candidate that passes or gets a later argument named wins; else the
            // first whose refusal names no argument; else 1. After a keyword that a refusal
            // offered has passed, the other offered ones are tried too.
            var extra = [], passed = undefined, unnamed = undefined;
            for (var c = 0; c < candidates.length + extra.length; ++c) {
                var offered = c >= candidates.length;
                if (passed !== undefined && !offered) continue;
                var candidate = offered ? extra[c - candidates.length] : candidates[c];
                base[i] = candidate;
                if (tooLong(name, base)) continue;
                var result = call(object, name, {args: base, texts: base.map(describe)}, faults);
                changed = changed || result.changed;
                var at = result.message.indexOf('Usage') === 0 ? i : named(result.message, argNames);
                if (!result.message || at > i) {
                    if (passed === undefined) passed = candidate;
                    else if (variants.length < 8) variants.push([i, candidate]);
                } else if (at < 0 && unnamed === undefined) {
                    unnamed = candidate;
                }
                // Names that a refusal offers are tried as well.
                if (!offered)
                    (result.message.match(/"[^"]+"/g) || []).slice(0, 30).forEach(function (q) {
                        extra.push(q.slice(1, -1));
                    });
                if (passed !== undefined && extra.length === 0) break;
            }
            base[i] = passed !== undefined ? passed : unnamed !== undefined ? unnamed : 1;
        }
        for (var k = 0; k < values.length; ++k)
            for (var j = 0; j < n; ++j) plan.lists.push(among(base, k, j));
        // Under each further keyword, the numbers that may become counts, ids or indices.
        variants.forEach(function (v) {
            var other = base.slice();
            other[v[0]] = v[1];
            [2, 3, 5, 6, 7, 9, 11].forEach(function (k) {
                for (var j = 0; j < n; ++j)
                    if (j !== v[0]) plan.lists.push(among(other, k, j));
            });
        });
        return changed;
    }

    // f(v) for every junk value v: a call that reaches further than the base calls do.
    __junkEach = function (f, label) {
        var faults = [];
        last = counts();
        for (var k = 0; k < values.length; ++k)
            call({f: f}, '.f', {args: [values[k]], texts: [label + ' with ' + names[k]]}, faults);
        return faults.join('\n');
    };
    return function (objectName, method, first) {
        var object = globalThis[objectName];
        var name = objectName + '.' + method;
        var faults = [];
        var plan = plans[name];
        last = counts();
        if (!plan) {
            baseline = last;
            plan = plans[name] = {lists: [], usage: '', accepted: 0};
            for (var n = 0; n <= 16; ++n) plan.lists.push(many(0, n));
            plan.lists.push(junk(0));
            for (var k = 1; k < values.length; ++k) plan.lists.push(junk(k));
            [2, 15, 18, 20, 21].forEach(function (k) { plan.lists.push(many(k, 10)); });  // many of one kind
            plan.lists.push({args: values.slice(), texts: names.slice()});  // every kind at once
        }
        for (var c = first; c < plan.lists.length; ++c) {
            var list = plan.lists[c];
            if (list.discover) {
                if (discover(object, name, plan, list.discover, faults))
                    return (c + 1) + '|' + faults.join('\n');
                continue;
            }
            if (tooLong(name, list.args)) continue;
            var result = call(object, name, list, faults);
            if (c <= 16 && result.message.indexOf('Usage') === 0) plan.usage = plan.usage || result.message;
            var n = list.args.length;
            // A method that takes any count gets its four smallest counts expanded.
            if (c <= 16 && n > 0 && result.message.indexOf('Usage') < 0 && ++plan.accepted <= 4) {
                if (n > 1)
                    for (var k = 0; k < values.length; ++k) plan.lists.push(many(k, n));
                plan.lists.push({discover: n, args: []});
            }
            if (result.changed) return (c + 1) + '|' + faults.join('\n');
        }
        return '-1|' + faults.join('\n');
    };
})();
)JS";

class JunkArguments : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        saved = fs::current_path();
        folder = fs::temp_directory_path() / ("tovrix_junk_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);  // whatever a method writes lands here
        ASSERT_TRUE(engine.Run(kSweepScript));
    }
    void TearDown() override {
        fs::current_path(saved);
        fs::remove_all(folder);
    }

    // The function properties of every global object that is not one of the language's own.
    std::vector<std::pair<std::string, std::string>> Methods() {
        const std::string list = engine.ValueOf(
            "Object.getOwnPropertyNames(globalThis).filter(function (g) {"
            "  var o = globalThis[g], own = ['JSON', 'Math', 'Intl', 'Reflect', 'WebAssembly', 'Atomics'];"
            "  return typeof o === 'object' && o !== null && o !== globalThis && own.indexOf(g) < 0;"
            "}).map(function (g) {"
            "  return Object.getOwnPropertyNames(globalThis[g]).filter(function (m) {"
            "    return typeof globalThis[g][m] === 'function'; }).map(function (m) { return g + '.' + m; });"
            "}).reduce(function (a, b) { return a.concat(b); }, []).join(' ')");
        std::vector<std::pair<std::string, std::string>> methods;
        std::istringstream in(list);
        for (std::string item; in >> item;) {
            const auto dot = item.find('.');
            methods.emplace_back(item.substr(0, dot), item.substr(dot + 1));
        }
        return methods;
    }

    // Sweeps every method whose place in the list is `shard` modulo `shards`; `build` makes the
    // model again whenever a call changed its counts.
    void Sweep(const std::function<void()>& build, int shard = 0, int shards = 1) {
        const auto methods = Methods();
        ASSERT_NE(std::find(methods.begin(), methods.end(),
                            std::make_pair(std::string("dyna"), std::string("Solve"))),
                  methods.end());
        ASSERT_NE(std::find(methods.begin(), methods.end(),
                            std::make_pair(std::string("kelmor"), std::string("GenBrick3D"))),
                  methods.end());
        ASSERT_NE(std::find(methods.begin(), methods.end(),
                            std::make_pair(std::string("sabulo"), std::string("CreateByCoord"))),
                  methods.end());
        ASSERT_NE(std::find(methods.begin(), methods.end(),
                            std::make_pair(std::string("rdface"), std::string("Create"))),
                  methods.end());
        ASSERT_NE(std::find(methods.begin(), methods.end(),
                            std::make_pair(std::string("geo"), std::string("GenBall"))),
                  methods.end());
        ASSERT_NE(std::find(methods.begin(), methods.end(),
                            std::make_pair(std::string("fracsp"), std::string("ImportGrid"))),
                  methods.end());
        for (const char* name :
             {"GenCylinder", "GenSurfMesh", "GetMesh", "GenMesh", "GenMeshByGmsh", "Import", "Export"})
            ASSERT_NE(std::find(methods.begin(), methods.end(),
                                std::make_pair(std::string("mesh"), std::string(name))),
                      methods.end());
        ASSERT_NE(std::find(methods.begin(), methods.end(),
                            std::make_pair(std::string("meshing"), std::string("addbar"))),
                  methods.end());
        for (const char* name :
             {"Merge", "Delete", "SetGroupByStratum", "SetGroupByImage", "SetGroupByImage2", "Extract",
              "Split", "Refine", "Extrude", "AdvExtrude", "RotaExtrude", "ProjExtrude", "Move", "RotaMove",
              "Copy", "RotaCopy", "Mirror", "Zoom", "ZoomAndTorsion"})
            ASSERT_NE(std::find(methods.begin(), methods.end(),
                                std::make_pair(std::string("mesh"), std::string(name))),
                      methods.end());
        ASSERT_NE(std::find(methods.begin(), methods.end(),
                            std::make_pair(std::string("geo"), std::string("Import"))),
                  methods.end());
        AddressSpaceCap cap;  // an allocation sized by a junk number fails instead of taking the machine
        for (std::size_t index = 0; index < methods.size(); ++index) {
            if (static_cast<int>(index % static_cast<std::size_t>(shards)) != shard) continue;
            const auto& [object, method] = methods[index];
            build();
            int first = 0;
            for (int rounds = 0; first >= 0 && rounds < 2000; ++rounds) {
                const std::string result = engine.ValueOf("__junkSweep('" + object + "', '" + method + "', " +
                                                          std::to_string(first) + ")");
                const auto bar = result.find('|');
                ASSERT_NE(bar, std::string::npos) << object << "." << method << ": " << result;
                const std::string faults = result.substr(bar + 1);
                EXPECT_EQ(faults, "") << object << "." << method;
                first = std::stoi(result.substr(0, bar));
                if (first >= 0) build();
            }
            EXPECT_LT(first, 0) << object << "." << method << " changed the model on every call";
        }
    }

    void Empty() { ASSERT_TRUE(engine.Run("dyna.Clear();")); }
    // Four hexahedra in two layers, groups 1 and 2, the face between the layers made a joint.
    void Small() {
        Empty();
        Build();
    }
    void Build() {
        ASSERT_TRUE(engine.Run(
            "kelmor.GenBrick3D(2, 1, 2, 2, 1, 2, 1); kelmor.SetGroupByCoord(2, -1, 3, -1, 2, 1, 3);"
            "kelmor.SetModel('linear'); kelmor.CrtIFace();"));
        Update_Mesh_After_Joint_Cutting();
        ASSERT_TRUE(
            engine.Run("kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 40, 10); kelmor.SetIModel('linear');"
                       "kelmor.SetIMat(1e9, 1e9, 30, 1e5, 1e5); kelmor.FixV('xyz', 0, 'z', -0.01, 0.01);"));
    }

    fs::path saved, folder;
};

// The two model sweeps run in shards of the method list, so that they run side by side.
constexpr int kSweepShards = 4;

class JunkArgumentsSweep : public JunkArguments, public ::testing::WithParamInterface<int> {};

TEST_P(JunkArgumentsSweep, EmptyModel) {
    Sweep([this] { Empty(); }, GetParam(), kSweepShards);
}

TEST_P(JunkArgumentsSweep, SmallJointedModel) {
    Small();
    ASSERT_EQ(
        engine.ValueOf("dyna.GetValue('Total_Block_Num') + ',' + (dyna.GetValue('Total_Spring_Num') > 0)"),
        "4,true");
    Sweep([this] { Small(); }, GetParam(), kSweepShards);
}

INSTANTIATE_TEST_SUITE_P(Shard, JunkArgumentsSweep, ::testing::Range(0, kSweepShards));

// Junk where the base calls do not reach: the keyword variants whose numbers are element ids,
// local face and spring numbers or group bounds, group numbers at the ends of the range before
// new groups are numbered above them, and the generators' counts all large at once (on the empty
// model, where they are allowed).
TEST_F(JunkArguments, DeepArguments) {
    struct Deep {
        bool small;
        const char* f;
    };
    for (const Deep& d : {
             Deep{true, "function (j) { dyna.Monitor('block1', 'xdis', j, j, j); }"},
             Deep{true, "function (j) { dyna.Monitor('block1', 'xdis', 1, j, 1); }"},
             Deep{true, "function (j) { dyna.Monitor('spring1', 'xdis', j, j, j); }"},
             Deep{true, "function (j) { dyna.Monitor('spring1', 'xdis', 1, j, 0); }"},
             Deep{true, "function (j) { dyna.Monitor('spring1', 'xdis', 1, 5, j); }"},
             Deep{true,
                  "function (j) { dyna.RegionMonitor('block', 'xdis', 1, 1, 3, [j, j]); dyna.Solve(1); }"},
             Deep{true,
                  "function (j) { dyna.RegionMonitor('block', 'xdis', 1, 1, 3, [1, j]); dyna.Solve(1); }"},
             Deep{true,
                  "function (j) { kelmor.SetGroupByGroup(j, 1, 2); kelmor.RandomizeGroupByElem(2, [0.5, "
                  "0.5], j); }"},
             Deep{true, "function (j) { kelmor.SetGroupByGroup(j, 1, 2); kelmor.RandomizeGroupByNode(j); }"},
             Deep{true,
                  "function (j) { kelmor.SetElemValue(1, 'Group', j); kelmor.RandomizeGroupByNode(1); }"},
             Deep{false, "function (j) { kelmor.GenBrick3D(1, 1, 1, j, j, j, 1); dyna.Clear(); }"},
             Deep{false, "function (j) { kelmor.GenBrick3D(1, 1, 1, 2097152, 2097152, 2097152, 1); }"},
             Deep{false, "function (j) { kelmor.GenCylinder(1, 2, 1, j, j, j, 1); dyna.Clear(); }"},
             Deep{false, "function (j) { kelmor.GenCylinder(0, 2, 1, 2097152, 2097152, 2097152, 1); }"},
             // The runtime binding's globals; waits get only counts that end at once.
             Deep{true,
                  "function (j) { DelVar(j); DefVar2(j); DefVar2(); PutStep2(j); PutStep3(j); DelVar(0); }"},
             Deep{false, "function (j) { alert(j); msg(j, j); msg(sel.ref(), j); PickFile(j, j, j, j); }"},
             Deep{false, "function (j) { GetCurDir(j); pwd(j); if (typeof j !== 'string') cd(j); }"},
             Deep{false, "function (j) { refcopy(j, sel.ref()); refcopy(sel.ref(), j); refcopy(j, j); }"},
             Deep{false, "function (j) { try { new ActiveXObject(j); } finally { ActiveXObject(j); } }"},
             Deep{false, "function (j) { try { new Timer(j); } finally { var t = new Timer(); t.Stop(j); }}"},
             Deep{false, "function (j) { sleep(typeof j === 'number' && Math.abs(j) > 10 ? -1 : j); }"},
             Deep{false, "function (j) { pause(typeof j === 'number' && Math.floor(j) === j ? 0 : j); }"},
         }) {
        if (d.small)
            Small();
        else
            Empty();
        EXPECT_EQ(engine.ValueOf("__junkEach(" + std::string(d.f) + ", 'f')"), "") << d.f;
    }
}

// A cycle number set to the last 32-bit value: the run stops there with its message, a
// safety-factor search keeps the number.
TEST_F(JunkArguments, CycleNumberStopsAtItsEnd) {
    Small();
    ASSERT_TRUE(engine.Run("dyna.Set('Iter_Now 2147483647'); dyna.Save('fos.sav');"));
    engine.m_host.messages.clear();
    EXPECT_EQ(engine.ErrorOf("dyna.Solve(2)"),
              Raised("Error! The cycle number has reached 2147483647, the calculation stops."));
    ASSERT_EQ(engine.m_host.messages.size(), 1u);
    EXPECT_EQ(engine.m_host.messages[0],
              "Error! The cycle number has reached 2147483647, the calculation stops.");
    EXPECT_EQ(engine.ValueOf("dyna.Solver(), dyna.GetValue('Iter_Now')"), "2147483647");
    engine.ErrorOf("dyna.SolveFos(2, 1, 1, [0.5, 0.5, 0.5], 'fos.sav')");
    EXPECT_EQ(engine.ValueOf("dyna.GetValue('Iter_Now')"), "2147483647");
}

// The largest stage count of a safety-factor search whose trials end at once (the model is at
// rest): the search holds only the windows it reaches.
TEST_F(JunkArguments, SafetyFactorStagesAreNotHeldAhead) {
    Small();
    ASSERT_TRUE(engine.Run("dyna.Save('fos.sav');"));
    AddressSpaceCap cap;
    EXPECT_EQ(engine.ErrorOf("dyna.SolveFos(2, 2147483645, 0, [0.5, 0.5, 0.5], 'fos.sav')"), "<none>");
    EXPECT_EQ(engine.ValueOf("dyna.GetValue('Total_Block_Num')"), "4");
}

// Every setting given junk values, from the load settings each time: the keyword stores or
// refuses, and a model built and stepped under a stored value survives.
TEST_F(JunkArguments, SettingsTakeJunkValues) {
    const char* const junk[] = {"nan", "1e308", "2147483647", "-1", "0", "x"};
    AddressSpaceCap cap;
    for (const kelmor_settings::SettingEntry& entry : kelmor_settings::GlobalValueKeyTable()) {
        for (const char* value : junk) {
            ResetSettingsToLoad();
            Empty();
            std::string values;
            for (std::size_t k = 0; k < entry.values.size(); ++k) values += std::string(k ? " " : "") + value;
            const std::string set = "dyna.Set('" + std::string(entry.keyword) + " " + values + "')";
            const std::string refusal = engine.ErrorOf(set);
            if (refusal != "<none>") {
                EXPECT_EQ(refusal.rfind("Fail to run dyna.Set(<>);\r\n", 0), 0u) << set;
                EXPECT_GT(refusal.size(), std::string("Fail to run dyna.Set(<>);\r\n").size()) << set;
                continue;
            }
            Build();
            engine.ErrorOf("dyna.Solve(2)");
        }
    }
    ResetSettingsToLoad();
}

}  // namespace
