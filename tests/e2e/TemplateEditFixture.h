// A fixture for checks over the packaged lesson templates: each template is built from its file under an
// inactive holder, so nothing in it wakes, and the check is shown to see a fault in a copy edited to have it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "ManifestFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"

namespace qe::test {

class TemplateEditTest : public ManifestTest {
  protected:
    // The check over one built template and its letter's manifest entry: one line per missing or wrong part.
    virtual std::vector<std::string> Inspect(GameObject* root, const Prefab& prefab,
                                             const nlohmann::json& entry) = 0;

    // Builds the template under an inactive holder, so nothing in it wakes, and inspects it.
    std::vector<std::string> Check(const std::shared_ptr<Prefab>& prefab, const nlohmann::json& entry) {
        GameObject* holder = engine().CreateObject("Holder");
        holder->SetActive(false);
        GameObject* root = Instantiate(prefab, &holder->transform());
        if (!root) return {"the template does not build"};
        return Inspect(root, *prefab, entry);
    }
    static std::string Lines(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += "\n  " + l;
        return out;
    }

    // Every letter's packaged template passes the check; `fault` heads the lines of one that does not.
    void ExpectEveryTemplatePasses(const std::string& fault) {
        ASSERT_EQ(manifest_["letters"].size(), 26u);
        for (const nlohmann::json& entry : manifest_["letters"]) {
            const std::string path = "Prefabs/Gameplay/" + entry["sceneName"].get<std::string>();
            SCOPED_TRACE(path);
            auto prefab = Resources::Load<Prefab>(path);
            ASSERT_TRUE(prefab);
            auto problems = Check(prefab, entry);
            EXPECT_TRUE(problems.empty()) << path << fault << Lines(problems);
        }
        EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
    }

    // One fault made in a copy of a template, and words of the line the check must report it in.
    struct Edit {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* reported;
    };
    // Each edit, made to a fresh copy of `letter`'s packaged template, is reported.
    void ExpectEachEditReported(char letter, const std::vector<Edit>& edits) {
        const nlohmann::json& entry = manifest_["letters"][letter - 'A'];
        ASSERT_EQ(entry["letter"], std::string(1, letter));
        const std::string name = entry["sceneName"];
        auto original = Resources::Load<Prefab>("Prefabs/Gameplay/" + name);
        ASSERT_TRUE(original);
        for (const Edit& e : edits) {
            SCOPED_TRACE(e.what);
            nlohmann::json data = original->data();
            e.edit(data);
            auto prefab = Prefab::FromJson(data, name, "edited");
            ASSERT_TRUE(prefab);
            std::string lines = Lines(Check(prefab, entry));
            EXPECT_NE(lines.find(e.reported), std::string::npos)
                << e.what << ": expected \"" << e.reported << "\", got:" << lines;
        }
    }

    // A template's object data, for edits: the child named `name`, the first component of `type`.
    static nlohmann::json& Child(nlohmann::json& obj, const std::string& name) {
        for (nlohmann::json& c : obj["children"])
            if (c["name"] == name) return c;
        throw std::runtime_error("no child " + name);
    }
    static nlohmann::json& Component(nlohmann::json& obj, const std::string& type) {
        for (nlohmann::json& c : obj["components"])
            if (c["type"] == type) return c;
        throw std::runtime_error("no component " + type);
    }
    static void DropComponent(nlohmann::json& obj, const std::string& type) {
        auto& comps = obj["components"];
        for (auto it = comps.begin(); it != comps.end(); ++it)
            if ((*it)["type"] == type) {
                comps.erase(it);
                return;
            }
    }
};

}  // namespace qe::test
