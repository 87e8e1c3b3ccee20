// Fuzzes the promotion list as the banner reads it: the entries it keeps, the addresses it checks,
// and the pick and picture that follow. Downloads are answered in memory with a small picture, so the
// fuzzer never reaches the network and still drives the banner to the end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/Canvas.h"
#include "game/ui/AppPromote.h"
#include "game/ui/OutsidePage.h"

namespace {

// A white 1 × 1 PNG.
const unsigned char kPicture[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                  0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                  0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
                                  0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xff, 0xff, 0x3f,
                                  0x00, 0x05, 0xfe, 0x02, 0xfe, 0x0d, 0xef, 0x46, 0xb8, 0x00, 0x00, 0x00,
                                  0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class InMemoryClient : public HttpClient {
  public:
    struct Answered : Request {
        Response r;
        bool Poll() override { return true; }
        const Response& response() const override { return r; }
    };
    std::unique_ptr<Request> Get(const std::string& url, const Limits&) override {
        // Only addresses the banner judged safe may ever get this far.
        if (!OutsidePage::IsSafeAddress(url)) __builtin_trap();
        auto answer = std::make_unique<Answered>();
        answer->r = {true, 200, std::string(reinterpret_cast<const char*>(kPicture), sizeof kPicture), {}};
        return answer;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const AppPromote::AppConfig& app : AppPromote::ReadList(text))
        OutsidePage::IsSafeAddress(app.urlStore);
    AppPromote::PictureSizeAllowed(text);

    qe::Engine& engine = qe::fuzz::SharedEngine();
    AppPromote::SetHttpClient(std::make_shared<InMemoryClient>());
    std::vector<std::string> opened;
    OutsidePage::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    qe::GameObject* canvas = qe::GameObject::Create("CanvasPromote");
    canvas->AddComponent<qe::RectTransform>();
    canvas->AddComponent<qe::Canvas>();
    qe::GameObject* img = qe::GameObject::Create("Img");
    img->transform().SetParent(&canvas->transform(), false);
    img->AddComponent<qe::RectTransform>();
    auto* picture = img->AddComponent<qe::Image>();
    img->AddComponent<qe::Button>();
    auto* banner = qe::GameObject::Create("AppPromote")->AddComponent<AppPromote>();
    banner->CanvasPromote = canvas;
    banner->Img = picture;
    banner->AutoShowAppPromote = true;
    qe::fuzz::RunFrames(engine, 1);
    banner->ParseData(text);
    qe::fuzz::RunFrames(engine, 2);
    banner->OpenURL();
    // What the banner would open is a safe address, or nothing.
    for (const std::string& url : opened)
        if (!OutsidePage::IsSafeAddress(url)) __builtin_trap();
    qe::fuzz::Clear(engine);
    OutsidePage::SetLauncher({});
    return 0;
}
