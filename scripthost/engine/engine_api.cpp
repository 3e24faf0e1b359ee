// The hosting interface over SpiderMonkey 102: the one source of the tree that includes the
// engine's headers.
#include "scripthost/engine/engine_api.h"

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/Equality.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GCVector.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/Promise.h>
#include <js/SavedFrameAPI.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <js/String.h>
#include <jsapi.h>
#include <jsfriendapi.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scripthost/engine/plain_native.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/utf.h"

namespace {

using tovrix::Utf16ToUtf8;
using tovrix::Utf8ToUtf16;

// A value handle points at a rooted JS::Value. Handles made by the interface point into slots:
// persistent roots, traced by minor and major collections alike and written without barriers,
// with the text cache that backs JsStringToPointer. The handles of a native's arguments point
// at the engine's own rooted call values, tagged with the low bit, and make no slot.
struct Slot {
    // Default construction leaves the root unregistered; PushInNewBlock registers it with the
    // context once, and it stays registered through every reuse of the slot until ReleaseSlots.
    JS::PersistentRooted<JS::Value> value;
    // Copied from Runtime::pushes, which is incremented before the copy, so a filled slot holds 1
    // or more and 0 can stand for "no text" in the cache.
    std::uint64_t serial = 0;  // which push filled the slot: a text cache of another push is stale
    // First element: the serial the text was copied for. Made at the first string read and kept
    // when the slot is popped, so a later string in the same slot reuses the buffer. The pointer
    // given out holds until the slot is refilled and read as a string again.
    std::unique_ptr<std::pair<std::uint64_t, std::u16string>> text;
};

// A JS::Value is eight bytes wide and aligned, so the low bit of its address is free: an argument
// at 0x1000 is handed out as 0x1001.
constexpr std::uintptr_t kArgumentTag = 1;

// Clearing the tag makes one reader serve both kinds of handle; on a slot handle the mask changes
// nothing. The reference looks into live storage, so copy the value into a root before running
// script or popping handles. The handle must not be null.
const JS::Value& ValueOf(JsValueRef ref) {
    return *reinterpret_cast<const JS::Value*>(reinterpret_cast<std::uintptr_t>(ref) & ~kArgumentTag);
}

// JsStringToPointer must ask this before it calls SlotOf, because an argument value has no Slot
// around it.
bool IsArgument(JsValueRef ref) {
    return (reinterpret_cast<std::uintptr_t>(ref) & kArgumentTag) != 0;
}

JsValueRef ArgumentRef(const JS::Value* v) {
    return reinterpret_cast<JsValueRef>(reinterpret_cast<std::uintptr_t>(v) | kArgumentTag);
}

// The address stays good while the block exists, since blocks are separate arrays that are not
// reallocated when the vector of blocks grows.
JsValueRef SlotRef(Slot* slot) {
    return slot->value.address();
}

// Inverse of SlotRef: steps back from the rooted value to the Slot that holds it. The distance is
// measured once on a probe object, as offsetof is guaranteed for standard-layout types alone. Pass
// an untagged slot handle; a tagged one would give an address inside unrelated engine memory.
Slot* SlotOf(JsValueRef ref) {
    static const std::ptrdiff_t offset = [] {
        const Slot probe;
        return reinterpret_cast<const char*>(probe.value.address()) - reinterpret_cast<const char*>(&probe);
    }();
    return reinterpret_cast<Slot*>(static_cast<char*>(ref) - offset);
}

// The text of an argument handle, kept until its native returns.
struct ArgumentText {
    // Serves as the key: JsStringToPointer finds the entry by this address and DropArgumentTexts
    // removes it by address range. The engine reuses the address for later calls, so an entry that
    // outlived its native would answer for another argument.
    const JS::Value* where;
    std::u16string text;
};

struct Runtime;

using ObjectVector = JS::GCVector<JSObject*, 0, js::SystemAllocPolicy>;

// The promise jobs of a runtime, run in the order they were queued. Jobs are taken from the
// front by index; the spent front is dropped once it is half the vector.
class PromiseJobQueue final : public JS::JobQueue {
public:
    // All three members are tied to the context, so the queue has to be destroyed before the
    // context is.
    explicit PromiseJobQueue(JSContext* cx) : m_cx(cx), m_jobs(cx), m_running(cx) {}

    JSObject* getIncumbentGlobal(JSContext* cx) override { return JS::CurrentGlobalOrNull(cx); }
    // The vector's allocation policy reports nothing itself, so a failed append has to be reported
    // here before returning false. The promise, allocation site and incumbent global the engine
    // passes are not used.
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                           JS::HandleObject) override {
        if (m_jobs.append(job.get())) return true;
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The engine's own entry point cannot return a failure, so an exception is dropped and the run
    // goes on. This ends because RunQueued has already taken the failing job off the queue when it
    // returns false.
    void runJobs(JSContext* cx) override {
        while (!RunQueued()) JS_ClearPendingException(cx);
    }
    bool empty() const override { return m_head == m_jobs.length(); }

    // Runs jobs, and the jobs they queue, until the queue is empty (true) or one fails (false,
    // with the engine's exception pending unless it was an uncatchable stop).
    bool RunQueued() {
        // The length is read again on each turn, since a job may queue more jobs while it runs.
        while (m_head < m_jobs.length()) {
            // The job moves into its own root before the vector is cleared, compacted or grown; a
            // handle into the vector could dangle while the job runs.
            m_running = m_jobs[m_head];
            // The spent front stays in the vector for a while, and a pointer left there would keep
            // the finished job alive.
            m_jobs[m_head].set(nullptr);
            // Advancing before the call means a job that fails or stops is not run a second time,
            // and empty() is already true while the last job runs.
            if (++m_head == m_jobs.length()) {
                Clear();
            } else if (m_head >= 1024 && 2 * m_head >= m_jobs.length()) {
                // Dropping the front moves at most as many entries as it removes, so the cost per
                // job stays constant. With 3000 jobs queued it happens at head 1500; with 1500
                // jobs it waits until head 1024, where 476 entries move down.
                m_jobs.erase(m_jobs.begin(), m_jobs.begin() + m_head);
                m_head = 0;
            }
            const bool ran = RunJob(m_running);
            m_running = nullptr;
            if (!ran) return false;
        }
        return true;
    }
    // Vector and head must be reset together, or empty() would compare a stale head with the new
    // length.
    void Clear() {
        m_jobs.clear();
        m_head = 0;
    }

private:
    // The job may belong to another context than the current one, so its own realm is entered for
    // the call. The return value is dropped; what counts is whether the call succeeded.
    bool RunJob(JS::HandleObject job) {
        JSAutoRealm realm(m_cx, job);
        JS::RootedValue ignored(m_cx);
        return JS::Call(m_cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &ignored);
    }

    // What a nested run (the engine's debugger support) sets aside and puts back.
    class SavedJobs final : public SavedJobQueue {
    public:
        // Swapping with the empty m_saved leaves the queue empty with head 0, so a nested run sees
        // just the jobs queued during it.
        SavedJobs(JSContext* cx, PromiseJobQueue& queue) : m_queue(queue), m_saved(cx), m_head(queue.m_head) {
            std::swap(m_saved.get(), queue.m_jobs.get());
            queue.m_head = 0;
        }
        // The swap brings the outer jobs back and leaves the nested run's remaining ones in
        // m_saved, which is destroyed right after. The saved head must return with them, since it
        // indexes that vector.
        ~SavedJobs() override {
            std::swap(m_saved.get(), m_queue.m_jobs.get());
            m_queue.m_head = m_head;
        }

    private:
        PromiseJobQueue& m_queue;
        JS::Rooted<ObjectVector> m_saved;
        std::size_t m_head;
    };

    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override {
        auto saved = js::MakeUnique<SavedJobs>(cx, *this);
        if (!saved) JS_ReportOutOfMemory(cx);
        return saved;
    }

    JSContext* m_cx;
    JS::PersistentRooted<ObjectVector> m_jobs;
    std::size_t m_head = 0;
    JS::PersistentRooted<JSObject*> m_running;  // the job being run, while the vector may move
};

// One global object with its realm. The address of this struct is the JsContextRef handed out by
// JsCreateContext, which is why the runtime keeps contexts in a list: its nodes do not move.
struct Context {
    Runtime* runtime = nullptr;
    std::unique_ptr<JS::PersistentRooted<JSObject*>> global;
};

// Hangs from reserved slot 0 of an external object. JsCreateExternalObject allocates it and
// FinalizeExternal deletes it when the object is collected.
struct ExternalData {
    void* data;
    JsFinalizeCallback finalize;
};

// Everything the interface keeps for one engine context; its address is the JsRuntimeHandle and
// also the context's private pointer, through which trampolines find it. Most members hold
// persistent roots, so JsDisposeRuntime has to empty them before it destroys the context.
struct Runtime {
    JSContext* cx = nullptr;
    // The creating thread. Disposal, context creation, switching to a context and setting the
    // interrupt callback are refused elsewhere; JsRequestInterrupt is meant for other threads and
    // does not check it.
    std::thread::id owner;

