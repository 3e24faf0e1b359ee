// Timer objects: stopwatches on the steady clock that accumulate their running intervals.
#include <chrono>

#include "bindings/runtime/vistal.h"
#include "scripthost/registration.h"

namespace vistal {

namespace {

using Clock = std::chrono::steady_clock;

// One timer; owned by its script object and freed by the object's finalizer.
struct TimerRecord {
    bool running = true;
    Clock::time_point start = Clock::now();
    Clock::duration total{};
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The record behind `this`, or null (after raising "Invalid timer object").
TimerRecord* RecordOf(const bkit::Call& call, JsValueRef* argv, unsigned short argc, std::string_view usage) {
    if (!call.Enter() || !call.Count({0}, usage)) return nullptr;
    void* data = nullptr;
    if (argc < 1 || JsGetExternalData(argv[0], &data) != JsNoError || !data) {
        bkit::Fail("Invalid timer object");
        return nullptr;
    }
    return static_cast<TimerRecord*>(data);
}

BKIT_HANDLER(Restart) {
    bkit::Call call(argv, argc);
    TimerRecord* t = RecordOf(call, argv, argc, "Usage: tm1.Restart();");
    if (!t) return nullptr;
    t->total = {};
    t->start = Clock::now();
    t->running = true;
    return nullptr;
}

BKIT_HANDLER(Continue) {
    bkit::Call call(argv, argc);
    TimerRecord* t = RecordOf(call, argv, argc, "Usage: tm1.Continue();");
    if (!t || t->running) return nullptr;
    t->start = Clock::now();
    t->running = true;
    return nullptr;
}

BKIT_HANDLER(Stop) {
    bkit::Call call(argv, argc);
    TimerRecord* t = RecordOf(call, argv, argc, "Usage: var seconds = tm1.Stop();");
    if (!t) return nullptr;
    if (t->running) {
        t->total += Clock::now() - t->start;
        t->running = false;
    }
    return bkit::Number(Seconds(t->total), "Failed to convert return value.");
}

BKIT_HANDLER(Sum) {
    bkit::Call call(argv, argc);
    TimerRecord* t = RecordOf(call, argv, argc, "Usage: var seconds = tm1.Sum();");
    if (!t) return nullptr;
    const Clock::duration sum = t->running ? t->total + (Clock::now() - t->start) : t->total;
    return bkit::Number(Seconds(sum), "Failed to convert return value.");
}

BKIT_HANDLER(Time) {
    bkit::Call call(argv, argc);
    TimerRecord* t = RecordOf(call, argv, argc, "Usage: var seconds = tm1.Time();");
    if (!t) return nullptr;
    return bkit::Number(t->running ? Seconds(Clock::now() - t->start) : 0.0,
                        "Failed to convert return value.");
}

BKIT_HANDLER(Last) {
    bkit::Call call(argv, argc);
    TimerRecord* t = RecordOf(call, argv, argc, "Usage: var seconds = tm1.Last();");
    if (!t) return nullptr;
    return bkit::Number(Seconds(t->total), "Failed to convert return value.");
}

void FreeTimer(void* data) {
    delete static_cast<TimerRecord*>(data);
}

}  // namespace

JsValueRef Timer(JsValueRef, bool construct, JsValueRef* argv, unsigned short argc, void*) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: var tm1 = new Timer();")) return nullptr;
    if (!construct)
        return bkit::Fail("Unsupported opperation while calling 'Timer()'. Please use 'new' operator.");
    auto* record = new TimerRecord();
    JsValueRef object = nullptr;
    if (JsCreateExternalObject(record, FreeTimer, &object) != JsNoError) {
        delete record;
        return bkit::Fail("Failed to create Timer object.");
    }
    struct Method {
        const char16_t* name;
        JsNativeFunction callback;
        const char* failText;
    };
    for (const Method& m :
         {Method{u"Restart", Restart, "Failed to create Restart  function for Timer object."},
          Method{u"Continue", Continue, "Failed to create Continue function for Timer object."},
          Method{u"Sum", Sum, "Failed to create Sum function for Timer object."},
          Method{u"Stop", Stop, "Failed to create Stop function for Timer object."},
          Method{u"Time", Time, "Failed to create Time function for Timer object."},
          Method{u"Last", Last, "Failed to create Last function for Timer object."}})
        if (DefineHostCallback(object, m.name, m.callback, nullptr) != JsNoError)
            return bkit::Fail(m.failText);
    return object;
}

}  // namespace vistal
