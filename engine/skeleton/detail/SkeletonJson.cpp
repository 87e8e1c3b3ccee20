// The skeleton loader: bones, slots, skins and declared events; animations are read by AnimationJson.
#include "engine/skeleton/detail/SkeletonJson.h"

#include <cmath>

#include "engine/assets/Json.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/Affine2.h"
#include "engine/skeleton/detail/AnimationJson.h"

namespace qe {

using nlohmann::json;

// Turns skeleton JSON into a shared SkeletonData, reporting faulty entries and carrying on with
// the rest. A file goes through ReadFile, ReadText and Read in turn; an unreadable file, text that
// does not parse or a root that is not an object ends in null. Read takes the sections in order of
// dependency, whatever their order in the file, because slots name bones, skins name slots and
// animations refer to what came before. Names are turned into indices as the lists grow, so an
// index is a position among the accepted entries, not among those in the file.
SkeletonJson::SkeletonJson(std::string source, SpriteLookup sprites)
    : report_(std::move(source)), sprites_(std::move(sprites)) {}

std::shared_ptr<SkeletonData> SkeletonJson::ReadFile(const std::string& file, const std::string& name) {
    std::string text, error;
    if (!ReadFileBytes(file, text, kMaxFileBytes, error)) {
        report_.Error("", error);
        return nullptr;
    }
    return ReadText(text, name);
}

std::shared_ptr<SkeletonData> SkeletonJson::ReadText(std::string_view text, const std::string& name) {
    json root;
    std::string error;
    if (!ParseJson(text, root, error)) {
        report_.Error("", error);
        return nullptr;
    }
    return Read(root, name);
}

std::shared_ptr<SkeletonData> SkeletonJson::Read(const json& root, const std::string& name) {
    if (!root.is_object()) {
        report_.Error("", "a skeleton file holds one JSON object");
        return nullptr;
    }
    report_.UnknownFields(root, {"version", "bones", "slots", "skins", "events", "animations"}, "");
    // A missing version passes quietly. Any value other than the integer 1, even 1.0, is reported,
    // and reading goes on.
    if (auto v = root.find("version"); v != root.end() && !(v->is_number_integer() && v->get<int>() == 1))
        report_.Error("", "version expects 1; read as version 1");
    auto data = std::make_shared<SkeletonData>(name, report_.source());
    // Finds a top-level section. An absent one gives null without a report and one of the wrong
    // type gives null with a report; either way its reader is not called and that part of the data
    // stays as it was.
    auto section = [&](const char* key, bool array) -> const json* {
        auto it = root.find(key);
        if (it == root.end()) return nullptr;
        if (array ? it->is_array() : it->is_object()) return &*it;
        report_.Error("", std::string(key) + (array ? " expects a list" : " expects an object"));
        return nullptr;
    };
    if (const json* j = section("bones", true)) ReadBones(*j, *data);
    if (const json* j = section("slots", true)) ReadSlots(*j, *data);
    // The default skin always exists, so attachment lookups need no special case.
    data->skins_.clear();
    // Built from the final slot count, so it must come after ReadSlots: ReadSkin uses slot indices
    // directly as positions in bySlot_.
    data->skins_.push_back(std::make_unique<Skin>("default", data->slots_.size()));
    data->skinIndex_ = {{"default", 0}};
    if (const json* j = section("skins", false)) ReadSkins(*j, *data);
    CheckSetupAttachments(*data);
    if (const json* j = section("events", false)) ReadEvents(*j, *data);
    if (const json* j = section("animations", false)) ReadAnimations(*j, *data);
    return data;
}

// Appends the accepted bones in file order. The rule to keep is that a parent's index is lower
// than its child's, since Skeleton::UpdateWorldTransform poses the bones in a single forward pass.
void SkeletonJson::ReadBones(const json& bones, SkeletonData& data) {
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string item = "bone " + std::to_string(i);
        const json& b = bones[i];
        // Counts accepted bones only, and is tested before an entry is read, so a list of exactly
        // kMaxBones bones gives no report.
        if (data.bones_.size() == kMaxBones) {
            report_.Error("", "more than " + std::to_string(kMaxBones) + " bones; the rest are left out");
            return;
        }
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string() ||
            b["name"].get<std::string>().empty()) {
            report_.Error(item, "a bone is an object with a \"name\" text; left out");
            continue;
        }
        BoneData bone;
        bone.name = b["name"].get<std::string>();
        // From here on, messages name the bone instead of giving its position in the list.
        item = Quoted("bone", bone.name);
        if (data.boneIndex_.count(bone.name)) {
            report_.Error(item, "declared twice; the second is left out");
            continue;
        }
        report_.UnknownFields(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"},
                              item);
        // The position the bone is about to take. With three entries of which the second is left
        // out, the third gets index 1, not 2.
        bone.index = static_cast<int>(data.bones_.size());
        if (auto p = b.find("parent"); p != b.end() && !p->is_null()) {
            // A bone is registered only at the end of its own pass, so naming itself or a later
            // bone as parent finds nothing, and cycles cannot form.
            int parent = p->is_string() ? data.FindBoneIndex(p->get<std::string>()) : -1;
            if (parent < 0)
                report_.Error(
                    item, "parent " + p->dump() + " is not a bone declared before it; posed as a root bone");
            bone.parent = parent;
        }
        report_.Number(b, "x", bone.x, item);
        report_.Number(b, "y", bone.y, item);
        report_.Number(b, "rotation", bone.rotationDegrees, item);
        report_.Number(b, "scaleX", bone.scaleX, item);
        report_.Number(b, "scaleY", bone.scaleY, item);
        report_.Number(b, "length", bone.length, item);
        // Must come before the push below, which moves the name out of `bone`.
        data.boneIndex_[bone.name] = bone.index;
        data.bones_.push_back(std::move(bone));
    }
}