    // Handle slots: blocks never move, a stack top marks the live ones. The chosen block holds
    // the slots from index first on: next is the slot of index top and limit the end of the
    // block; next == limit when the block of top is not chosen yet.
    static constexpr std::size_t kBlock = 1024;
    // Blocks stay allocated after their handles are popped and are reused by later pushes, so
    // memory follows the deepest use so far until disposal.
    std::vector<std::unique_ptr<Slot[]>> blocks;
    // Number of live handles, and the index of the next one: index 2500 lies in block 2 at
    // position 452.
    std::size_t top = 0;
    // Counts up over the runtime's life and does not go back on a pop, so two fills of one slot
    // have different serials.
    std::uint64_t pushes = 0;
    Slot* next = nullptr;
    Slot* limit = nullptr;
    std::size_t first = 0;

    // The pending exception of the interface. While a native callback runs, exceptions are
    // kept here and handed to the engine when it returns.
    std::unique_ptr<JS::PersistentRooted<JS::Value>> pending;
    // Kept apart from the value because a script can throw undefined, which looks the same as the
    // cleared state of pending.
    bool hasPending = false;
    std::u16string pendingFile;
    unsigned pendingLine = 0;
    // Location of the exception last collected. JsGetAndClearException moves it here from
    // pendingFile and pendingLine, so it can still be asked for after the exception is gone.
    std::u16string lastFile;
    unsigned lastLine = 0;

    // Texts of the argument handles of the natives running.
    std::vector<std::unique_ptr<ArgumentText>> argumentTexts;

    // Indexed by the number built into each trampoline. Entries must not be removed or reordered
    // while the runtime lives, because existing script functions would then call another native.
    std::vector<std::pair<JsNativeFunction, void*>> natives;
    // Reverse lookup of natives: a repeated function and state pair gets its old index back
    // instead of a new entry.
    std::map<std::pair<JsNativeFunction, void*>, int> nativeIndex;
    // The pointer to the root is itself the JsPropertyIdRef. Holding each root by unique_ptr keeps
    // that pointer good when the table rehashes; entries live until disposal.
    std::unordered_map<std::u16string, std::unique_ptr<JS::PersistentRooted<jsid>>> ids;
    std::list<Context> contexts;
    Context* current = nullptr;
    // What EnterRealm returned for the current context; LeaveRealm needs exactly this realm when
    // the context is left.
    JS::Realm* outerRealm = nullptr;

    // The engine holds a raw pointer to the queue, so SetJobQueue(cx, nullptr) has to come before
    // the queue is reset.
    std::unique_ptr<PromiseJobQueue> jobs;
    // Rejected promises without a handler, in the order of their rejection.
    std::unique_ptr<JS::PersistentRooted<ObjectVector>> unhandled;

    std::mutex interruptLock;  // guards cx against disposal while another thread interrupts
    JsInterruptCallback onInterrupt = nullptr;
    void* interruptState = nullptr;

