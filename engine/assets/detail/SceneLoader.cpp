// Object trees from data, and deep copies of live trees.
#include "engine/assets/detail/SceneLoader.h"

#include <cmath>
#include <functional>
#include <set>

#include "engine/assets/Json.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/LoadProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/detail/SceneSource.h"
#include "engine/platform/Log.h"

namespace qe {

namespace {

// Turns JSON object descriptions into live trees and copies live trees, both through the field
// tables that component types register. Builder walks the data depth first, making each object,
// then its components, then its children, and gathers errors and deferred reference fix-ups in a
// LoadContext. Scene loading, template building and cloning all build inside an
// Engine::ConstructionScope, link references once the tree is whole and activate it afterwards, so
// that order must hold. A bad entry is reported and skipped while the rest of the tree is still
// built.
const std::set<std::string> kObjectKeys = {"name",      "tag",        "layer",    "active",
                                           "transform", "components", "children", "prefab"};

// The world is 2048 units wide: these bounds are far beyond any layout, and keep what a parent's scale
// multiplies from data well inside a float and inside what physics can take.
constexpr double kMaxPositionUnits = 1e6;
constexpr double kMaxScale = 1e4;
constexpr double kMaxRotationDegrees = 1e6;

// WrongShape and OutOfRange stay apart so that the error line can tell a value of the wrong JSON
// kind from a number past its bound.
enum class VecRead { Ok, WrongShape, OutOfRange };

// The bound is checked on the double, before narrowing, so a number too large for a float is
// refused instead of becoming infinity. A value exactly at the bound passes, and out is untouched
// on failure.
VecRead ReadNumber(const nlohmann::json& j, double bound, float& out) {
    if (!j.is_number()) return VecRead::WrongShape;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > bound) return VecRead::OutOfRange;
    out = static_cast<float>(d);
    return VecRead::Ok;
}

// A lone number fills all three components, while a two-element array takes z from fill: with fill
// 1, 2 gives (2, 2, 2) and [2, 3] gives (2, 3, 1). Elements go through a local vector, so out
// keeps its old value if one of them fails.
VecRead ReadVec3(const nlohmann::json& j, glm::vec3& out, float fill, double bound) {
    if (j.is_number()) {
        float v;
        VecRead r = ReadNumber(j, bound, v);
        if (r == VecRead::Ok) out = glm::vec3(v);
        return r;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return VecRead::WrongShape;
    glm::vec3 v(fill);
    for (size_t i = 0; i < j.size(); ++i)
        if (VecRead r = ReadNumber(j[i], bound, v[static_cast<int>(i)]); r != VecRead::Ok) return r;
    out = v;
    return VecRead::Ok;
}

void ReportTransformValue(LoadContext& ctx, VecRead result, double bound, const char* shape) {
    if (result == VecRead::OutOfRange)
        ctx.Error("has a value of the wrong kind: each number must be finite and within " +
                  std::to_string(static_cast<long long>(bound)) + " either way");
    else
        ctx.Error(shape);
}

void ReadTransform(const nlohmann::json& j, Transform& t, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("transform is not an object");
        return;
    }
    // Each field is applied by itself, so a bad one leaves that part of the transform as it was
    // and the others still take effect.
    for (auto& [key, value] : j.items()) {
        ctx.field = "transform." + key;
        glm::vec3 v;
        if (key == "position") {
            VecRead r = ReadVec3(value, v, 0.0f, kMaxPositionUnits);
            if (r == VecRead::Ok)
                t.SetLocalPosition(v);
            else
                ReportTransformValue(ctx, r, kMaxPositionUnits, "expects [x, y] or [x, y, z]");
        } else if (key == "rotation") {
            VecRead r = VecRead::WrongShape;
            // A lone number must be caught before ReadVec3, which would spread it over all three
            // axes: 90 has to give (0, 0, 90), not (90, 90, 90).
            if (value.is_number()) {
                float z;
                if ((r = ReadNumber(value, kMaxRotationDegrees, z)) == VecRead::Ok)
                    t.SetLocalEulerAngles({0, 0, z});
            } else if ((r = ReadVec3(value, v, 0.0f, kMaxRotationDegrees)) == VecRead::Ok) {
                t.SetLocalEulerAngles(v);
            }
            if (r != VecRead::Ok)
                ReportTransformValue(ctx, r, kMaxRotationDegrees,
                                     "expects degrees about z, or [x, y, z] degrees");
        } else if (key == "scale") {
            // Fill is 1 here so that a flat [x, y] scale leaves z unscaled; 0 would flatten it.
            VecRead r = ReadVec3(value, v, 1.0f, kMaxScale);
            if (r == VecRead::Ok)
                t.SetLocalScale(v);
            else
                ReportTransformValue(ctx, r, kMaxScale, "expects a number, [x, y] or [x, y, z]");
        } else {
            ctx.Error("unknown transform field");
        }
    }
    ctx.field.clear();
}

class Builder {
  public:
    Builder(Engine& e, LoadContext& ctx) : engine_(e), ctx_(ctx) {}