// File order becomes draw order, back to front. Bones must be read first, because each slot's bone
// name is turned into an index here.
void SkeletonJson::ReadSlots(const json& slots, SkeletonData& data) {
    for (size_t i = 0; i < slots.size(); ++i) {
        std::string item = "slot " + std::to_string(i);
        const json& s = slots[i];
        if (data.slots_.size() == kMaxSlots) {
            report_.Error("", "more than " + std::to_string(kMaxSlots) + " slots; the rest are left out");
            return;
        }
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get<std::string>().empty()) {
            report_.Error(item, "a slot is an object with a \"name\" text; left out");
            continue;
        }
        SlotData slot;
        slot.name = s["name"].get<std::string>();
        item = Quoted("slot", slot.name);
        if (data.slotIndex_.count(slot.name)) {
            report_.Error(item, "declared twice; the second is left out");
            continue;
        }
        report_.UnknownFields(s, {"name", "bone", "color", "attachment"}, item);
        auto bone = s.find("bone");
        // A missing bone, a value that is not text and an unknown name all end as -1. Unlike a
        // bone with a bad parent, which is kept as a root, such a slot is dropped, so each stored
        // slot has a valid bone index.
        slot.bone = bone != s.end() && bone->is_string() ? data.FindBoneIndex(bone->get<std::string>()) : -1;
        if (slot.bone < 0) {
            report_.Error(item, bone == s.end() ? "has no bone; left out"
                                                : "bone " + bone->dump() + " does not exist; left out");
            continue;
        }
        report_.ColorField(s, "color", slot.color, item);
        // Only the name is stored, as skins are not read yet; CheckSetupAttachments looks at it
        // later.
        if (auto a = s.find("attachment"); a != s.end() && !a->is_null()) {
            if (a->is_string())
                slot.attachment = a->get<std::string>();
            else
                report_.Error(item, "attachment expects a name or null");
        }
        slot.index = static_cast<int>(data.slots_.size());
        data.slotIndex_[slot.name] = slot.index;
        data.slots_.push_back(std::move(slot));
    }
}

void SkeletonJson::ReadSkins(const json& skins, SkeletonData& data) {
    // The default skin first, so that skins_[0] is the default whatever the order in the file.
    if (auto d = skins.find("default"); d != skins.end()) ReadSkin("default", *d, data);
    for (auto it = skins.begin(); it != skins.end(); ++it) {
        if (it.key() == "default") continue;
        // The count includes the default skin, which exists even when the file does not declare
        // it, so it takes one place of the limit.
        if (data.skins_.size() == kMaxSkins) {
            report_.Error("", "more than " + std::to_string(kMaxSkins) + " skins; the rest are left out");
            return;
        }
        if (it.key().empty()) {
            report_.Error("", "a skin needs a name; left out");
            continue;
        }
        // The skin is registered before it is read because ReadSkin finds its target by name, and
        // at() throws for a name not in the map. A skin whose value is not an object therefore
        // stays as an empty skin that can still be chosen.
        data.skinIndex_[it.key()] = static_cast<int>(data.skins_.size());
        data.skins_.push_back(std::make_unique<Skin>(it.key(), data.slots_.size()));
        ReadSkin(it.key(), it.value(), data);
    }
}

