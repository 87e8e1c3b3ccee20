// What the promotion banner's download costs a frame: the same frame with no download, and with the
// list request held open by a loopback server that sends one byte a second (the request is polled
// every frame for as long as it lasts). The server is the tests' own (tests/support/promote_server.py,
// run with python3 and openssl, started through tests/game/ui/AppPromoteServer).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "AppPromoteServer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/routine/Timing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/Canvas.h"
#include "game/ui/AppPromote.h"

namespace {

// A data folder whose configuration names `host` (none when empty), trusting the server's authority.
std::string DataFolder(const std::string& root, const std::string& host) {
    std::filesystem::create_directories(root + "/data/Resources/Config");
    nlohmann::json config = {{"PROMOTE_SERVER_HOST", host},
                             {"PROMOTE_CA_FILE", qe::test::AppPromoteServer::CaFile()}};
    std::ofstream(root + "/data/Resources/Config/General_Game_Config.json") << config.dump();
    return root + "/data";
}

void MakeBanner() {
    qe::GameObject* canvas = qe::GameObject::Create("CanvasPromote");
    canvas->AddComponent<qe::RectTransform>();
    canvas->AddComponent<qe::Canvas>();
    qe::GameObject* img = qe::GameObject::Create("Img");
    img->transform().SetParent(&canvas->transform(), false);
    img->AddComponent<qe::RectTransform>();
    img->AddComponent<qe::Button>();
    auto* banner = qe::GameObject::Create("AppPromote")->AddComponent<AppPromote>();
    banner->CanvasPromote = canvas;
    banner->Img = img->AddComponent<qe::Image>();
    banner->LoadConfigFromServer = true;
    banner->AutoShowAppPromote = true;
    banner->listTimeoutSeconds = 3600.0;  // held open for the whole measurement
}

void RunFrames(benchmark::State& state, bool withServer) {
    qe::Log::SetDebugEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "quibo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string root = pattern;
    std::unique_ptr<qe::test::AppPromoteServer> server;
    std::string host;
    if (withServer) {
        server = std::make_unique<qe::test::AppPromoteServer>("trickle");
        if (!server->running()) {
            state.SkipWithError("the loopback server did not start (python3 and openssl are needed)");
            return;
        }
        host = server->host();
    }
    {
        qe::EngineOptions options;
        options.dataDir = DataFolder(root, host);
        options.prefsDir = root + "/prefs";
        qe::Engine engine(options);
        MakeBanner();
        engine.Tick(1.0 / 60);
        for (auto _ : state) engine.Tick(1.0 / 60);
        state.counters["downloads"] =
            static_cast<double>(qe::Timing::CountCoroutines(AppPromote::ROUTINE_TAG));
    }
    server.reset();
    std::filesystem::remove_all(root);
}

void BM_FrameWithoutDownload(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_FrameWithoutDownload)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTrickledDownloadInFlight(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_FrameWithTrickledDownloadInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