    // A new handle of the value; null without memory for a block of slots.
    JsValueRef Push(const JS::Value& v) {
        // Both pointers start as null, so the very first push also takes this branch and makes
        // block 0.
        if (next == limit) [[unlikely]]
            return PushInNewBlock(v);
        return Fill(v);
    }
    // Released slots are cleared so that they keep nothing alive.
    void PopTo(std::size_t mark) {
        // A mark at or above the top does nothing, so an inner scope that closes after an outer
        // one has already popped further is harmless.
        if (mark >= top) return;
        // All slots to release lie in the chosen block. With first 1024, top 1040 and mark 1030,
        // next steps back 10 places and those 10 slots are cleared.
        if (mark >= first) [[likely]] {
            Slot* const end = next;
            next -= top - mark;
            for (Slot* s = next; s != end; ++s) s->value.setUndefined();
            top = mark;
            return;
        }
        PopAcrossBlocks(mark);
    }

private:
    // Needs next != limit, which both callers ensure. The fresh serial is what makes a text cached
    // for the slot's former value stale.
    JsValueRef Fill(const JS::Value& v) {
        Slot* slot = next++;
        slot->value.set(v);
        slot->serial = ++pushes;
        ++top;
        return SlotRef(slot);
    }
    [[gnu::noinline]] JsValueRef PushInNewBlock(const JS::Value& v) {
        // Reached with top at a block boundary: a top of 1024 selects block 1. That block may
        // exist already from an earlier, deeper use and is then taken again without new roots.
        const std::size_t block = top / kBlock;
        if (block == blocks.size()) {
            try {
                // The block joins the vector after all its roots are registered. If an allocation
                // throws before that, the local owner frees the slots, and next, limit, first and
                // top are untouched, so the old handles remain valid.
                std::unique_ptr<Slot[]> slots(new Slot[kBlock]);
                for (std::size_t i = 0; i < kBlock; ++i) slots[i].value.init(cx);
                blocks.push_back(std::move(slots));
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
        }
        next = blocks[block].get();
        limit = next + kBlock;
        first = block * kBlock;
        return Fill(v);
    }
    [[gnu::noinline]] void PopAcrossBlocks(std::size_t mark) {
        // Clears one slot at a time because the range spans blocks. With top 1030 and mark 1000,
        // slots 1029 down to 1000 are cleared, then next points at slot 1000 of block 0, limit at
        // its end, and first becomes 0.
        while (top > mark) {
            --top;
            blocks[top / kBlock][top % kBlock].value.setUndefined();
        }
        Slot* const base = blocks[mark / kBlock].get();  // slot mark was in use, so its block exists
        next = base + mark % kBlock;
        limit = base + kBlock;
        first = mark - mark % kBlock;
    }

public:
    // Drops every slot and block (at disposal).
    void ReleaseSlots() {
        // Has to run before the context is destroyed, since deleting the blocks unregisters their
        // roots. Every slot handle is invalid afterwards.
        PopTo(0);
        blocks.clear();
        next = limit = nullptr;
        first = 0;
    }
};

// Initial-exec: the library is loaded with the program, and the hot path reads this on every call.
[[gnu::tls_model("initial-exec")]] thread_local Context* tCurrent = nullptr;

// The current runtime, or an error code when the call cannot be made here.
JsErrorCode CurrentRuntime(Runtime*& rt) {
    // The current context is per thread, so a thread that has not called JsSetCurrentContext gets
    // this error even when another thread has a context set.
    if (!tCurrent) return JsErrorNoCurrentContext;
    rt = tCurrent->runtime;
    return JsNoError;
}

// Declares the variable rt in the calling function and returns from that function on error, so it
// must be used as a statement of its own, before anything that needs the engine.
#define API_CURRENT(rt)    \
    Runtime* rt = nullptr; \
    if (JsErrorCode c_ = CurrentRuntime(rt); c_ != 0) return c_;

#define API_NOT_NULL(p) \
    if (!(p)) return JsErrorNullArgument;

// A failed copy gives an empty text and leaves the engine's exception pending. A caller that must
// tell this from an empty string compares the size with the string's length, as JsStringToPointer
// does.
std::u16string CopyString(JSContext* cx, JSString* str) {
    std::u16string out(JS_GetStringLength(str), u'\0');
    if (!out.empty() && !JS_CopyStringChars(cx, mozilla::Range<char16_t>(out.data(), out.size()), str))
        out.clear();
    return out;
}

// Location of an exception: an Error's own file and line, else the stack where it was thrown.
void LocateException(JSContext* cx, JS::HandleValue exception, JS::HandleObject stack, std::u16string& file,
                     unsigned& line) {
    file.clear();
    line = 0;
    if (exception.isObject()) {
        JS::RootedObject obj(cx, &exception.toObject());
        // An Error carries its own report, and the function returns with that place even if a
        // stack is given. The stack therefore matters for other thrown values, such as `throw 5`.
        if (JSErrorReport* report = JS_ErrorFromException(cx, obj)) {
            if (report->filename) file = Utf8ToUtf16(report->filename);
            line = report->lineno;
            return;
        }
    }
    if (stack) {
        JS::RootedString source(cx);
        uint32_t frameLine = 0;
        JSPrincipals* principals = nullptr;
        if (JS::GetSavedFrameSource(cx, principals, stack, &source) == JS::SavedFrameResult::Ok && source)
            file = CopyString(cx, source);
        if (JS::GetSavedFrameLine(cx, principals, stack, &frameLine) == JS::SavedFrameResult::Ok)
            line = frameLine;
    }
}

// Value, flag and location are written together so that they describe the same exception. An
// earlier pending one is replaced; callers that must keep it test hasPending first.
void SetPending(Runtime* rt, JS::HandleValue exception, JS::HandleObject stack) {
    rt->pending->set(exception);
    rt->hasPending = true;
    LocateException(rt->cx, exception, stack, rt->pendingFile, rt->pendingLine);
}

// Moves the engine's pending exception into the interface. Without one the script was
// terminated (an uncatchable stop).
JsErrorCode TakeEngineException(Runtime* rt, JsErrorCode code = JsErrorScriptException) {
    JSContext* cx = rt->cx;
    // A failure without an engine exception has two meanings: with one already held by the
    // interface the caller's code is returned, otherwise the script was stopped and the result is
    // JsErrorScriptTerminated.
    if (!JS_IsExceptionPending(cx)) return rt->hasPending ? code : JsErrorScriptTerminated;
    JS::ExceptionStack es(cx);
    // Takes the exception and its stack together and clears them in the engine, so the context can
    // be used again for later calls.
    if (!JS::StealPendingExceptionStack(cx, &es)) {
        JS_ClearPendingException(cx);
        return JsErrorFatal;
    }
    // The first exception wins: one already held by the interface stays, and the engine's is
    // dropped.
    if (!rt->hasPending) SetPending(rt, es.exception(), es.stack());
    return code;
}

// Hands the interface's pending exception to the engine (at a native's return).
void GivePendingToEngine(Runtime* rt) {
    // The value is copied into a local root first, because the next lines clear the place it came
    // from. Once the engine has it, script can catch it while the interface is free to be called
    // again.
    JS::RootedValue exception(rt->cx, rt->pending->get());
    rt->hasPending = false;
    rt->pending->setUndefined();
    JS_SetPendingException(rt->cx, exception, JS::ExceptionStackBehavior::DoNotCapture);
}

// An Error with the message, located at the running script's current line.
bool MakeError(JSContext* cx, JS::HandleString message, JS::MutableHandleValue error) {
    JS::AutoFilename filename;
    unsigned line = 0, column = 0;
    JS::RootedString file(cx, JS_GetEmptyString(cx));
    if (JS::DescribeScriptedCaller(cx, &filename, &line, &column) && filename.get())
        file = JS_NewStringCopyZ(cx, filename.get());
    if (!file) return false;
    JS::RootedObject stack(cx);
    // A stack that cannot be captured does not prevent the Error: the exception is cleared and a
    // null stack is used.
    if (!JS::CaptureCurrentStack(cx, &stack)) JS_ClearPendingException(cx);
    return JS::CreateError(cx, JSEXN_ERR, stack, file, line, column, nullptr, message, JS::NothingHandleValue,
                           error);
}

// Raises a C++ failure as a script Error unless an exception is pending already.
void RaiseNativeFailure(Runtime* rt, const std::u16string& text) {
    // Keeps the cause: an exception the native set before it threw is more specific than the text
    // made here.
    if (rt->hasPending) return;
    JSContext* cx = rt->cx;
    JS::RootedString message(cx, JS_NewUCStringCopyN(cx, text.data(), text.size()));
    JS::RootedValue error(cx);
    if (message && MakeError(cx, message, &error)) {
        JS::RootedObject noStack(cx);
        // No stack is needed, since LocateException reads file and line from the report of the
        // Error just made.
        SetPending(rt, error, noStack);
    } else {
        // Building the message or the Error failed, so the engine's own exception for that failure
        // becomes the pending one.
        TakeEngineException(rt);
    }
}

// The out-of-memory texts of the named natives.
std::unordered_map<JsNativeFunction, std::u16string>& OutOfMemoryTexts() {
    // Shared by all runtimes of the process and keyed by function alone, so one native created
    // with several states has a single text.
    static std::unordered_map<JsNativeFunction, std::u16string> texts;
    return texts;
}

void RaiseOutOfMemory(Runtime* rt, JsNativeFunction function) {
    static const std::u16string plain = u"out of memory";
    const auto& texts = OutOfMemoryTexts();
    const auto it = texts.find(function);
    RaiseNativeFailure(rt, it == texts.end() ? plain : it->second);
}

// The handle of `this` in a construct call, where the engine passes none.
const JS::Value kUndefined = JS::UndefinedValue();

// Calls the native with handles of its arguments (`this` first) and callee, which point at the
// call's own values; argv has room for argc + 1 handles. Returns the result of the callback
// (null for undefined) or null after a C++ exception, raised as a script error.
[[gnu::always_inline]] inline JsValueRef CallNative(Runtime* rt, unsigned argc, JS::Value* vp,
                                                    bool constructing, JsNativeFunction function, void* state,
                                                    JsValueRef* argv) {
    // C++ exceptions must not unwind through the engine's frames, so all are caught here and
    // turned into the pending exception. The bad_alloc handler has to precede std::exception, its
    // base class, or the named out-of-memory text would not be used.
    try {
        // The engine lays a call out as callee, `this`, arguments. For two arguments argv becomes
        // vp+1, vp+2, vp+3 with a count of 3. In a construct call vp[1] holds the engine's marker
        // instead of a usable value, hence the shared undefined.
        argv[0] = ArgumentRef(constructing ? &kUndefined : vp + 1);
        for (unsigned i = 0; i < argc; ++i) argv[i + 1] = ArgumentRef(vp + 2 + i);
        return function(ArgumentRef(vp), constructing, argv, static_cast<unsigned short>(argc + 1), state);
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(rt, function);
    } catch (const std::exception& e) {
        RaiseNativeFailure(rt, Utf8ToUtf16(e.what()));
    } catch (...) {
        RaiseNativeFailure(rt, u"native function failed");
    }
    return nullptr;
}

[[gnu::noinline]] JsValueRef CallNativeWithManyArguments(Runtime* rt, unsigned argc, JS::Value* vp,
                                                         bool constructing, JsNativeFunction function,
                                                         void* state) {
    std::vector<JsValueRef> argv;
    try {
        // The handle array is on the heap here, so its allocation can fail before the callback
        // runs; that is raised like a bad_alloc from the native itself.
        argv.resize(argc + 1);
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(rt, function);
        return nullptr;
    }
    return CallNative(rt, argc, vp, constructing, function, state, argv.data());
}

// Drops the texts of a returning native's argument handles (wherever they are in the list: a
// native it called may have read one of them).
[[gnu::noinline]] void DropArgumentTexts(Runtime* rt, const JS::Value* vp, unsigned argc) {
    // The range covers callee, `this` and all arguments: vp[0] to vp[3] for argc 2. Addresses are
    // compared as integers, because the entries may point into other calls' values, and pointers
    // into different arrays have no defined order.
    const auto first = reinterpret_cast<std::uintptr_t>(vp);
    const auto end = reinterpret_cast<std::uintptr_t>(vp + argc + 2);
    std::erase_if(rt->argumentTexts, [&](const std::unique_ptr<ArgumentText>& t) {
        const auto where = reinterpret_cast<std::uintptr_t>(t->where);
        return where >= first && where < end;
    });
}

// Common path of all host functions: finds the runtime and native, lends the call's values as
// handles, then stores the result, releases what the callback made and passes on its exception.
// The order of the steps after the callback matters.
bool Dispatch(JSContext* cx, unsigned argc, JS::Value* vp, int index) {
    // The runtime of the current context, as a rule; the engine's record of it otherwise.
    Runtime* rt;
    if (Context* current = tCurrent; current && current->runtime->cx == cx) [[likely]]
        rt = current->runtime;
    else
        rt = static_cast<Runtime*>(JS_GetContextPrivate(cx));
    // Copied rather than referenced: the callback may create functions, and natives can then
    // reallocate.
    const auto [function, state] = rt->natives[static_cast<std::size_t>(index)];
    // Read before the callback, as the marker sits in the call's own values next to the arguments.
    const bool constructing = vp[1].isMagic(JS_IS_CONSTRUCTING);
    const std::size_t mark = rt->top;
    constexpr unsigned kLocal = 16;
    JsValueRef result;
    // Fifteen arguments plus `this` fill the local array of 16. Larger calls use the heap, up to
    // 65534 arguments, so that the count with `this` still fits an unsigned short.
    if (argc < kLocal) [[likely]] {
        JsValueRef argv[kLocal];
        result = CallNative(rt, argc, vp, constructing, function, state, argv);
    } else if (argc < 0xFFFF) {
        result = CallNativeWithManyArguments(rt, argc, vp, constructing, function, state);
    } else {
        JS_ReportErrorASCII(cx, "too many arguments");
        return false;
    }
    // The result has to be copied out before PopTo clears the slot it may live in. This place held
    // the callee until now, so the callee's handle must not be read after this line.
    vp[0] = result ? ValueOf(result) : JS::UndefinedValue();  // the call's result
    if (!rt->argumentTexts.empty()) [[unlikely]]
        DropArgumentTexts(rt, vp, argc);
    // Frees all handles the callback made, so a loop in script that calls natives does not pile up
    // slots.
    rt->PopTo(mark);
    // Checked after the result is stored: a callback that set an exception fails the call whatever
    // it returned.
    if (rt->hasPending) [[unlikely]] {
        GivePendingToEngine(rt);
        return false;
    }
    // A construct call yields an object: a callback that returned none gives a plain one.
    if (constructing && !vp[0].isObject()) {
        JSObject* plain = JS_NewPlainObject(rt->cx);
        if (!plain) return false;
        vp[0].setObject(*plain);
    }
    return true;
}

// Natives beyond the pool carry their index in a reserved slot of the function.
bool ReservedTrampoline(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Slot 0 was filled with the index by JsCreateFunction when it made this function.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return Dispatch(cx, argc, vp, js::GetFunctionNativeReserved(&args.callee(), 0).toInt32());
}

// One plain engine native per index for the first natives of a runtime: plain functions take
// the engine's fast call path, functions with reserved slots do not.
constexpr int kPooledNatives = 2048;

// The index is part of the function's type, so each N gives a separate function with its own
// address, which needs no data beside it.
template <int N>
bool PooledTrampoline(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Dispatch(cx, argc, vp, N);
}

template <int... I>
constexpr std::array<JSNative, sizeof...(I)> MakePool(std::integer_sequence<int, I...>) {
    return {&PooledTrampoline<I>...};
}

// Entry 5 calls Dispatch with index 5. Built at compile time, so creating a pooled function is a
// table lookup.
constexpr std::array<JSNative, kPooledNatives> kPool =
    MakePool(std::make_integer_sequence<int, kPooledNatives>{});

// Runs on the thread executing the script. Returning false without an exception stops the script
// beyond the reach of its catch blocks, which TakeEngineException later reports as
// JsErrorScriptTerminated. No callback set means carry on.
bool InterruptTrampoline(JSContext* cx) {
    Runtime* rt = static_cast<Runtime*>(JS_GetContextPrivate(cx));
    if (!rt || !rt->onInterrupt) return true;
    const std::size_t mark = rt->top;
    bool goOn = true;
    try {
        goOn = rt->onInterrupt(rt->interruptState);
    } catch (...) {
        RaiseNativeFailure(rt, u"interrupt handler failed");
    }
    rt->PopTo(mark);
    // An exception set or raised in the callback overrides its return value and is handed to the
    // engine.
    if (rt->hasPending) {
        GivePendingToEngine(rt);
        return false;
    }
    return goOn;
}

void FinalizeExternal(JS::GCContext*, JSObject* obj) {
    const JS::Value& v = JS::GetReservedSlot(obj, 0);
    // An object collected before its slot was filled has no record to release.
    if (v.isUndefined()) return;
    auto* ext = static_cast<ExternalData*>(v.toPrivate());
    // Runs during garbage collection, so the callback must not use the engine. The foreground flag
    // of the class keeps it off the engine's background sweeping thread.
    if (ext->finalize) ext->finalize(ext->data);
    delete ext;
}

const JSClassOps kExternalOps = {nullptr, nullptr,          nullptr, nullptr, nullptr,
                                 nullptr, FinalizeExternal, nullptr, nullptr, nullptr};
// The address of this class is the type test: JsGetExternalData accepts an object when its class
// is this very one. The name "Object" is what scripts see.
const JSClass kExternalClass = {"Object",      JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                                &kExternalOps, nullptr,
                                nullptr,       nullptr};
const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr,
                              nullptr};

// Keeps the rejected promises that have no handler; a handler attached later takes one off.
void TrackRejection(JSContext*, bool, JS::HandleObject promise, JS::PromiseRejectionHandlingState state,
                    void* data) {
    auto* rt = static_cast<Runtime*>(data);
    // The list is dropped early in disposal, while the engine can still call back until the
    // context is destroyed.
    if (!rt->unhandled) return;
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        if (!rt->unhandled->append(promise.get())) return;  // without memory it goes unreported
    } else {
        // A promise rejected and then handled before JsRunPendingJobs looks at the list is thus
        // not reported.
        rt->unhandled->eraseIfEqual(promise.get());
    }
}

