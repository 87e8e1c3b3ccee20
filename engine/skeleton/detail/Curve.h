// How a keyframe eases into the next one: straight, held until the next key, or a cubic Bézier
// over normalised time and value (the handles of a CSS-style cubic-bezier).
#pragma once

namespace qe {

class Curve {
  public:
    enum class Kind { Linear, Stepped, Bezier };

    static Curve Linear() { return Curve(); }
    static Curve Stepped() {
        Curve c;
        c.kind_ = Kind::Stepped;
        return c;
    }
    // Handles (cx1, cy1) and (cx2, cy2); the x values are clamped to [0, 1] so time never runs back.
    static Curve Bezier(float cx1, float cy1, float cx2, float cy2);

    Kind kind() const { return kind_; }
    // The eased fraction of the way to the next key at `fraction` of the time between the keys.
    float Evaluate(float fraction) const;

  private:
    Kind kind_ = Kind::Linear;
    float cx1_ = 0.0f, cy1_ = 0.0f, cx2_ = 1.0f, cy2_ = 1.0f;
};

}  // namespace qe
