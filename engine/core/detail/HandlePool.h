// Indices with generations, for handles that must read as stale once their slot is freed or reused.
// A pool may keep a small value beside each generation (the object a handle names), so validating a
// handle and reading what it names touch one slot.
// A slot's generation is odd while it is allocated and even while it is free (wrapping keeps the
// parity), so a freed id never validates again and the bump survives the slot's reuse; a zeroed id is
// never valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qe {

struct NoPayload {};

template <class Payload = NoPayload>
class HandlePool {
  public:
    // A free index (the most recently freed first) or a new one; its generation is then live.
    uint32_t Allocate() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back(Slot{});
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
        return index < slots_.size() && slots_[index].generation == generation && (generation & 1u);
    }
    bool Live(uint32_t index) const { return index < slots_.size() && (slots_[index].generation & 1u); }
    uint32_t Generation(uint32_t index) const { return slots_[index].generation; }
    // The value kept beside a slot's generation; it survives Free until the slot is allocated again.
    Payload& operator[](uint32_t index) { return slots_[index].payload; }
    const Payload& operator[](uint32_t index) const { return slots_[index].payload; }
    // Allocated indices; and every index ever made, live or free.
    size_t Count() const { return slots_.size() - free_.size(); }
    size_t Capacity() const { return slots_.size(); }

  private:
    struct Slot {
        uint32_t generation = 0;
        [[no_unique_address]] Payload payload{};
    };
    void Bump(uint32_t index) { ++slots_[index].generation; }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace qe
