// Problems found while reading a skeleton file, logged as "<file>: <item>: <problem>", and the small
// typed readers that report a value of the wrong kind and keep the default instead.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Color.h"

namespace qe {

class SkeletonJsonReport {
  public:
    // A broken file could otherwise flood the log; past this many lines only a count is given.
    static constexpr int kMaxLoggedProblems = 100;

    explicit SkeletonJsonReport(std::string source) : source_(std::move(source)) {}
    ~SkeletonJsonReport();
    SkeletonJsonReport(const SkeletonJsonReport&) = delete;
    SkeletonJsonReport& operator=(const SkeletonJsonReport&) = delete;

    const std::string& source() const { return source_; }
    int problems() const { return problems_; }
    void Error(const std::string& item, const std::string& problem);

    // Optional fields of `object`: absent leaves `out` as it is; the wrong kind is reported.
    void Number(const nlohmann::json& object, const char* key, float& out, const std::string& item);
    void Integer(const nlohmann::json& object, const char* key, int& out, const std::string& item);
    void Text(const nlohmann::json& object, const char* key, std::string& out, const std::string& item);
    void ColorField(const nlohmann::json& object, const char* key, Color& out, const std::string& item);
    // Reports every field of `object` that is not in `known` (usually a misspelt name).
    void UnknownFields(const nlohmann::json& object, std::initializer_list<const char*> known,
                       const std::string& item);

  private:
    std::string source_;
    int problems_ = 0;
};

// "bone 'arm'" and the like, for the item part of a line.
std::string Quoted(const char* kind, const std::string& name);

}  // namespace qe
