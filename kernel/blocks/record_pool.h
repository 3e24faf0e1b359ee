// A pool of records with stable addresses: records live in fixed-size chunks that are never
// moved or shrunk, so records made one after another sit next to each other in memory.
// Freed records are reused first. Not thread-safe: creation and deletion run on the engine thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <vector>

template <class T, std::size_t ChunkSize = 1024>
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool() { DestroyAll(); }

    // A default-constructed record. The free list always has room for every slot, so that
    // Destroy never allocates: memory running out shows here, never while records are freed.
    T* Create() {
        Slot* slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (chunks_.empty() || used_ == ChunkSize) {
                const std::size_t slots = (chunks_.size() + 1) * ChunkSize;
                if (free_.capacity() < slots) free_.reserve(std::max(slots, 2 * free_.capacity()));
                chunks_.reserve(chunks_.size() + 1);
                chunks_.emplace_back(static_cast<Slot*>(
                    ::operator new (sizeof(Slot) * ChunkSize, std::align_val_t{alignof(Slot)})));
                used_ = 0;
            }
            slot = &chunks_.back()[used_++];
        }
        try {
            T* record = ::new (slot->bytes) T();
            ++live_;
            return record;
        } catch (...) {
            free_.push_back(slot);  // within the capacity kept
            throw;
        }
    }

    // Destroys a record made by this pool; its slot is reused by a later Create.
    void Destroy(T* record) {
        if (!record) return;
        record->~T();
        free_.push_back(reinterpret_cast<Slot*>(record));  // within the capacity kept
        --live_;
    }

    // Destroys every live record, linked anywhere or not, and frees the chunks.
    void DestroyAll() {
        std::sort(free_.begin(), free_.end(), std::less<Slot*>());
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const std::size_t used = c + 1 == chunks_.size() ? used_ : ChunkSize;
            for (std::size_t i = 0; i < used; ++i) {
                Slot* slot = &chunks_[c][i];
                if (!std::binary_search(free_.begin(), free_.end(), slot, std::less<Slot*>()))
                    reinterpret_cast<T*>(slot->bytes)->~T();
            }
        }
        chunks_.clear();
        free_.clear();
        used_ = ChunkSize;
        live_ = 0;
    }

    std::size_t LiveCount() const { return live_; }

private:
    // A record pointer is its slot's address; a slot on the free list holds no record.
    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    struct ChunkDelete {
        void operator()(Slot* p) const { ::operator delete (p, std::align_val_t{alignof(Slot)}); }
    };
    std::vector<std::unique_ptr<Slot[], ChunkDelete>> chunks_;
    std::vector<Slot*> free_;
    std::size_t used_ = ChunkSize;
    std::size_t live_ = 0;
};