// The engine's number value of a double: an int32 value when the double is one (not -0),
// else the double, any NaN it carries made the engine's one NaN (the engine reads other NaN bit
// patterns as values of other types). The same value as JS::NumberValue, with a shorter test.
[[gnu::always_inline]] inline JS::Value NumberOf(double d) {
#if defined(__SSE2__)
    // Converts to an integer and back, then compares bits. 5.0 survives and becomes an int32; 2.5
    // comes back as 2.0 and stays a double; -0.0 comes back as +0.0 with other bits and stays a
    // double; 3e9 gives INT32_MIN, which differs too.
    const std::int32_t i = _mm_cvttsd_si32(_mm_set_sd(d));  // INT32_MIN when out of range or NaN
    if (std::bit_cast<std::uint64_t>(static_cast<double>(i)) == std::bit_cast<std::uint64_t>(d))
        return JS::Int32Value(i);
    return JS::DoubleValue(JS::CanonicalizeNaN(d));
#else
    return JS::NumberValue(JS::CanonicalizeNaN(d));
#endif
}

std::once_flag gInitOnce;
bool gInitOk = false;
std::atomic<int> gLiveRuntimes{0};

// The engine's process-wide state ends with this library, after the last runtime.
struct EngineShutdown {
    // Shutting the engine down requires that all contexts are gone, so with a runtime still alive
    // the step is left out.
    ~EngineShutdown() {
        if (gInitOk && gLiveRuntimes.load() == 0) JS_ShutDown();
    }
} gEngineShutdown;

// Half of this thread's stack for the engine's recursion limit.
std::size_t StackQuota() {
    // The 8 MB stand in when the thread's attributes cannot be read. A thread with an 8 MB stack
    // gets a 4 MB limit, and the other half remains for native code below and above the script.
    std::size_t size = 8u << 20;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        std::size_t s = 0;
        if (pthread_attr_getstacksize(&attr, &s) == 0 && s > 0) size = s;
        pthread_attr_destroy(&attr);
    }
    return size / 2;
}

// Primitives are refused rather than wrapped, so a string or number handle gives
// JsErrorArgumentNotObject. Needs no current runtime.
JsErrorCode ToObject(JsValueRef ref, JS::MutableHandleObject obj) {
    if (!ref) return JsErrorNullArgument;
    const JS::Value& v = ValueOf(ref);
    if (!v.isObject()) return JsErrorArgumentNotObject;
    obj.set(&v.toObject());
    return JsNoError;
}

[[gnu::always_inline]] inline JsErrorCode PushResult(Runtime* rt, const JS::Value& v, JsValueRef* out) {
    // Push takes memory from C++ and not from the engine's heap, so it cannot start a collection;
    // this is why callers may pass an object they have just made without rooting it. The output is
    // written on success alone.
    JsValueRef made = rt->Push(v);
    if (!made) [[unlikely]]
        return JsErrorOutOfMemory;
    *out = made;
    return JsNoError;
}

}  // namespace

constexpr uint32_t kGcHeapMaxBytes = 0xffffffffu;

namespace {

// The addresses the engine reserves at start for its compiled code (on 64-bit Linux), and what
// the rest of a start needs beside them.
constexpr unsigned long long kCodeReservation = 2ull << 30, kStartMargin = 128ull << 20;

// An address-space limit (ulimit -v) that leaves less than the code reservation free turns the
// engine's compilers off before it starts, so that scripts still run (interpreted, more slowly);
// said once on standard error with the limit that runs them at full speed.
void Fit_Engine_To_Address_Limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    // If the process's size cannot be read, used stays 0 and the whole limit counts as free.
    unsigned long long used = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long long pages = 0;
        if (std::fscanf(statm, "%llu", &pages) == 1)
            used = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
        std::fclose(statm);
    }
    const unsigned long long cap = limit.rlim_cur;
    // The first test keeps the unsigned subtraction from wrapping. The threshold is 2048 + 128 =
    // 2176 MB free: a 4 GB limit with 100 MB in use passes, a 2 GB limit does not.
    if (cap > used && cap - used >= kCodeReservation + kStartMargin) return;
    JS::DisableJitBackend();
    // The suggested limit adds 256 MB to the threshold, as usage may differ on the next start.
    // With 100 MB used it is 2532 MB, printed as 2592768 kB.
    std::fprintf(stderr,
                 "The address-space limit (ulimit -v %llu) leaves no room for the script engine's compilers, "
                 "which reserve %llu MB of addresses: scripts run without them, more slowly. A limit of "
                 "%llu or more (in kB, or none) runs them at full speed.\n",
                 cap >> 10, kCodeReservation >> 20,
                 (used + kCodeReservation + kStartMargin + (256ull << 20)) >> 10);
}

}  // namespace

JsErrorCode JsCreateRuntime(JsRuntimeAttributes attributes, JsRuntimeVersion version, void*,
                            JsRuntimeHandle* runtime) {
    return JsCreateRuntimeWithThreadsHook(attributes, version, nullptr, nullptr, runtime);
}