// Fills a skin that is already registered, going through its slots and then each slot's
// attachments. A faulty slot or attachment is skipped without losing the others.
void SkeletonJson::ReadSkin(const std::string& name, const json& skin, SkeletonData& data) {
    std::string skinItem = Quoted("skin", name);
    if (!skin.is_object()) {
        report_.Error(skinItem, "expects an object of slots");
        return;
    }
    Skin& target = *data.skins_[data.skinIndex_.at(name)];
    // Runs across all slots of the skin and counts rejected attachments too, so the limit bounds
    // the work done as well as what is stored.
    size_t count = 0;
    for (auto slotIt = skin.begin(); slotIt != skin.end(); ++slotIt) {
        std::string slotItem = skinItem + ", " + Quoted("slot", slotIt.key());
        int slot = data.FindSlotIndex(slotIt.key());
        if (slot < 0) {
            report_.Error(slotItem, "no such slot; its attachments are left out");
            continue;
        }
        if (!slotIt->is_object()) {
            report_.Error(slotItem, "expects an object of attachments");
            continue;
        }
        for (auto a = slotIt->begin(); a != slotIt->end(); ++a) {
            if (++count > kMaxAttachmentsPerSkin) {
                report_.Error(skinItem, "more than " + std::to_string(kMaxAttachmentsPerSkin) +
                                            " attachments; the rest are left out");
                return;
            }
            std::string item = slotItem + ", " + Quoted("attachment", a.key());
            // Made anew for each entry, so no field carries over from the attachment before it.
            SpriteAttachment attachment;
            if (a.key().empty())
                report_.Error(slotItem, "an attachment needs a name; left out");
            else if (ReadAttachment(a.key(), a.value(), item, attachment))
                target.bySlot_[slot][a.key()] = std::move(attachment);
        }
    }
}

// Reads the fields, finds the sprite, then works out the corners from both. False means the
// attachment must not be stored; a missing sprite still returns true, so the name can be found in
// the skin although nothing is drawn.
bool SkeletonJson::ReadAttachment(const std::string& name, const json& j, const std::string& item,
                                  SpriteAttachment& out) {
    if (!j.is_object()) {
        report_.Error(item, "expects an object; left out");
        return false;
    }
    report_.UnknownFields(
        j, {"type", "sprite", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "color"}, item);
    // No type at all is taken as a sprite.
    if (auto t = j.find("type"); t != j.end() && *t != "sprite") {
        report_.Error(item, "type " + t->dump() + " is not known (only \"sprite\"); left out");
        return false;
    }
    out.name = name;
    // The attachment's own name serves as the sprite path unless the "sprite" field gives another.
    out.spritePath = name;
    report_.Text(j, "sprite", out.spritePath, item);
    report_.Number(j, "x", out.x, item);
    report_.Number(j, "y", out.y, item);
    report_.Number(j, "rotation", out.rotationDegrees, item);
    report_.Number(j, "scaleX", out.scaleX, item);
    report_.Number(j, "scaleY", out.scaleY, item);
    report_.Number(j, "width", out.width, item);
    report_.Number(j, "height", out.height, item);
    report_.ColorField(j, "color", out.color, item);

    // Failed lookups are cached as null as well, so a missing sprite is searched for and reported
    // once per path, not once for each attachment that uses it.
    auto cached = spriteCache_.find(out.spritePath);
    if (cached == spriteCache_.end()) {
        std::shared_ptr<Sprite> sprite = sprites_ ? sprites_(out.spritePath) : nullptr;
        if (!sprite) report_.Error(item, "sprite '" + out.spritePath + "' not found; it draws nothing");
        cached = spriteCache_.emplace(out.spritePath, std::move(sprite)).first;
    }
    out.sprite = cached->second;
    // Without a sprite there is no size to work from, so corners and uv keep their defaults.
    if (!out.sprite) return true;

    glm::vec2 size = out.sprite->size();
    // Zero stands for the sprite's own size, on each axis separately: giving only a width
    // stretches the sprite and does not keep its proportions.
    if (out.width == 0.0f) out.width = size.x;
    if (out.height == 0.0f) out.height = size.y;
    // A 100 by 50 sprite with width 200 and no height gets a stretch of (2, 1), so a local x range
    // of -50 to 50 becomes -100 to 100 while y is unchanged. scaleX and scaleY then apply on top
    // of this.
    glm::vec2 stretch(out.width / size.x, out.height / size.y);
    glm::vec2 lo = out.sprite->localMin() * stretch, hi = out.sprite->localMax() * stretch;
    Affine2 place = Affine2::FromLocal(out.x, out.y, out.rotationDegrees, out.scaleX, out.scaleY);
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // The placement is baked in here: changing x, rotation or scale on the attachment afterwards
    // does not move its corners.
    for (int i = 0; i < 4; ++i) out.corners[i] = place.Apply(local[i]);
    out.uv = out.sprite->uvRect();
    return true;
}