    // Builds one object and, by recursion, everything below it; null means the entry is not an
    // object or its template could not be built. parentPath serves error lines alone, and an empty
    // one marks a root: Arm under Player is reported as Player/Arm.
    GameObject* Build(const nlohmann::json& j, Transform* parent, const std::string& parentPath) {
        if (!j.is_object()) {
            ctx_.objectPath = parentPath;
            ctx_.field.clear();
            ctx_.Error("an object entry is not a JSON object");
            return nullptr;
        }
        std::string name = "GameObject";
        if (j.contains("name")) {
            if (j["name"].is_string()) name = j["name"].get<std::string>();
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx_.objectPath = path;
        ctx_.field.clear();

        GameObject* go = nullptr;
        if (j.contains("prefab")) {
            // The template's tree comes first and the instance's own keys are applied over it
            // below: tag, layer, active state and transform values replace the template's, while
            // components and children are added to those it brought.
            go = BuildPrefabInstance(j["prefab"], parent);
            if (!go) return nullptr;
            // Renamed only when the entry gives a name; otherwise the template's root would lose
            // its own name to the "GameObject" default.
            if (j.contains("name") && j["name"].is_string()) go->SetName(name);
            ctx_.objectPath = path;
        } else {
            go = engine_.CreateObject(name);
            if (parent) go->transform().SetParent(parent, false);
        }
        for (auto& [key, value] : j.items()) {
            ctx_.field = key;
            // Checking against the known set gets a misspelt key reported. The keys for transform,
            // components, children and prefab pass through this loop untouched and are handled
            // outside it.
            if (!kObjectKeys.count(key)) {
                ctx_.Error("unknown object field");
            } else if (key == "name" && !value.is_string()) {
                ctx_.Error("expects a text");
            } else if (key == "tag") {
                if (value.is_string())
                    go->SetTag(value.get<std::string>());
                else
                    ctx_.Error("expects a text");
            } else if (key == "layer") {
                // The range is tested as int64_t before narrowing to int: 4294967296 would
                // otherwise wrap to 0 and pass as a layer.
                if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < 32)
                    go->SetLayer(static_cast<int>(value.get<int64_t>()));
                else if (value.is_string() && LayerMask::NameToLayer(value.get<std::string>()) >= 0)
                    go->SetLayer(LayerMask::NameToLayer(value.get<std::string>()));
                else
                    ctx_.Error("expects a layer name or a number from 0 to 31");
            } else if (key == "active") {
                if (value.is_boolean())
                    go->SetActive(value.get<bool>());
                else
                    ctx_.Error("expects true or false");
            }
        }
        ctx_.field.clear();
        // Transform, components and children follow in this fixed order whatever the order of keys
        // in the data, so an object's own components exist before its children are built.
        if (j.contains("transform")) ReadTransform(j["transform"], go->transform(), ctx_);
        if (j.contains("components")) {
            if (!j["components"].is_array()) {
                ctx_.field = "components";
                ctx_.Error("expects a list");
            } else {
                for (auto& cj : j["components"]) {
                    ctx_.objectPath = path;
                    BuildComponent(cj, go);
                }
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                ctx_.objectPath = path;
                ctx_.field = "children";
                ctx_.Error("expects a list");
            } else {
                // A child that cannot be built has already been reported and yields null, so the
                // result is not needed and its siblings are still built.
                for (auto& child : j["children"]) Build(child, &go->transform(), path);
            }
        }
        return go;
    }

  private:
    void BuildComponent(const nlohmann::json& cj, GameObject* go) {
        ctx_.field.clear();
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx_.Error("a component entry needs a \"type\" text");
            return;
        }
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        // An abstract type is registered without a factory; it cannot be created, so it is
        // reported like a name that is not registered.
        if (!type || !type->factory) {
            ctx_.field = typeName;
            ctx_.Error("unknown component type");
            return;
        }
        Component* c = go->AddComponent(*type);
        if (!c) return;
        for (auto& [key, value] : cj.items()) {
            if (key == "type") continue;
            ctx_.field = typeName + "." + key;
            // Taken before the table lookup, so a field bound under the name "enabled" would never
            // be reached from data.
            if (key == "enabled") {
                if (value.is_boolean())
                    c->SetEnabled(value.get<bool>());
                else
                    ctx_.Error("expects true or false");
                continue;
            }
            const FieldBinding* f = type->FindField(key);
            if (!f) {
                ctx_.Error("unknown field");
                continue;
            }
            bool ok = false;
            // The JSON library throws when a value is converted to a type it does not hold.
            // Catching that here makes it an error line for this one field, and the component's
            // other fields are still read.
            try {
                ok = f->read(*c, value, ctx_);
            } catch (const std::exception& e) {
                ok = false;
            }
            if (!ok) ctx_.Error("has a value of the wrong kind");
        }
        ctx_.field.clear();
    }