JsErrorCode JsCreateRuntimeWithThreadsHook(JsRuntimeAttributes, JsRuntimeVersion,
                                           void (*threadsStarted)(void*), void* state,
                                           JsRuntimeHandle* runtime) {
    API_NOT_NULL(runtime);
    *runtime = nullptr;
    // Runs once per process, and the address check has to come before JS_Init. A failed start is
    // final: later calls find gInitOk false and return JsErrorFatal.
    std::call_once(gInitOnce, [] {
        Fit_Engine_To_Address_Limit();
        gInitOk = JS_Init();
    });
    if (!gInitOk) return JsErrorFatal;
    auto rt = std::make_unique<Runtime>();
    // The engine's default caps the garbage-collected heap at 32 MB, which a model script holding a
    // few hundred thousand small objects passes; only the machine's memory bounds it here.
    // The engine's helper threads start with its first context.
    rt->cx = JS_NewContext(kGcHeapMaxBytes);
    if (!rt->cx) return JsErrorOutOfMemory;
    // Called after the context exists and before the remaining setup, so the hook has run even if
    // this function then fails.
    if (threadsStarted) threadsStarted(state);
    // The quota is computed from the calling thread's stack, which fits because the runtime is
    // bound to that thread.
    JS_SetNativeStackQuota(rt->cx, StackQuota());
    rt->jobs = std::make_unique<PromiseJobQueue>(rt->cx);
    JS::SetJobQueue(rt->cx, rt->jobs.get());
    // On failure the queue is detached and destroyed first, since it holds roots of the context
    // that is about to go.
    if (!JS::InitSelfHostedCode(rt->cx)) {
        JS::SetJobQueue(rt->cx, nullptr);
        rt->jobs.reset();
        JS_DestroyContext(rt->cx);
        return JsErrorFatal;
    }
    rt->owner = std::this_thread::get_id();
    // Gives InterruptTrampoline, and Dispatch when the context is not the current one, their way
    // back to the runtime.
    JS_SetContextPrivate(rt->cx, rt.get());
    JS_AddInterruptCallback(rt->cx, InterruptTrampoline);
    rt->pending = std::make_unique<JS::PersistentRooted<JS::Value>>(rt->cx);
    rt->unhandled = std::make_unique<JS::PersistentRooted<ObjectVector>>(rt->cx);
    JS::SetPromiseRejectionTrackerCallback(rt->cx, TrackRejection, rt.get());
    *runtime = rt.release();
    ++gLiveRuntimes;
    return JsNoError;
}

JsErrorCode JsDisposeRuntime(JsRuntimeHandle runtime) {
    API_NOT_NULL(runtime);
    auto* rt = static_cast<Runtime*>(runtime);
    if (rt->owner != std::this_thread::get_id()) return JsErrorWrongThread;
    // A runtime with a current context is still inside a realm; the caller has to leave it first
    // with JsSetCurrentContext(nullptr).
    if (rt->current) return JsErrorRuntimeInUse;
    {
        // Held for the whole teardown so that JsRequestInterrupt on another thread sees either a
        // complete context or a null cx.
        std::lock_guard<std::mutex> guard(rt->interruptLock);
        // Slots, pending exception, rejections, jobs, property ids and globals all hold persistent
        // roots, and these must be gone before JS_DestroyContext.
        rt->ReleaseSlots();
        rt->pending.reset();
        rt->unhandled.reset();
        JS::SetJobQueue(rt->cx, nullptr);
        rt->jobs.reset();
        rt->ids.clear();
        rt->contexts.clear();
        // Remaining external objects are finalized here, so host data they refer to must still be
        // valid at this point.
        JS_DestroyContext(rt->cx);
        rt->cx = nullptr;
    }
    // Outside the guarded block, because the mutex is a member and must be unlocked before it is
    // destroyed.
    delete rt;
    --gLiveRuntimes;
    return JsNoError;
}

