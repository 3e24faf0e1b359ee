// The growable contiguous array behind every array class of the runtime model. It is a
// std::vector, so callers may also index, size and resize it directly; the named operations
// below are the ones the model's array classes offer. Positions out of range are refused
// (Erase and Insert clamp nothing and change nothing for them).
#pragma once

#include <cstddef>
#include <vector>

namespace DemV {

template <class T>
class CModelArray : public std::vector<T> {
public:
    using std::vector<T>::vector;

    std::size_t GetSize() const { return this->size(); }
    // Grows with default records or shrinks.
    void SetSize(std::size_t n) { this->resize(n); }
    T* GetArray() { return this->empty() ? nullptr : this->data(); }
    const T* GetArray() const { return this->empty() ? nullptr : this->data(); }
    void Clear() { this->clear(); }
    // Removes positions first up to but not including last.
    void Erase(std::size_t first, std::size_t last) {
        if (first < last && last <= this->size()) this->erase(this->begin() + first, this->begin() + last);
    }
    // Inserts before position pos (pos == size appends).
    void Insert(std::size_t pos, const T& item) {
        if (pos <= this->size()) this->insert(this->begin() + pos, item);
    }
    void Add(const T& item) { this->push_back(item); }
};

}  // namespace DemV
