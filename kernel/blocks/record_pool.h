// A pool of records with stable addresses: records live in fixed-size chunks that are never
// moved or shrunk, so records made one after another sit next to each other in memory.
// Freed records are reused first. Not thread-safe: creation and deletion run on the engine thread.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <class T, std::size_t ChunkSize = 1024>
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool() { ReleaseAll(); }

    // A default-constructed record.
    T* Create() {
        void* slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (chunks_.empty() || used_ == ChunkSize) {
                chunks_.emplace_back(static_cast<Slot*>(::operator new(sizeof(Slot) * ChunkSize, std::align_val_t{alignof(Slot)})));
                used_ = 0;
            }
            slot = &chunks_.back()[used_++];
        }
        ++live_;
        return ::new (slot) T();
    }

    void Destroy(T* record) {
        if (!record) return;
        record->~T();
        free_.push_back(record);
        --live_;
    }

    // Frees the chunks. Every record must have been destroyed already.
    void ReleaseAll() {
        chunks_.clear();
        free_.clear();
        used_ = ChunkSize;
        live_ = 0;
    }

    std::size_t LiveCount() const { return live_; }

private:
    struct alignas(T) Slot {
        unsigned char bytes[sizeof(T)];
    };
    struct ChunkDelete {
        void operator()(Slot* p) const { ::operator delete(p, std::align_val_t{alignof(Slot)}); }
    };
    std::vector<std::unique_ptr<Slot[], ChunkDelete>> chunks_;
    std::vector<void*> free_;
    std::size_t used_ = ChunkSize;
    std::size_t live_ = 0;
};