JsErrorCode JsCreateContext(JsRuntimeHandle runtime, void*, JsContextRef* newContext) {
    API_NOT_NULL(runtime);
    API_NOT_NULL(newContext);
    auto* rt = static_cast<Runtime*>(runtime);
    if (rt->owner != std::this_thread::get_id()) return JsErrorWrongThread;
    JS::RealmOptions options;
    // The new context is not entered; the caller does that with JsSetCurrentContext. There is no
    // call to free a single context: it lives until the runtime is disposed.
    JS::RootedObject global(
        rt->cx, JS_NewGlobalObject(rt->cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global) {
        JS_ClearPendingException(rt->cx);
        return JsErrorOutOfMemory;
    }
    Context& ctx = rt->contexts.emplace_back();
    ctx.runtime = rt;
    ctx.global = std::make_unique<JS::PersistentRooted<JSObject*>>(rt->cx, global);
    *newContext = &ctx;
    return JsNoError;
}

JsErrorCode JsSetCurrentContext(JsContextRef context) {
    auto* ctx = static_cast<Context*>(context);
    // Tested before the old context is left, so a refused call changes nothing.
    if (ctx && ctx->runtime->owner != std::this_thread::get_id()) return JsErrorWrongThread;
    // The old realm is left before the new one is entered, also when both belong to one runtime,
    // so outerRealm is not overwritten while in use. A null context stops after this step.
    if (tCurrent) {
        Runtime* old = tCurrent->runtime;
        JS::LeaveRealm(old->cx, old->outerRealm);
        old->current = nullptr;
        tCurrent = nullptr;
    }
    if (ctx) {
        Runtime* rt = ctx->runtime;
        rt->outerRealm = JS::EnterRealm(rt->cx, ctx->global->get());
        rt->current = ctx;
        tCurrent = ctx;
    }
    return JsNoError;
}

JsErrorCode JsGetCurrentContext(JsContextRef* currentContext) {
    API_NOT_NULL(currentContext);
    *currentContext = tCurrent;
    return JsNoError;
}

// Idle work is not offered: the next tick is given as 0 and the result is an error code that
// callers have to expect.
JsErrorCode JsIdle(unsigned int* nextIdleTick) {
    if (nextIdleTick) *nextIdleTick = 0;
    return JsErrorIdleNotEnabled;
}

JsErrorCode JsStartDebugging(void*) {
    return JsErrorNotImplemented;
}

JsErrorCode JsSetInterruptCallback(JsRuntimeHandle runtime, JsInterruptCallback callback,
                                   void* callbackState) {
    API_NOT_NULL(runtime);
    auto* rt = static_cast<Runtime*>(runtime);
    if (rt->owner != std::this_thread::get_id()) return JsErrorWrongThread;
    // Callback and state are a pair that InterruptTrampoline reads on the owner thread, so the
    // thread check above stands in for a lock. A null callback switches the handling off.
    rt->onInterrupt = callback;
    rt->interruptState = callbackState;
    return JsNoError;
}

JsErrorCode JsRequestInterrupt(JsRuntimeHandle runtime) {
    API_NOT_NULL(runtime);
    auto* rt = static_cast<Runtime*>(runtime);
    std::lock_guard<std::mutex> guard(rt->interruptLock);
    // Merely leaves a request; the callback runs later on the thread executing the script, when
    // the engine next polls for interrupts.
    if (rt->cx) JS_RequestInterruptCallback(rt->cx);
    return JsNoError;
}

JsErrorCode JsRunScript(const char16_t* script, JsSourceContext, const char16_t* sourceUrl,
                        JsValueRef* result) {
    API_CURRENT(rt);
    API_NOT_NULL(script);
    if (result) *result = nullptr;
    // No script runs while an exception waits to be collected. Otherwise a second failure would be
    // dropped by TakeEngineException and the old one reported for it.
    if (rt->hasPending) return JsErrorInExceptionState;
    JSContext* cx = rt->cx;
    // Kept in a local because the compile options hold the pointer and not a copy.
    const std::string url = sourceUrl ? Utf16ToUtf8(sourceUrl) : std::string();
    JS::CompileOptions options(cx);
    options.setFileAndLine(url.c_str(), 1);
    JS::SourceText<char16_t> source;
    // Borrowed means the engine reads the caller's buffer in place, so it must stay unchanged
    // until compilation ends. The length comes from the terminating zero.
    if (!source.init(cx, script, std::char_traits<char16_t>::length(script), JS::SourceOwnership::Borrowed))
        return TakeEngineException(rt, JsErrorOutOfMemory);
    JS::RootedScript compiled(cx, JS::Compile(cx, options, source));
    // Syntax errors get their own code; a failure while running gives JsErrorScriptException or
    // JsErrorScriptTerminated.
    if (!compiled) return TakeEngineException(rt, JsErrorScriptCompile);
    JS::RootedValue value(cx);
    if (!JS_ExecuteScript(cx, compiled, &value)) return TakeEngineException(rt);
    if (result) return PushResult(rt, value, result);
    return JsNoError;
}

JsErrorCode JsCallFunction(JsValueRef function, JsValueRef* arguments, unsigned short argumentCount,
                           JsValueRef* result) {
    API_CURRENT(rt);
    API_NOT_NULL(function);
    if (result) *result = nullptr;
    if (argumentCount == 0 || !arguments) return JsErrorInvalidArgument;  // `this` is required
    if (rt->hasPending) return JsErrorInExceptionState;
    JSContext* cx = rt->cx;
    // Callee, `this` and arguments are copied into roots, since the called code may collect
    // garbage and natives it runs push and pop handles.
    JS::RootedValue callee(cx, ValueOf(function));
    if (!callee.isObject() || !JS::IsCallable(&callee.toObject())) return JsErrorInvalidArgument;
    JS::RootedValue thisv(cx, ValueOf(arguments[0]));
    JS::RootedValueVector argv(cx);
    // Entry 0 is `this`, so a count of 3 calls the function with two arguments.
    for (unsigned i = 1; i < argumentCount; ++i) {
        if (!arguments[i]) return JsErrorNullArgument;
        if (!argv.append(ValueOf(arguments[i]))) return JsErrorOutOfMemory;
    }
    JS::RootedValue value(cx);
    if (!JS::Call(cx, thisv, callee, JS::HandleValueArray(argv), &value)) return TakeEngineException(rt);
    if (result) return PushResult(rt, value, result);
    return JsNoError;
}

JsErrorCode JsRunPendingJobs() {
    API_CURRENT(rt);
    if (rt->hasPending) return JsErrorInExceptionState;
    JSContext* cx = rt->cx;
    if (!rt->jobs->RunQueued()) {
        // The failing job is gone but the rest remain queued, so the host can collect the
        // exception and call again to continue.
        if (JS_IsExceptionPending(cx)) return TakeEngineException(rt);
        rt->jobs->Clear();  // stopped: what the stopped script queued does not run later
        return JsErrorScriptTerminated;
    }
    ObjectVector& unhandled = rt->unhandled->get();
    if (unhandled.empty()) return JsNoError;
    // Reports one rejection per call, the oldest first. It is removed before being reported, so
    // repeated calls, with the exception collected between them, work through the list until
    // JsNoError.
    JS::RootedObject promise(cx, unhandled[0]);
    unhandled.erase(unhandled.begin());
    JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
    // Gives a place for a rejection whose reason is not an Error; an Error's own location is
    // preferred by LocateException.
    JS::RootedObject site(cx, JS::GetPromiseResolutionSite(promise));
    SetPending(rt, reason, site);
    return JsErrorScriptException;
}

JsErrorCode JsHasException(bool* hasException) {
    API_CURRENT(rt);
    API_NOT_NULL(hasException);
    *hasException = rt->hasPending;
    return JsNoError;
}

JsErrorCode JsGetAndClearException(JsValueRef* exception) {
    API_CURRENT(rt);
    API_NOT_NULL(exception);
    *exception = nullptr;
    if (!rt->hasPending) return JsErrorInvalidArgument;
    // Pushed before the pending state is cleared, so the exception is still there to collect if no
    // handle can be made.
    if (JsErrorCode c = PushResult(rt, rt->pending->get(), exception); c != 0) return c;
    rt->hasPending = false;
    rt->pending->setUndefined();
    rt->lastFile = std::move(rt->pendingFile);
    rt->lastLine = rt->pendingLine;
    // A moved-from string has an unspecified content, so it is emptied explicitly.
    rt->pendingFile.clear();
    rt->pendingLine = 0;
    return JsNoError;
}

JsErrorCode JsSetException(JsValueRef exception) {
    API_CURRENT(rt);
    API_NOT_NULL(exception);
    // Replaces an exception already pending. Inside a native it is thrown into the script when the
    // native returns; the stack captured below locates values that are not Errors.
    JS::RootedValue value(rt->cx, ValueOf(exception));
    JS::RootedObject stack(rt->cx);
    if (!JS::CaptureCurrentStack(rt->cx, &stack)) JS_ClearPendingException(rt->cx);
    SetPending(rt, value, stack);
    return JsNoError;
}

JsErrorCode JsCreateError(JsValueRef message, JsValueRef* error) {
    API_CURRENT(rt);
    API_NOT_NULL(message);
    API_NOT_NULL(error);
    JSContext* cx = rt->cx;
    const JS::Value& m = ValueOf(message);
    if (!m.isString()) return JsErrorInvalidArgument;
    JS::RootedString text(cx, m.toString());
    JS::RootedValue value(cx);
    // Makes the Error without raising it; JsSetException does that. The message must already be a
    // string, nothing is converted.
    if (!MakeError(cx, text, &value)) {
        JS_ClearPendingException(cx);
        return JsErrorOutOfMemory;
    }
    return PushResult(rt, value, error);
}

JsErrorCode JsGetLastExceptionLocation(std::u16string* file, unsigned int* line) {
    API_CURRENT(rt);
    if (file) *file = rt->lastFile;
    if (line) *line = rt->lastLine;
    return JsNoError;
}

JsErrorCode JsGetGlobalObject(JsValueRef* globalObject) {
    API_CURRENT(rt);
    API_NOT_NULL(globalObject);
    return PushResult(rt, JS::ObjectValue(*rt->current->global->get()), globalObject);
}

JsErrorCode JsCreateObject(JsValueRef* object) {
    API_CURRENT(rt);
    API_NOT_NULL(object);
    JSObject* obj = JS_NewPlainObject(rt->cx);
    if (!obj) {
        JS_ClearPendingException(rt->cx);
        return JsErrorOutOfMemory;
    }
    return PushResult(rt, JS::ObjectValue(*obj), object);
}

JsErrorCode JsCreateArray(unsigned int length, JsValueRef* result) {
    API_CURRENT(rt);
    API_NOT_NULL(result);
    JSObject* obj = JS::NewArrayObject(rt->cx, length);
    if (!obj) {
        JS_ClearPendingException(rt->cx);
        return JsErrorOutOfMemory;
    }
    return PushResult(rt, JS::ObjectValue(*obj), result);
}

void JsSetNativeName(JsNativeFunction nativeFunction, const std::u16string& name) {
    // A native named "load" reports "load: out of memory" when it throws bad_alloc. Naming it
    // again replaces the text; a null function or empty name is ignored.
    if (nativeFunction && !name.empty()) OutOfMemoryTexts()[nativeFunction] = name + u": out of memory";
}

JsErrorCode JsCreateFunction(JsNativeFunction nativeFunction, void* callbackState, JsValueRef* function) {
    API_CURRENT(rt);
    API_NOT_NULL(nativeFunction);
    API_NOT_NULL(function);
    // The same function with another state is another native. Repeating a pair reuses its index,
    // though each call still makes a new function object.
    const auto key = std::make_pair(nativeFunction, callbackState);
    int index;
    if (auto it = rt->nativeIndex.find(key); it != rt->nativeIndex.end()) {
        index = it->second;
    } else {
        index = static_cast<int>(rt->natives.size());
        rt->natives.push_back(key);
        rt->nativeIndex.emplace(key, index);
    }
    // Index 2047 is the last to use the pool; 2048 and up share ReservedTrampoline and need the
    // index stored in the function below.
    const bool pooled = index < kPooledNatives;
    // Host functions may be called with `new`, as constructors (the callback sees the flag).
    JSFunction* fn =
        pooled ? JS_NewFunction(rt->cx, kPool[static_cast<std::size_t>(index)], 0, JSFUN_CONSTRUCTOR, nullptr)
               : js::NewFunctionWithReserved(rt->cx, ReservedTrampoline, 0, JSFUN_CONSTRUCTOR, nullptr);
    if (!fn) {
        JS_ClearPendingException(rt->cx);
        return JsErrorOutOfMemory;
    }
    JSObject* obj = JS_GetFunctionObject(fn);
    if (!pooled) js::SetFunctionNativeReserved(obj, 0, JS::Int32Value(index));
    return PushResult(rt, JS::ObjectValue(*obj), function);
}

JsErrorCode JsCreateExternalObject(void* data, JsFinalizeCallback finalizeCallback, JsValueRef* object) {
    API_CURRENT(rt);
    API_NOT_NULL(object);
    JSObject* obj = JS_NewObject(rt->cx, &kExternalClass);
    if (!obj) {
        JS_ClearPendingException(rt->cx);
        return JsErrorOutOfMemory;
    }
    // From here the object owns the record and the callback will run at its collection. If
    // creating the object failed above, the callback is not called and the data remains the
    // caller's.
    JS::SetReservedSlot(obj, 0, JS::PrivateValue(new ExternalData{data, finalizeCallback}));
    return PushResult(rt, JS::ObjectValue(*obj), object);
}

JsErrorCode JsGetExternalData(JsValueRef object, void** externalData) {
    API_CURRENT(rt);
    API_NOT_NULL(externalData);
    JS::RootedObject obj(rt->cx);
    if (JsErrorCode c = ToObject(object, &obj); c != 0) return c;
    // Must precede the slot read: another class may have no such slot, or hold something else
    // there.
    if (JS::GetClass(obj) != &kExternalClass) return JsErrorInvalidArgument;
    *externalData = static_cast<ExternalData*>(JS::GetReservedSlot(obj, 0).toPrivate())->data;
    return JsNoError;
}

JsErrorCode JsGetPropertyIdFromName(const char16_t* name, JsPropertyIdRef* propertyId) {
    API_CURRENT(rt);
    API_NOT_NULL(name);
    API_NOT_NULL(propertyId);
    std::u16string key(name);
    // One name yields one id pointer per runtime, so callers can keep it and compare it until the
    // runtime is disposed.
    if (auto it = rt->ids.find(key); it != rt->ids.end()) {
        *propertyId = it->second.get();
        return JsNoError;
    }
    JSContext* cx = rt->cx;
    JS::RootedString atom(cx, JS_AtomizeUCStringN(cx, key.data(), key.size()));
    JS::RootedId id(cx);
    if (!atom || !JS_StringToId(cx, atom, &id)) {
        JS_ClearPendingException(cx);
        return JsErrorOutOfMemory;
    }
    auto stored = std::make_unique<JS::PersistentRooted<jsid>>(cx, id);
    *propertyId = stored.get();
    rt->ids.emplace(std::move(key), std::move(stored));
    return JsNoError;
}

JsErrorCode JsGetProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef* value) {
    API_CURRENT(rt);
    API_NOT_NULL(propertyId);
    API_NOT_NULL(value);
    *value = nullptr;
    JS::RootedObject obj(rt->cx);
    if (JsErrorCode c = ToObject(object, &obj); c != 0) return c;
    if (rt->hasPending) return JsErrorInExceptionState;
    JS::RootedId id(rt->cx, static_cast<JS::PersistentRooted<jsid>*>(propertyId)->get());
    JS::RootedValue v(rt->cx);
    // The lookup can run a getter or proxy code in script, which is why a pending exception is
    // refused first and a failure is taken over as a script exception.
    if (!JS_GetPropertyById(rt->cx, obj, id, &v)) return TakeEngineException(rt);
    return PushResult(rt, v, value);
}

