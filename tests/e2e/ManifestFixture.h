// A fixture over the packaged assets with the content manifest (Content/letters) read, for checks
// that hold the packaged files to what the content pipeline says it made.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "engine/assets/Resources.h"

namespace qe::test {

class ManifestTest : public AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        auto text = Resources::Load<TextAsset>("Content/letters");
        ASSERT_TRUE(text);
        manifest_ = nlohmann::json::parse(text->text());
    }
    nlohmann::json manifest_;
};

}  // namespace qe::test
