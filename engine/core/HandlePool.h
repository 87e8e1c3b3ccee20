// Indices with generations, for handles that must read as stale once their slot is freed or reused.
// A slot's generation is odd while it is allocated and even while it is free (wrapping keeps the
// parity), so a freed id never validates again and the bump survives the slot's reuse; a zeroed id is
// never valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qe {

class HandlePool {
  public:
    // A free index (the most recently freed first) or a new one; its generation is then live.
    uint32_t Allocate() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(generations_.size());
            generations_.push_back(0);
        }
        Bump(index);
        return index;
    }
    // Ends `index`: every id naming it reads as stale from now on. Freeing a free index does nothing.
    void Free(uint32_t index) {
        if (!Live(index)) return;
        Bump(index);
        free_.push_back(index);
    }
    bool Valid(uint32_t index, uint32_t generation) const {
        return index < generations_.size() && generations_[index] == generation && (generation & 1u);
    }
    bool Live(uint32_t index) const { return index < generations_.size() && (generations_[index] & 1u); }
    uint32_t Generation(uint32_t index) const { return generations_[index]; }
    // Allocated indices; and every index ever made, live or free.
    size_t Count() const { return generations_.size() - free_.size(); }
    size_t Capacity() const { return generations_.size(); }

  private:
    void Bump(uint32_t index) { ++generations_[index]; }

    std::vector<uint32_t> generations_;
    std::vector<uint32_t> free_;
};

}  // namespace qe
