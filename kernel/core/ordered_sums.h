// Sums of parallel loops in a fixed order, so that the same model on the same number of threads
// gives the same bits on every run: floating-point additions into shared values are never atomic.
//
// - Ordered_Static_Sums: a loop's scalar sums, each thread's partial over its static part, then the
//   partials in thread order.
// - Ordered_Value_Adds: additions into any doubles from a static loop, logged per thread and
//   applied in thread order after the loop.
// The additions into block nodes are in kernel/blocks/node_sums.h.
//
// Ownership: each pass owns its objects; their memory is kept between cycles (it grows with the
// model; the slot and map owners free theirs at their load reset). Engine thread only, outside
// team regions.
#pragma once

#include <omp.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "kernel/core/team_parts.h"
#include "kernel/core/team_size.h"

namespace kelmor {

// A thread's partial sums, a line each.
template <int N>
struct alignas(64) Padded_Sums {
    double Value[N] = {};
};

// sums[k] += the sum over i of what body(i, partial) adds to partial[k], for i in [0, count): the
// partials of the static parts of a team of omp_get_max_threads() threads when `parallel` (else
// one part), added in part order. The parts run on a team when the loop pays for it
// (Team_Pays(count, perThread)), a thread taking one part or a run of them when the free cores
// allow fewer threads, else on the calling thread one after another: the same bits.
template <int N, class Body>
void Ordered_Static_Sums(long count, bool parallel, double (&sums)[N], Body&& body,
                         long perThread = Team_Light_Items) {
    static std::vector<Padded_Sums<N>> partials;
    const int parts = parallel ? omp_get_max_threads() : 1;
    if (partials.size() < static_cast<std::size_t>(parts)) partials.resize(static_cast<std::size_t>(parts));
    const auto part = [&](int p) {
        long begin, end;
        Static_Part(count, parts, p, &begin, &end);
        double partial[N] = {};
        for (long i = begin; i < end; ++i) body(i, partial);
        for (int k = 0; k < N; ++k) partials[static_cast<std::size_t>(p)].Value[k] = partial[k];
    };
    if (parts > 1 && Team_Pays(count, perThread)) {
#pragma omp parallel num_threads(Team_Most())
        {
            long first, last;
            Static_Part(parts, omp_get_num_threads(), omp_get_thread_num(), &first, &last);
            for (long p = first; p < last; ++p) part(static_cast<int>(p));
        }
    } else {
        for (int p = 0; p < parts; ++p) part(p);
    }
    for (int p = 0; p < parts; ++p)
        for (int k = 0; k < N; ++k) sums[k] += partials[static_cast<std::size_t>(p)].Value[k];
}

// Per-thread logs of a team's static loop: each thread appends in loop order; after the region
// the items are visited thread 0 first, so the visit order is that of the loop run on one thread.
template <class Item>
class Thread_Logs {
public:
    // Before the team's region: room for the logs of `threads` threads, all empty (the capacity
    // stays).
    void Begin(int threads) {
        if (logs_.size() < static_cast<std::size_t>(threads)) logs_.resize(static_cast<std::size_t>(threads));
        for (Log& log : logs_) {
            log.Items.clear();
            log.Failed = false;
        }
        threads_ = threads;
    }
    // Thread t logs an item (inside the region). Memory running out there is noted, not thrown:
    // no exception may leave the region.
    void Push(int t, const Item& item) {
        Log& log = logs_[static_cast<std::size_t>(t)];
        try {
            log.Items.push_back(item);
        } catch (const std::bad_alloc&) {
            log.Failed = true;
        }
    }
    // After the region: visit(item) for every item in thread order; std::bad_alloc, with nothing
    // visited, when an item could not be logged.
    template <class Visit>
    void For_Each(Visit&& visit) const {
        for (int t = 0; t < threads_; ++t)
            if (logs_[static_cast<std::size_t>(t)].Failed) throw std::bad_alloc();
        for (int t = 0; t < threads_; ++t)
            for (const Item& item : logs_[static_cast<std::size_t>(t)].Items) visit(item);
    }

private:
    struct alignas(64) Log {
        std::vector<Item> Items;
        bool Failed = false;
    };
    std::vector<Log> logs_;
    int threads_ = 0;
};

// Additions into any doubles from a team's static loop (fracture-network nodes, block nodes
// reached through other records): each thread logs (target, value) in loop order; Apply adds the
// logs in thread order, so the sums are those of the loop run in order on one thread.
class Ordered_Value_Adds {
public:
    void Begin(int threads) { logs_.Begin(threads); }
    void Add(int t, double* target, double value) { logs_.Push(t, {target, value}); }
    void Apply() {
        logs_.For_Each([](const Item& item) { *item.Target += item.Value; });
    }

private:
    struct Item {
        double* Target;
        double Value;
    };
    Thread_Logs<Item> logs_;
};

}  // namespace kelmor
