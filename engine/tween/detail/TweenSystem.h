// Runs every tween of an engine in the tweens phase of the frame: a pool of records weakly bound to
// their targets, handed out to game code as Tweener handles. Tweens that simply run are stepped in lane
// groups; the rest (delays, loop ends, completions, callbacks each step) one by one in start order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/detail/HandlePool.h"
#include "engine/core/detail/System.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/detail/TweenLaneGroup.h"
#include "engine/tween/detail/TweenRecord.h"
#include "engine/tween/detail/TweenWriterBank.h"

namespace qe {

class TweenSystem : public System {
  public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The tween system of the current engine, or null when it runs none.
    static TweenSystem* Current();
    // The same, for starting a tween: without a system it says so once per engine, since a tween
    // that silently never moves is hard to notice.
    static TweenSystem* ForStart();
    // The system a handle was issued by, or null once it is gone.
    static TweenSystem* ById(uint32_t id);

    void OnAttach(Engine& engine) override;
    void Tweens(float scaledDeltaSeconds) override;

    // Starting. `owner` is the object whose property the tween writes; it is also the tween's target.
    Tweener StartProperty(Object* owner, const TweenProperty& property, const glm::vec4& endValue,
                          float durationSeconds);
    // Follows `offsets` (relative to the value at the start; the last must be zero so the tween ends
    // where it began), reaching offset i at `segmentEnds[i]` of the duration, each segment eased.
    Tweener StartPath(Object* owner, const TweenProperty& property, std::span<const glm::vec4> offsets,
                      std::span<const float> segmentEnds, float durationSeconds);
    // Between a getter and a setter given by game code, the value carried as a vec4.
    Tweener StartCustom(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                        const glm::vec4& endValue, float durationSeconds);
    // From a given start, without reading anything: a virtual value handed to `setter` every frame.
    Tweener StartValue(const glm::vec4& from, const glm::vec4& to, float durationSeconds,
                       std::function<void(const glm::vec4&)> setter);
    // The same with a writer of its own type, kept as it is (no std::function), which running tweens
    // call inline. A Float writer takes a float, a Vec4 writer a const glm::vec4&.
    template <TweenValueKind Kind, class Writer>
    Tweener StartCustomWith(std::function<glm::vec4()> getter, Writer writer, const glm::vec4& endValue,
                            float durationSeconds) {
        const uint32_t i = AcquireWith(Bank<Writer, Kind>(), std::move(writer), nullptr, durationSeconds);
        Rec(i).end = endValue;
        ExtrasOf(i).get = std::move(getter);
        return HandleOf(i);
    }
    template <TweenValueKind Kind, class Writer>
    Tweener StartValueWith(const glm::vec4& from, const glm::vec4& to, float durationSeconds, Writer writer) {
        const uint32_t i = AcquireWith(Bank<Writer, Kind>(), std::move(writer), nullptr, durationSeconds);
        TweenRecord& r = Rec(i);
        r.fixedStart = true;
        r.start = from;
        r.end = to;
        return HandleOf(i);
    }

