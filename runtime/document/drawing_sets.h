// Drawing sets: free points, lines and polygons that the script binding, the kernel and the
// meshing plug-in draw into the model view. The model document creates one set of each kind with
// itself and deletes them with itself. Writers (any thread) change a set only under m_csLock and
// set m_bDirty before they release it; the display part rebuilds the set's buffer on the GUI
// thread under the same lock and clears the flag. No other lock is taken while a set lock is held.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

struct CDrawLine {
    float x0 = 0, y0 = 0, z0 = 0;
    float x1 = 0, y1 = 0, z1 = 0;
    std::uint8_t r = 0, g = 0, b = 0;  // colour of the whole line
};

struct CDrawPoint {
    float x = 0, y = 0, z = 0;
    std::uint8_t r = 0, g = 0, b = 0;
};

// A filled polygon of at least three vertices; colour i (red + green * 256 + blue * 65536) belongs
// to vertex i, the last colour also to every vertex beyond the list.
struct CDrawPolygon {
    std::vector<float> m_vVertices;        // x, y, z per vertex
    std::vector<std::uint32_t> m_vColors;  // at least one

    std::size_t GetVertexCount() const { return m_vVertices.size() / 3; }
    std::uint32_t GetVertexColor(std::size_t vertex) const {
        if (m_vColors.empty()) return 0;
        return m_vColors[vertex < m_vColors.size() ? vertex : m_vColors.size() - 1];
    }
};

// Items in the order they were added.
template <class T>
class CDrawList : public std::list<T> {
public:
    std::uint64_t GetCount() const { return this->size(); }
};

template <class T>
struct CDrawSet {
    std::atomic<bool> m_bDirty{false};
    CDrawList<T> m_lstItems;
    std::mutex m_csLock;

    CDrawSet() = default;
    CDrawSet(const CDrawSet&) = delete;
    CDrawSet& operator=(const CDrawSet&) = delete;

    // The writers' protocol: append or empty under the lock, then mark the set changed.
    void Add(const T& item) {
        std::lock_guard lock(m_csLock);
        m_lstItems.push_back(item);
        m_bDirty = true;
    }
    void Clear() {
        std::lock_guard lock(m_csLock);
        m_lstItems.clear();
        m_bDirty = true;
    }
    // Empties the set and fills it with items in one locked section: readers see old or new only.
    template <class It>
    void Replace(It first, It last) {
        std::lock_guard lock(m_csLock);
        m_lstItems.assign(first, last);
        m_bDirty = true;
    }
};

using CDrawLineSet = CDrawSet<CDrawLine>;
using CDrawPolygonSet = CDrawSet<CDrawPolygon>;

struct CDrawPointSet : CDrawSet<CDrawPoint> {
    float m_fPointSize = 5.0f;  // pixels; nothing changes it
};