// Only reports; the slot keeps its attachment name. Being in one skin is enough, so a slot can
// pass here and still start empty under a skin that lacks the attachment when the default skin
// lacks it too. It has to run after the skins are read.
void SkeletonJson::CheckSetupAttachments(const SkeletonData& data) {
    for (const SlotData& s : data.slots_) {
        if (s.attachment.empty()) continue;
        bool found = false;
        for (const auto& skin : data.skins_) found = found || skin->Find(s.index, s.attachment);
        if (!found)
            report_.Error(Quoted("slot", s.name),
                          "attachment '" + s.attachment + "' is in no skin; the slot starts empty");
    }
}

void SkeletonJson::ReadEvents(const json& events, SkeletonData& data) {
    for (auto it = events.begin(); it != events.end(); ++it) {
        if (data.events_.size() == kMaxEventTypes) {
            report_.Error("",
                          "more than " + std::to_string(kMaxEventTypes) + " events; the rest are left out");
            return;
        }
        std::string item = Quoted("event", it.key());
        if (it.key().empty()) {
            report_.Error("", "an event needs a name; left out");
            continue;
        }
        EventData e;
        e.name = it.key();
        // An event is declared whatever its value: null gives the defaults quietly, and any other
        // value that is not an object gives them with a report.
        if (it->is_object()) {
            report_.UnknownFields(*it, {"int", "float", "string", "volume"}, item);
            report_.Integer(*it, "int", e.intValue, item);
            report_.Number(*it, "float", e.floatValue, item);
            report_.Text(*it, "string", e.stringValue, item);
            report_.Number(*it, "volume", e.volume, item);
            // An out-of-range volume is reported and pulled to the nearest end, so 1.5 is stored
            // as 1.
            if (!(e.volume >= 0.0f && e.volume <= 1.0f)) {
                report_.Error(item, "volume expects 0 to 1");
                e.volume = std::clamp(e.volume, 0.0f, 1.0f);
            }
        } else if (!it->is_null()) {
            report_.Error(item, "expects an object of defaults");
        }
        data.eventIndex_[e.name] = static_cast<int>(data.events_.size());
        data.events_.push_back(std::move(e));
    }
}

void SkeletonJson::ReadAnimations(const json& animations, SkeletonData& data) {
    // The reader keeps references to `data` and the report, and needs bones, slots, skins and
    // events complete, which is why animations come last.
    AnimationJson reader(data, report_);
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        if (data.animations_.size() == kMaxAnimations) {
            report_.Error(
                "", "more than " + std::to_string(kMaxAnimations) + " animations; the rest are left out");
            return;
        }
        if (it.key().empty()) {
            report_.Error("", "an animation needs a name; left out");
            continue;
        }
        std::unique_ptr<Animation> animation = reader.Read(it.key(), it.value());
        // Read has already reported the reason. The index is taken only after this test, so a
        // rejected animation leaves no gap in the numbering.
        if (!animation) continue;
        data.animationIndex_[it.key()] = static_cast<int>(data.animations_.size());
        data.animations_.push_back(std::move(animation));
    }
}

}  // namespace qe
