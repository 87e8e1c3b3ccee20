// Where tweens' values go: one bank per type of writer (a property of an object, a setter given by game
// code), each writer in a slot that never moves, so a frame hands a whole block of values to writers
// of one known type and the call inlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace qe {

// What a writer takes: a float alone, or four components (vec2 and vec3 in the first ones, colours as
// r, g, b, a).
enum class TweenValueKind : uint8_t { Float, Vec4 };

// What a writer that writes to an object returns; any other return type is ignored.
enum class TweenWriteResult : uint8_t { Written, TargetGone };

// One block of values for a bank's writers. A lane whose time left is at most `dueBelowSeconds` is not
// written: its loop ends in this step (or it was dropped), and it joins `due`, as does one whose writer
// finds its object gone; one whose writer throws joins `failed` too. Lanes are numbered from `first`.
struct TweenWriteBlock {
    void* const* writers;  // each lane's writer, where the bank keeps it
    const double* remainingSeconds;
    size_t count;
    uint32_t first;
    double dueBelowSeconds;
    std::vector<uint32_t>* due;
    std::vector<uint32_t>* failed;
};

class TweenWriterBank {
  public:
    explicit TweenWriterBank(TweenValueKind kind) : kind_(kind) {}
    virtual ~TweenWriterBank() = default;
    TweenWriterBank(const TweenWriterBank&) = delete;
    TweenWriterBank& operator=(const TweenWriterBank&) = delete;

    TweenValueKind kind() const { return kind_; }
    // One value (a float writer takes x); false when what it writes to is gone.
    virtual bool WriteOne(uint32_t slot, const glm::vec4& value) = 0;
    // Writes values[k] through writer block.writers[k]. Only the call matching kind() does anything.
    virtual void WriteFloats(const TweenWriteBlock& block, const float* values) = 0;
    virtual void WriteVecs(const TweenWriteBlock& block, const glm::vec4* values) = 0;
    // Destroys the writer (and what it captured); the slot is then free for the next tween.
    virtual void Free(uint32_t slot) = 0;
    // Where the writer of `slot` lives; it does not move while the slot is taken.
    virtual void* Address(uint32_t slot) = 0;

  protected:
    static void ReportError(const char* what);  // null: not a std::exception

  private:
    TweenValueKind kind_;
};

// A built-in property: the owner found again through its handle on every write, so a destroyed owner
// is never touched.
struct TweenPropertyWriter {
    Handle owner;
    void (*write)(Object* owner, const glm::vec4& value) = nullptr;
    TweenWriteResult operator()(const glm::vec4& value) const {
        Object* o = ObjectTable::Global().Get(owner);
        if (!o) return TweenWriteResult::TargetGone;
        write(o, value);
        return TweenWriteResult::Written;
    }
};

// A setter that only a std::function can hold: the slow kind, called through its type erasure.
struct TweenFunctionWriter {
    std::function<void(const glm::vec4&)> set;
    void operator()(const glm::vec4& value) {
        if (set) set(value);
    }
};

template <class Writer, TweenValueKind Kind>
class TweenWriterBankOf final : public TweenWriterBank {
  public:
    using Value = std::conditional_t<Kind == TweenValueKind::Float, float, glm::vec4>;
    static_assert(std::is_invocable_v<Writer&, const Value&>, "the writer does not take this kind of value");

    TweenWriterBankOf() : TweenWriterBank(Kind) {}
    ~TweenWriterBankOf() override {
        for (uint32_t slot = 0; slot < live_.size(); ++slot)
            if (live_[slot]) Item(slot).~Writer();
    }

    uint32_t Add(Writer&& writer) {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<uint32_t>(live_.size());
            live_.push_back(0);
            if ((slot >> kChunkBits) == chunks_.size()) chunks_.push_back(std::make_unique<Chunk>());
        }
        new (&Item(slot)) Writer(std::move(writer));
        live_[slot] = 1;
        return slot;
    }

    bool WriteOne(uint32_t slot, const glm::vec4& value) override {
        if constexpr (Kind == TweenValueKind::Float)
            return Call(Item(slot), value.x);
        else
            return Call(Item(slot), value);
    }
    void* Address(uint32_t slot) override { return &Item(slot); }
    void WriteFloats(const TweenWriteBlock& block, const float* values) override {
        if constexpr (Kind == TweenValueKind::Float) WriteBlock(block, values);
    }
    void WriteVecs(const TweenWriteBlock& block, const glm::vec4* values) override {
        if constexpr (Kind == TweenValueKind::Vec4) WriteBlock(block, values);
    }
    void Free(uint32_t slot) override {
        // The writer's captures may start tweens as they go, which may add to this bank: chunks never
        // move, and the slot is offered again only once its writer is gone.
        if (!live_[slot]) return;
        live_[slot] = 0;
        Item(slot).~Writer();
        free_.push_back(slot);
    }

  private:
    static constexpr uint32_t kChunkBits = 9;
    // Writers packed at their own size, built and destroyed by hand as slots are taken and freed.
    union Cell {
        Cell() {}
        ~Cell() {}
        Writer writer;
    };
    struct Chunk {
        Cell cells[1u << kChunkBits];
    };

    // Found afresh on every call: a writer may start tweens that add chunks.
    Writer& Item(uint32_t slot) {
        return chunks_[slot >> kChunkBits]->cells[slot & ((1u << kChunkBits) - 1)].writer;
    }

    static bool Call(Writer& writer, const Value& value) {
        if constexpr (std::is_same_v<std::invoke_result_t<Writer&, const Value&>, TweenWriteResult>) {
            return writer(value) == TweenWriteResult::Written;
        } else {
            writer(value);
            return true;
        }
    }

    void WriteBlock(const TweenWriteBlock& b, const Value* values) {
        void* const* writers = b.writers;
        const double* remaining = b.remainingSeconds;
        const double dueBelow = b.dueBelowSeconds;
        const size_t count = b.count;
        for (size_t k = 0; k < count; ++k) {
            // Read afresh: a writer may drop a lane still to come.
            if (!(remaining[k] > dueBelow)) {
                b.due->push_back(b.first + static_cast<uint32_t>(k));
                continue;
            }
            try {
                if (!Call(*static_cast<Writer*>(writers[k]), values[k]))
                    b.due->push_back(b.first + static_cast<uint32_t>(k));
            } catch (const std::exception& e) {
                ReportError(e.what());
                Failed(b, k);
            } catch (...) {
                ReportError(nullptr);
                Failed(b, k);
            }
        }
    }
    static void Failed(const TweenWriteBlock& b, size_t k) {
        b.due->push_back(b.first + static_cast<uint32_t>(k));
        b.failed->push_back(b.first + static_cast<uint32_t>(k));
    }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint8_t> live_;  // per slot: holds a writer
    std::vector<uint32_t> free_;
};

}  // namespace qe