JsErrorCode JsSetProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef value, bool) {
    API_CURRENT(rt);
    API_NOT_NULL(propertyId);
    API_NOT_NULL(value);
    JS::RootedObject obj(rt->cx);
    if (JsErrorCode c = ToObject(object, &obj); c != 0) return c;
    if (rt->hasPending) return JsErrorInExceptionState;
    JS::RootedId id(rt->cx, static_cast<JS::PersistentRooted<jsid>*>(propertyId)->get());
    // Copied to a root because a setter may run script. The last parameter of this function is
    // ignored.
    JS::RootedValue v(rt->cx, ValueOf(value));
    if (!JS_SetPropertyById(rt->cx, obj, id, v)) return TakeEngineException(rt);
    return JsNoError;
}

JsErrorCode JsHasProperty(JsValueRef object, JsPropertyIdRef propertyId, bool* hasProperty) {
    API_CURRENT(rt);
    API_NOT_NULL(propertyId);
    API_NOT_NULL(hasProperty);
    JS::RootedObject obj(rt->cx);
    if (JsErrorCode c = ToObject(object, &obj); c != 0) return c;
    if (rt->hasPending) return JsErrorInExceptionState;
    JS::RootedId id(rt->cx, static_cast<JS::PersistentRooted<jsid>*>(propertyId)->get());
    // Inherited properties count as well, as with the `in` operator.
    if (!JS_HasPropertyById(rt->cx, obj, id, hasProperty)) return TakeEngineException(rt);
    return JsNoError;
}

JsErrorCode JsGetIndexedProperty(JsValueRef object, JsValueRef index, JsValueRef* result) {
    API_CURRENT(rt);
    API_NOT_NULL(index);
    API_NOT_NULL(result);
    *result = nullptr;
    JS::RootedObject obj(rt->cx);
    if (JsErrorCode c = ToObject(object, &obj); c != 0) return c;
    if (rt->hasPending) return JsErrorInExceptionState;
    JS::RootedValue key(rt->cx, ValueOf(index));
    JS::RootedId id(rt->cx);
    JS::RootedValue v(rt->cx);
    // The index may be any value: 3 and "3" name the same property, and an object is turned into a
    // key by its own conversion, which can throw.
    if (!JS_ValueToId(rt->cx, key, &id) || !JS_GetPropertyById(rt->cx, obj, id, &v))
        return TakeEngineException(rt);
    return PushResult(rt, v, result);
}

JsErrorCode JsSetIndexedProperty(JsValueRef object, JsValueRef index, JsValueRef value) {
    API_CURRENT(rt);
    API_NOT_NULL(index);
    API_NOT_NULL(value);
    JS::RootedObject obj(rt->cx);
    if (JsErrorCode c = ToObject(object, &obj); c != 0) return c;
    if (rt->hasPending) return JsErrorInExceptionState;
    JS::RootedValue key(rt->cx, ValueOf(index));
    // Rooted before the key is converted, since that conversion can run script and collect
    // garbage.
    JS::RootedValue v(rt->cx, ValueOf(value));
    JS::RootedId id(rt->cx);
    if (!JS_ValueToId(rt->cx, key, &id) || !JS_SetPropertyById(rt->cx, obj, id, v))
        return TakeEngineException(rt);
    return JsNoError;
}

JsErrorCode JsGetUndefinedValue(JsValueRef* undefinedValue) {
    API_CURRENT(rt);
    API_NOT_NULL(undefinedValue);
    return PushResult(rt, JS::UndefinedValue(), undefinedValue);
}

JsErrorCode JsGetNullValue(JsValueRef* nullValue) {
    API_CURRENT(rt);
    API_NOT_NULL(nullValue);
    return PushResult(rt, JS::NullValue(), nullValue);
}

JsErrorCode JsGetTrueValue(JsValueRef* trueValue) {
    return JsBoolToBoolean(true, trueValue);
}
JsErrorCode JsGetFalseValue(JsValueRef* falseValue) {
    return JsBoolToBoolean(false, falseValue);
}

JsErrorCode JsGetValueType(JsValueRef value, JsValueType* type) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    API_NOT_NULL(type);
    const JS::Value& v = ValueOf(value);
    if (v.isUndefined())
        *type = JsUndefined;
    else if (v.isNull())
        *type = JsNull;
    else if (v.isNumber())
        *type = JsNumber;
    else if (v.isString())
        *type = JsString;
    else if (v.isBoolean())
        *type = JsBoolean;
    else if (v.isSymbol())
        *type = JsSymbol;
    else if (v.isBigInt())
        *type = JsBigInt;
    else {
        // The order decides where several tests could hold: a callable object is a function first,
        // then come arrays, then Errors, and whatever is left is a plain object.
        JS::RootedObject obj(rt->cx, &v.toObject());
        bool isArray = false;
        if (JS::IsCallable(obj))
            *type = JsFunction;
        else if (JS::IsArrayObject(rt->cx, obj, &isArray) && isArray)
            *type = JsArray;
        else if (JS_ErrorFromException(rt->cx, obj))
            *type = JsError;
        else
            *type = JsObject;
        // The object tests may leave an engine exception behind; the type is still answered, so it
        // is cleared and not left for the next call.
        JS_ClearPendingException(rt->cx);
    }
    return JsNoError;
}

JsErrorCode JsStrictEquals(JsValueRef object1, JsValueRef object2, bool* result) {
    API_CURRENT(rt);
    API_NOT_NULL(object1);
    API_NOT_NULL(object2);
    API_NOT_NULL(result);
    JS::RootedValue a(rt->cx, ValueOf(object1)), b(rt->cx, ValueOf(object2));
    // Follows `===`, so NaN differs from itself. It can fail because comparing strings may need
    // memory.
    if (!JS::StrictlyEqual(rt->cx, a, b, result)) return TakeEngineException(rt);
    return JsNoError;
}

JsErrorCode JsBoolToBoolean(bool value, JsValueRef* booleanValue) {
    API_CURRENT(rt);
    API_NOT_NULL(booleanValue);
    return PushResult(rt, JS::BooleanValue(value), booleanValue);
}

JsErrorCode JsBooleanToBool(JsValueRef value, bool* boolValue) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    API_NOT_NULL(boolValue);
    const JS::Value& v = ValueOf(value);
    // Reads without converting: 0 or an empty string is an invalid argument here and not false.
    if (!v.isBoolean()) return JsErrorInvalidArgument;
    *boolValue = v.toBoolean();
    return JsNoError;
}

JsErrorCode JsDoubleToNumber(double doubleValue, JsValueRef* value) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    return PushResult(rt, NumberOf(doubleValue), value);
}

JsErrorCode JsIntToNumber(int intValue, JsValueRef* value) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    return PushResult(rt, JS::Int32Value(intValue), value);
}