    // By target; each returns how many tweens it ended.
    int Kill(Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(Object* target) const;
    size_t activeCount() const;
    // Records in the pool, live or free: what the game has needed at most at once.
    size_t poolSize() const { return pool_.Capacity(); }

    uint32_t id() const { return id_; }

  private:
    struct Started {
        uint32_t index, generation;
    };

    // Handles reach their record through these; nothing else does.
    friend class Tweener;
    // The live record a handle names (or null), and its extras.
    TweenRecord* Find(uint32_t index, uint32_t generation);
    const TweenRecord* Find(uint32_t index, uint32_t generation) const;
    TweenExtras& ExtrasOf(uint32_t index) { return Chunk(index).extras[index & kChunkMask]; }
    void KillOne(uint32_t index, bool complete);
    void CompleteOne(uint32_t index);
    // Sets a callback of a record, keeping the one it replaces alive if it may be running.
    void SetCallback(std::function<void()>& slot, std::function<void()> callback);

    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunkMask = kChunkSize - 1;

    // The parts of a tween live in parallel arrays. Chunks never move, so references stay valid while
    // callbacks start more tweens.
    struct RecordChunk {
        TweenRecord records[kChunkSize];
        TweenExtras extras[kChunkSize];
    };
    RecordChunk& Chunk(uint32_t i) const { return *chunks_[i >> kChunkBits]; }
    TweenRecord& Rec(uint32_t i) { return Chunk(i).records[i & kChunkMask]; }
    const TweenRecord& Rec(uint32_t i) const { return Chunk(i).records[i & kChunkMask]; }

    // The bank of one writer type, made on first use.
    template <class Writer, TweenValueKind Kind>
    TweenWriterBankOf<Writer, Kind>& Bank() {
        static const uint32_t type = NextBankType();
        if (type >= banks_.size()) banks_.resize(type + 1);
        if (!banks_[type]) banks_[type] = std::make_unique<TweenWriterBankOf<Writer, Kind>>();
        return static_cast<TweenWriterBankOf<Writer, Kind>&>(*banks_[type]);
    }
    static uint32_t NextBankType();
    template <class Writer, TweenValueKind Kind>
    uint32_t AcquireWith(TweenWriterBankOf<Writer, Kind>& bank, Writer&& writer, Object* owner,
                         float durationSeconds) {
        const uint32_t slot = bank.Add(std::forward<Writer>(writer));
        const uint32_t i = Acquire(owner, durationSeconds);
        Rec(i).bank = &bank;
        Rec(i).writerSlot = slot;
        return i;
    }
    // A fresh record, live from this frame on; `owner` is also its target.
    uint32_t Acquire(Object* owner, float durationSeconds);
    Tweener HandleOf(uint32_t i) const;
    void Begin(uint32_t i);
    void ApplyEdge(uint32_t i, double fraction, bool backwards);
    // Steps one tween by `dt` seconds of its own clock; returns the time left over when it completed.
    double Advance(uint32_t i, double dt);
    void Finish(uint32_t i, double leftoverSeconds);
    void Release(uint32_t i);
    void Reset(uint32_t i);  // back to a free record's defaults
    void Write(uint32_t i, glm::vec4 value);

    // Lanes. A tween runs in one while it is started, playing, off a path, with no update callback and
    // inside its current loop; anything else takes it out (Park) to be stepped one by one, and the
    // sweep at the end of the frame puts it back in.
    bool Runnable(const TweenRecord& r) const;
    void Activate(uint32_t i);
    // `ending`: the tween is being killed or completed, and nothing of its lane may be written after.
    void Park(uint32_t i, bool ending = false);
    TweenLaneGroup& GroupFor(const TweenLaneKey& key);
    // After the groups stepped: hands the tweens of due lanes back to the one-by-one list.
    void CollectDue();
    double PositionOf(const TweenRecord& r) const;
    // Every live tween, laned or not, in start order.
    void CollectLive(std::vector<Started>& out, const Handle* target) const;
    // A live record of this generation (the generation also catches a slot reused since).
    bool Alive(uint32_t i, uint32_t generation) const {
        return Rec(i).state == TweenRecord::State::Alive && pool_.Generation(i) == generation;
    }
    // Returns dead records to the pool; does nothing while tween code is on the stack.
    void Sweep();

    uint32_t id_;
    Engine* engine_ = nullptr;
    // Writers outlive the records that name them and the groups that call them.
    std::vector<std::unique_ptr<TweenWriterBank>> banks_;
    std::vector<std::unique_ptr<TweenLaneGroup>> groups_;
    std::vector<std::unique_ptr<RecordChunk>> chunks_;
    HandlePool<> pool_;            // the records' indices and generations
    std::vector<uint32_t> swept_;  // scratch of Sweep
    // Live records outside lanes and dead-but-unswept ones, in start order unless activeUnsorted_.
    std::vector<uint32_t> active_;
    bool activeUnsorted_ = false;
    bool lanesStepping_ = false;  // from the first group's step until their due lanes are handed back
    size_t laned_ = 0;            // live records in lanes
    uint64_t nextSequence_ = 0;
    std::vector<Started> startedInCompletion_;
    std::vector<std::function<void()>> retired_;  // replaced callbacks, kept until tween code unwinds
    size_t deadCount_ = 0;
    int busy_ = 0;        // tween code is on the stack: dead records keep their callbacks until it unwinds
    int completing_ = 0;  // inside completion callbacks: tweens started there get the leftover time
    long frame_ = 0;
};

}  // namespace qe
