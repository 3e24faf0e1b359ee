// Work sharing over the static parts of a team's loop. Each thread works through its own part a
// chunk at a time, so that it keeps mostly to its own region of the data, then takes chunks from
// the parts of the others that are still at work, so that a thread held up by its share or by
// its core does not hold up the team. A part is open to the others once its owner has opened it
// in the current walk (walk numbers, release/acquire); chunks are claimed by one atomic step on
// the part's cursor. No thread waits for another before the end of the region.
#pragma once

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace kelmor {

// The part [begin, end) of count items that a static schedule gives thread t of threads.
inline void Static_Part(long count, int threads, int t, long* begin, long* end) {
    const long chunk = count / threads, extra = count % threads;
    *begin = t * chunk + std::min<long>(t, extra);
    *end = *begin + chunk + (t < extra ? 1 : 0);
}

class Team_Parts {
public:
    // On one thread, before the team's region: room for `threads` parts; the walk's number.
    uint64_t Begin_Walk(std::size_t threads) {
        if (count_ < threads) {
            parts_.reset(new Part[threads]);
            count_ = threads;
        }
        return ++walks_;
    }

    // Thread t opens its part, items [start, start + length), in walk `walk`.
    void Open(int t, long start, long length, uint64_t walk) {
        Part& part = parts_[static_cast<std::size_t>(t)];
        part.Start = start;
        part.Length = length;
        part.Next.store(0, std::memory_order_relaxed);
        part.Ready.store(walk, std::memory_order_release);
    }

    // Thread t's turn in a team of `threads` parts: part t, then the others' that are open, a
    // chunk at a time; range(begin, end) for each chunk claimed, or range(begin, end, partEnd)
    // where the range takes the end of the chunk's part too (the items up to it are the part's,
    // for loads ahead across the chunk's end).
    template <class Range>
    void Work(int threads, int t, uint64_t walk, long chunk, Range&& range) {
        for (int v = 0; v < threads; ++v) {
            Part& part = parts_[static_cast<std::size_t>((t + v) % threads)];
            if (part.Ready.load(std::memory_order_acquire) != walk) continue;  // its owner has not begun
            const long partEnd = part.Start + part.Length;
            for (;;) {
                const long from = part.Next.fetch_add(chunk, std::memory_order_relaxed);
                if (from >= part.Length) break;
                Call(range, part.Start + from, part.Start + std::min(part.Length, from + chunk), partEnd);
            }
        }
    }

    // The calling thread's share of a loop over items [0, count), inside the team's region: its
    // static part, opened and worked as above, or the whole loop (one part) on a team of one.
    template <class Range>
    void Share(long count, uint64_t walk, long chunk, Range&& range) {
        const int threads = omp_get_num_threads(), t = omp_get_thread_num();
        if (threads == 1) {
            Call(range, 0L, count, count);
            return;
        }
        long begin, end;
        Static_Part(count, threads, t, &begin, &end);
        Open(t, begin, end - begin, walk);
        Work(threads, t, walk, chunk, range);
    }

    // As Share, for a loop cut into `parts` static parts whatever the team's size (at most
    // `parts`): each thread opens a run of the parts and works them first, then the others'.
    // The chunks are those of a team of `parts`.
    template <class Range>
    void Share(long count, int parts, uint64_t walk, long chunk, Range&& range) {
        const int threads = omp_get_num_threads(), t = omp_get_thread_num();
        if (parts == 1) {
            Call(range, 0L, count, count);
            return;
        }
        long first, last;
        Static_Part(parts, threads, t, &first, &last);
        for (long p = first; p < last; ++p) {
            long begin, end;
            Static_Part(count, parts, static_cast<int>(p), &begin, &end);
            Open(static_cast<int>(p), begin, end - begin, walk);
        }
        Work(parts, static_cast<int>(first), walk, chunk, range);
    }

    // The loop over items [0, count) as a team of `threads` would cut it, walked by the calling
    // thread alone: each static part in turn, a chunk at a time.
    template <class Range>
    static void Walk_Alone(long count, int threads, long chunk, Range&& range) {
        for (int t = 0; t < threads; ++t) {
            long begin, end;
            Static_Part(count, threads, t, &begin, &end);
            for (long from = begin; from < end; from += chunk)
                Call(range, from, std::min(end, from + chunk), end);
        }
    }

private:
    // range(begin, end, partEnd) where the range takes the part's end, else range(begin, end).
    template <class Range>
    static void Call(Range& range, long begin, long end, long partEnd) {
        if constexpr (std::is_invocable_v<Range&, long, long, long>)
            range(begin, end, partEnd);
        else
            range(begin, end);
    }

    struct alignas(64) Part {
        std::atomic<long> Next{0};
        std::atomic<uint64_t> Ready{0};
        long Start = 0;
        long Length = 0;
    };
    std::unique_ptr<Part[]> parts_;
    std::size_t count_ = 0;
    uint64_t walks_ = 0;
};

}  // namespace kelmor