JsErrorCode JsNumberToDouble(JsValueRef value, double* doubleValue) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    API_NOT_NULL(doubleValue);
    const JS::Value& v = ValueOf(value);
    if (!v.isNumber()) return JsErrorInvalidArgument;
    *doubleValue = v.toNumber();
    return JsNoError;
}

JsErrorCode JsPointerToString(const char16_t* stringValue, std::size_t stringLength, JsValueRef* value) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    // The length rules, so zeros inside the text are kept. A null pointer is accepted with length
    // 0 and gives the empty string.
    if (!stringValue && stringLength) return JsErrorNullArgument;
    JSString* str =
        stringLength ? JS_NewUCStringCopyN(rt->cx, stringValue, stringLength) : JS_GetEmptyString(rt->cx);
    if (!str) {
        JS_ClearPendingException(rt->cx);
        return JsErrorOutOfMemory;
    }
    return PushResult(rt, JS::StringValue(str), value);
}

JsErrorCode JsStringToPointer(JsValueRef value, const char16_t** stringValue, std::size_t* stringLength) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    API_NOT_NULL(stringValue);
    API_NOT_NULL(stringLength);
    const JS::Value& v = ValueOf(value);
    if (!v.isString()) return JsErrorInvalidArgument;
    JSString* str = v.toString();
    if (IsArgument(value)) {
        // The text lives until the native that received the argument returns.
        const JS::Value* where = &v;
        ArgumentText* entry = nullptr;
        // Searched from the newest entry back, as those of the running native are usually at the
        // end.
        for (auto it = rt->argumentTexts.rbegin(); it != rt->argumentTexts.rend() && !entry; ++it)
            if ((*it)->where == where) entry = it->get();
        if (!entry) {
            auto made = std::make_unique<ArgumentText>(ArgumentText{where, CopyString(rt->cx, str)});
            // A size that differs from the string's is how CopyString shows failure; nothing is
            // cached then.
            if (made->text.size() != JS_GetStringLength(str)) {
                JS_ClearPendingException(rt->cx);
                return JsErrorOutOfMemory;
            }
            // The entry is held by pointer, so the text given out does not move when the vector
            // grows or other entries are erased.
            entry = made.get();
            rt->argumentTexts.push_back(std::move(made));
        }
        *stringValue = entry->text.c_str();
        *stringLength = entry->text.size();
        return JsNoError;
    }
    Slot* slot = SlotOf(value);
    // Starts with serial 0, which no filled slot has, so the first read always copies.
    if (!slot->text) slot->text = std::make_unique<std::pair<std::uint64_t, std::u16string>>(0, u"");
    auto& [serial, text] = *slot->text;
    // If the text was copied at push 7 and the slot now holds push 12, it is copied anew; a second
    // read at push 12 returns the same pointer without copying.
    if (serial != slot->serial) {
        text.assign(JS_GetStringLength(str), u'\0');
        if (!text.empty() &&
            !JS_CopyStringChars(rt->cx, mozilla::Range<char16_t>(text.data(), text.size()), str)) {
            JS_ClearPendingException(rt->cx);
            text.clear();
            // Marks the cache as invalid, so a later call tries the copy again instead of
            // returning the emptied text.
            serial = 0;
            return JsErrorOutOfMemory;
        }
        serial = slot->serial;
    }
    *stringValue = text.c_str();
    *stringLength = text.size();
    return JsNoError;
}

JsErrorCode JsConvertValueToString(JsValueRef value, JsValueRef* stringValue) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    API_NOT_NULL(stringValue);
    *stringValue = nullptr;
    if (rt->hasPending) return JsErrorInExceptionState;
    JS::RootedValue v(rt->cx, ValueOf(value));
    // Objects are converted through their own methods, so script may run here and throw; a symbol
    // also gives an exception.
    JSString* str = JS::ToString(rt->cx, v);
    if (!str) return TakeEngineException(rt);
    return PushResult(rt, JS::StringValue(str), stringValue);
}

JsErrorCode JsConvertValueToNumber(JsValueRef value, JsValueRef* numberValue) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    API_NOT_NULL(numberValue);
    *numberValue = nullptr;
    if (rt->hasPending) return JsErrorInExceptionState;
    JS::RootedValue v(rt->cx, ValueOf(value));
    double d = 0;
    // Text that is no number gives NaN without an error, while symbols and big integers raise an
    // exception.
    if (!JS::ToNumber(rt->cx, v, &d)) return TakeEngineException(rt);
    return PushResult(rt, NumberOf(d), numberValue);
}

JsErrorCode JsValueToVariant(JsValueRef value, VARIANT* variant) {
    API_CURRENT(rt);
    API_NOT_NULL(value);
    API_NOT_NULL(variant);
    const JS::Value& v = ValueOf(value);
    VARIANT out;
    if (v.isUndefined()) {
        out.vt = VT_EMPTY;
    } else if (v.isNull()) {
        out.vt = VT_NULL;
    } else if (v.isBoolean()) {
        out = VARIANT::Bool(v.toBoolean());
    } else if (v.isNumber()) {
        const double d = v.toNumber();
        // Whole numbers become integers where they fit: 3.0 gives an Int, 3e9 a VT_UI4, while 2.5,
        // 4294967296, -3e9, NaN and the infinities remain doubles. -0 passes the first test and
        // loses its sign.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0) {
            out = VARIANT::Int(static_cast<std::int32_t>(d));
        } else if (std::isfinite(d) && d == std::trunc(d) && d > 0 && d <= 4294967295.0) {
            out.vt = VT_UI4;
            out.llVal = static_cast<std::int64_t>(d);
        } else {
            out = VARIANT::Double(d);
        }
    } else if (v.isString()) {
        out.vt = VT_BSTR;
        out.bstrVal = CopyString(rt->cx, v.toString());
    } else if (v.isObject()) {
        // The type tag is all an object yields; no reference to it is stored, and JsVariantToValue
        // rejects such a variant.
        out.vt = VT_DISPATCH;
    } else {
        return JsErrorInvalidArgument;  // symbols and big integers have no variant form
    }
    *variant = std::move(out);
    return JsNoError;
}

JsErrorCode JsVariantToValue(const VARIANT* variant, JsValueRef* value) {
    API_NOT_NULL(variant);
    // A missing current context or null output is detected by the functions called here, so this
    // one tests just the variant.
    switch (variant->vt) {
        case VT_EMPTY:
            return JsGetUndefinedValue(value);
        case VT_NULL:
            return JsGetNullValue(value);
        case VT_BOOL:
            return JsBoolToBoolean(variant->boolVal != VARIANT_FALSE, value);
        case VT_I1:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_I8:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_UINT:
        case VT_UI8:
            // All integer types are read from the 64-bit member and pass through double, so values
            // beyond 2^53 in magnitude may be rounded.
            return JsDoubleToNumber(static_cast<double>(variant->llVal), value);
        case VT_R4:
        case VT_R8:
            return JsDoubleToNumber(variant->dblVal, value);
        case VT_BSTR:
            return JsPointerToString(variant->bstrVal.data(), variant->bstrVal.size(), value);
        default:
            return JsErrorInvalidArgument;
    }
}

JsHandleScope::JsHandleScope() : m_pRuntime(nullptr), m_nMark(0) {
    // Remembers the runtime as well as the mark, so the destructor pops the right stack even if
    // the current context has changed. Without a context the scope does nothing.
    if (tCurrent) {
        m_pRuntime = tCurrent->runtime;
        m_nMark = tCurrent->runtime->top;
    }
}

JsHandleScope::~JsHandleScope() {
    // Every handle pushed since the constructor becomes invalid, so a value needed later must be
    // stored in an object or a root first. The runtime must outlive the scope.
    if (m_pRuntime) static_cast<Runtime*>(m_pRuntime)->PopTo(m_nMark);
}

namespace {

bool PlainIncrement(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A missing or non-numeric argument counts as 0, so the result is 1. The function works on the
    // call's values directly, without Dispatch, handles or the interface's pending exception.
    const double v = args.get(0).isNumber() ? args[0].toNumber() : 0.0;
    args.rval().setNumber(v + 1);
    return true;
}

}  // namespace

JsErrorCode JsDefinePlainIncrement(JsValueRef object, const char16_t* name) {
    API_CURRENT(rt);
    API_NOT_NULL(name);
    JS::RootedObject obj(rt->cx);
    if (JsErrorCode c = ToObject(object, &obj); c != 0) return c;
    const std::u16string key(name);
    // The engine gets the function itself, so it takes no index in natives and no pool entry. It
    // is enumerable and reports a length of 1.
    if (!JS_DefineUCFunction(rt->cx, obj, key.data(), key.size(), PlainIncrement, 1, JSPROP_ENUMERATE)) {
        JS_ClearPendingException(rt->cx);
        return JsErrorOutOfMemory;
    }
    return JsNoError;
}