    GameObject* BuildPrefabInstance(const nlohmann::json& pj, Transform* parent) {
        if (!pj.is_string()) {
            ctx_.field = "prefab";
            ctx_.Error("expects a template path");
            return nullptr;
        }
        auto prefab = Resources::Load<Prefab>(pj.get<std::string>());
        if (!prefab) {
            ctx_.field = "prefab";
            ctx_.Error("no template at '" + pj.get<std::string>() + "'");
            return nullptr;
        }
        // Counts templates open inside one another, not templates in total, since it is lowered
        // again on the way out. Sixteen levels are built and the seventeenth is refused, which
        // stops a template that contains itself from recursing without end.
        if (++nesting_ > 16) {
            --nesting_;
            ctx_.field = "prefab";
            ctx_.Error("templates nest too deeply (a template that contains itself?)");
            return nullptr;
        }
        // The template gets a context of its own, so errors name its file and the path inside it,
        // and its references resolve from its own root rather than from the tree around it.
        LoadContext inner;
        inner.file = prefab->file();
        GameObject* root = nullptr;
        Builder b(engine_, inner);
        // The depth is handed on because a new Builder starts at zero; without this the limit
        // would never be reached.
        b.nesting_ = nesting_;
        root = b.Build(prefab->data(), parent, "");
        // Set only after the build, because a reference may name an object that comes later in the
        // data than its holder; reads defer such lookups to the fix-ups run next.
        inner.resolve = [&root](const std::string& path) { return ResolveFrom(root, path); };
        for (auto& f : inner.fixups) f();
        --nesting_;
        return root;
    }

  public:
    // Walks one name at a time: "Arm/Hand" looks for Arm from root, then Hand from Arm. An empty
    // path or "." is root itself, and a step that is not found gives null.
    static GameObject* ResolveFrom(GameObject* root, const std::string& path) {
        if (!root) return nullptr;
        if (path.empty() || path == ".") return root;
        Transform* t = &root->transform();
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            t = t->Find(part);
            if (!t) return nullptr;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return t->gameObject();
    }

  private:
    Engine& engine_;
    LoadContext& ctx_;
    int nesting_ = 0;
};

// The engine reads its scenes through this loader, whichever program links it.
[[maybe_unused]] const bool kSceneSourceRegistered = [] {
    SceneSource::Get() = SceneSource{&SceneLoader::BuildScenes, &SceneLoader::LoadSceneFile};
    return true;
}();

}  // namespace

