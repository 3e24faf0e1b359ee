/*
 * Starts and replays per-thread logs of additions; Apply leaves the logs filled, so a second call
 * without Begin would add every value again.
 */
#include "kernel/core/ordered_sums.h"

namespace kelmor {

void Ordered_Value_Adds::Begin(int threads) {
    if (logs_.size() < static_cast<std::size_t>(threads)) logs_.resize(static_cast<std::size_t>(threads));
    for (Log& log : logs_) log.Items.clear();  // the capacity stays
    threads_ = threads;
}

void Ordered_Value_Adds::Apply() {
    for (int t = 0; t < threads_; ++t)
        for (const Item& item : logs_[static_cast<std::size_t>(t)].Items) *item.Target += item.Value;
}

}  // namespace kelmor