std::vector<std::string> SceneLoader::BuildScenes(const std::string& dataDir) {
    std::vector<std::string> out;
    std::string path = dataDir + "/Scenes/build.json";
    nlohmann::json j;
    std::string err;
    if (!ReadJsonFile(path, j, err)) {
        Log::Error(path + ": " + err);
        return out;
    }
    // A readable file without a "scenes" list gives an empty result and no log line. Entries that
    // are not texts are dropped: ["A", 3, "B"] yields A and B.
    if (j.is_object() && j.contains("scenes") && j["scenes"].is_array())
        for (auto& s : j["scenes"])
            if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

bool SceneLoader::LoadSceneFile(Engine& engine, const std::string& file, std::string* error) {
    LoadProfile::Timer timer(&LoadProfile::sceneBuildSeconds);
    ++engine.State<LoadProfile>().scenesLoaded;
    auto refuse = [&](const std::string& why) {
        if (error)
            *error = file + ": " + why;
        else
            Log::Error(file + ": " + why);
        return false;
    };
    nlohmann::json j;
    std::string readError;
    if (!ReadJsonFile(file, j, readError)) return refuse(readError);
    const nlohmann::json* objects = &j;
    // Two layouts are accepted: a bare array of objects, or an object whose "objects" key holds
    // that array. The pointer refers into j, which must stay alive through the build.
    if (j.is_object()) {
        if (!j.contains("objects") || !j["objects"].is_array())
            return refuse("a scene needs an \"objects\" list");
        objects = &j["objects"];
    } else if (!j.is_array()) {
        return refuse("a scene is an object with an \"objects\" list");
    }
    LoadContext ctx;
    ctx.file = file;
    std::vector<GameObject*> roots;
    {
        Engine::ConstructionScope scope(engine);
        Builder b(engine, ctx);
        for (auto& o : *objects)
            if (GameObject* go = b.Build(o, nullptr, "")) roots.push_back(go);
        // The first name picks a root and the rest is walked from it: "Player/Arm" gives Player
        // and then Arm, while "Player" leaves an empty rest and so means the root itself. Among
        // roots of the same name the first in the file wins.
        ctx.resolve = [&roots](const std::string& path) -> GameObject* {
            std::string first = path.substr(0, path.find('/'));
            std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
            for (GameObject* r : roots)
                if (r->name() == first) return Builder::ResolveFrom(r, rest);
            return nullptr;
        };
        for (auto& f : ctx.fixups) f();
    }
    // Activation can run component code that destroys another root, so the raw pointers become Ref
    // handles, each tested just before its use.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (r) engine.ActivateTree(r.get());
    // The scene left behind is gone and the new one holds what it uses: what only the cache still
    // holds belongs to no scene, so it goes, and memory stays flat from one lesson to the next.
    CurrentResources().UnloadUnused();
    return true;
}

GameObject* SceneLoader::BuildTree(Engine& engine, const nlohmann::json& data, const std::string& file,
                                   Transform* parent) {
    LoadContext ctx;
    ctx.file = file;
    GameObject* root = nullptr;
    {
        Engine::ConstructionScope scope(engine);
        Builder b(engine, ctx);
        root = b.Build(data, parent, "");
        ctx.resolve = [&root](const std::string& path) { return Builder::ResolveFrom(root, path); };
        for (auto& f : ctx.fixups) f();
    }
    // The block above must close first, or this call's own scope would count as constructing. If
    // the caller is constructing too, activation is left to it, since references around this tree
    // may not be linked yet.
    if (root && !engine.constructing()) engine.ActivateTree(root);
    return root;
}

// Works in two passes: first objects and components are made and recorded in cc.copies, then their
// bound fields are copied. A field may refer to a part of the tree not reached yet, so no field
// can be copied before the copies are complete.
GameObject* SceneLoader::Clone(Engine& engine, const GameObject& original, Transform* parent,
                               bool worldPositionStays) {
    CloneContext cc;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copyRoot = nullptr;
    {
        Engine::ConstructionScope scope(engine);
        std::function<GameObject*(const GameObject&, Transform*)> copyTree = [&](const GameObject& src,
                                                                                 Transform* into) {
            GameObject* dst = engine.CreateObject(src.name());
            // Objects and components share this map, so a field that refers to either kind can be
            // led to its copy.
            cc.copies[src.handle().index] = dst;
            dst->SetTag(src.tag());
            dst->SetLayer(src.layer());
            dst->SetActive(src.activeSelf());
            if (into) dst->transform().SetParent(into, false);
            const Transform& st = src.transform();
            dst->transform().SetLocalPosition(st.localPosition());
            dst->transform().SetLocalRotation(st.localRotation());
            dst->transform().SetLocalScale(st.localScale());
            for (auto& c : src.components()) {
                // What is already waiting to be destroyed gets no copy, and neither do such
                // children below.
                if (c->destroyPending()) continue;
                Component* dc = dst->AddComponent(c->GetType());
                if (!dc) continue;
                dc->SetEnabled(c->enabled());
                cc.copies[c->handle().index] = dc;
                pairs.emplace_back(c.get(), dc);
            }
            for (Transform* child : st.children())
                if (!child->gameObject()->destroyPending()) copyTree(*child->gameObject(), &dst->transform());
            return dst;
        };
        copyRoot = copyTree(original, nullptr);
        if (parent) {
            // The root still has no parent here, so it can be put at the original's world position
            // and rotation before SetParent is asked to keep them. When the flag is false, the
            // local values copied earlier stand: local x 5 stays 5 under the new parent.
            if (worldPositionStays) {
                copyRoot->transform().SetPosition(original.transform().position());
                copyRoot->transform().SetRotation(original.transform().rotation());
            }
            copyRoot->transform().SetParent(parent, worldPositionStays);
        } else {
            // Without a parent, local and world space are the same, so the original's world
            // placement becomes the copy's local one: local x 5 under an unrotated, unscaled
            // parent at x 100 becomes 105.
            copyRoot->transform().SetLocalPosition(original.transform().position());
            copyRoot->transform().SetLocalRotation(original.transform().rotation());
            copyRoot->transform().SetLocalScale(original.transform().lossyScale());
        }
        // Only fields in the type's table are carried over; a member that is not bound keeps what
        // the new component gave it. This comes before activation, so the copies wake with their
        // values in place.
        for (auto& [src, dst] : pairs)
            for (const FieldBinding* f : src->GetType().AllFields()) f->copy(*src, *dst, cc);
    }
    if (!engine.constructing()) engine.ActivateTree(copyRoot);
    return copyRoot;
}

}  // namespace qe
