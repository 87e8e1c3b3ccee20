// The banner's downloads run as scheduler routines that poll their request once a frame; the banner
// re-checks itself after every wait, as a scene change can take it away mid-download.
#include "game/ui/AppPromote.h"

#include "engine/assets/Json.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/routine/Timing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/config/CConfigManager.h"
#include "game/ui/CurlHttpClient.h"
#include "game/ui/OutsidePage.h"
#include "game/ui/UIControllerABC.h"

// Fills a banner with one promoted app and opens that app's store page when it is tapped. Start
// either shows what the scene already holds or hides the canvas and fetches a list; the list is
// filtered, one entry is picked at random, and its picture is downloaded and checked before
// anything appears. Each step starts the next, so a failure along the way simply leaves the canvas
// hidden. The picked store addresses wait in pending fields until their picture is in place, and
// both downloads go through one HTTP client kept in the engine's state.
QE_REGISTER_COMPONENT(AppPromote)

void AppPromote::Bind(qe::TypeBuilder<AppPromote>& t) {
    t.Field("CanvasPromote", &AppPromote::CanvasPromote)
        .Field("Img", &AppPromote::Img)
        .Field("AutoShowAppPromote", &AppPromote::AutoShowAppPromote)
        .Field("LoadConfigFromServer", &AppPromote::LoadConfigFromServer)
        .Field("urlConfig", &AppPromote::urlConfig)
        .Field("urlImg", &AppPromote::urlImg)
        .Field("urlApp", &AppPromote::urlApp)
        .Field("urlAppleApp", &AppPromote::urlAppleApp)
        .Field("urlAmazonApp", &AppPromote::urlAmazonApp);
}

namespace {

struct ClientSlot {
    std::shared_ptr<HttpClient> client;
};

// The client is made on first use, so one handed to SetHttpClient beforehand is kept and no curl
// client is built.
HttpClient& Client() {
    auto& slot = qe::Engine::Current().State<ClientSlot>();
    if (!slot.client) slot.client = std::make_shared<CurlHttpClient>();
    return *slot.client;
}

// A missing key or a value that is not a string gives empty text; asking the JSON library for a
// string from a number would throw instead.
std::string TextAt(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Each byte passes through unsigned char so that values from 0x80 up are not sign-extended. Bytes
// 00 00 02 80 give 2 * 256 + 128 = 640. The caller must make sure that four bytes exist from `at`
// on.
uint32_t BigEndian32(std::string_view b, size_t at) {
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

}  // namespace

// Passing null drops the current client, and the next request builds a curl one.
void AppPromote::SetHttpClient(std::shared_ptr<HttpClient> client) {
    qe::Engine::Current().State<ClientSlot>().client = std::move(client);
}

bool AppPromote::IsPlainHost(std::string_view host) {
    // The same rule as a store page's host: letters, digits, dots, hyphens and a port, nothing after.
    return !host.empty() && host.find_first_of("/?#") == std::string_view::npos &&
           OutsidePage::IsSafeAddress("https://" + std::string(host));
}

// Reads the size a PNG declares in its header without decoding it, because a small file can unpack
// to an enormous picture. The 33 bytes are the 8-byte signature plus the whole IHDR chunk, which
// puts the width at offset 16 and the height at 20.
bool AppPromote::PictureSizeAllowed(std::string_view bytes) {
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 33 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR") return false;
    long long width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    // The sides are bounded before they are multiplied, and the product is taken in 64 bits.
    return width > 0 && height > 0 && width <= kPictureMaxSidePixels && height <= kPictureMaxSidePixels &&
           width * height <= kPictureMaxPixels;
}

void AppPromote::Start() {
    if (!LoadConfigFromServer) {
        if (AutoShowAppPromote) {
            ShowAppPromote(true);
            SetupEventButton();
        } else {
            ShowAppPromote(false);
        }
        return;
    }
    // Nothing is on the banner until a picture from the list has arrived whole; until then (and for
    // good, if it never does) the canvas stays hidden.
    if (qe::GameObject* canvas = CanvasPromote.get()) canvasWasActive_ = canvas->activeSelf();
    // This must come after the canvas's active state is saved above, since GetImage uses that
    // state to decide whether to bring the canvas back.
    ShowAppPromote(false);

    const CGeneralGameConfig* config = CConfigManager::Instance()->GeneralGameConfig();
    if (!config || !config->PROMOTE_SERVER_HOST || config->PROMOTE_SERVER_HOST->empty())
        return;  // no server named: the game sends nothing
    const std::string& host = *config->PROMOTE_SERVER_HOST;
    if (!IsPlainHost(host)) {
        qe::Log::Error("Cannot Load AppPromote");
        qe::Log::Debug("the promotion server's host is not a plain host name: " + host);
        return;
    }
    caFile_ = config->PROMOTE_CA_FILE.value_or("");
    urlConfig = "https://" + host + LIST_PATH;
    listAppPromote.clear();
    try {
        listRoutine_ = qe::Timing::RunCoroutine(GetConfig(), ROUTINE_TAG);
    } catch (const std::exception&) {
        qe::Log::Error("Cannot Load AppPromote");
    }
}

// The scheduler runs the downloads, so they are stopped here by handle; a handle is still empty if
// its download was never started.
void AppPromote::OnDestroy() {
    for (qe::RoutineHandle h : {listRoutine_, pictureRoutine_})
        if (h) qe::Timing::KillCoroutine(h);
}

HttpClient::Limits AppPromote::LimitsFor(size_t maxBytes, double totalSeconds) const {
    HttpClient::Limits limits;
    limits.maxBytes = maxBytes;
    limits.connectTimeoutSeconds = connectTimeoutSeconds;
    limits.totalTimeoutSeconds = totalSeconds;
    limits.caFile = caFile_;
    return limits;
}

qe::Routine AppPromote::GetConfig() {
    // The banner can be destroyed during any wait, so this reference is tested after each one,
    // before a member is touched again.
    qe::Ref<AppPromote> self(this);
    std::unique_ptr<HttpClient::Request> request =
        Client().Get(urlConfig, LimitsFor(kListMaxBytes, listTimeoutSeconds));
    while (!request->Poll()) {
        co_await qe::NextFrame();
        if (!self) co_return;
    }
    const HttpClient::Response& response = request->response();
    if (!response.ok) qe::Log::Debug("the promotion list did not come: " + response.error);
    // A failed download is passed on as empty text, which ReadList turns into an empty list, so no
    // picture is asked for.
    ParseData(response.ok ? response.body : std::string());
    getConfigDone = true;
}

// Returns an empty list both for unusable data and for a valid list without entries; hadList tells
// the two apart. Entries that are not objects are skipped, while missing fields stay empty for
// ParseData to judge.
std::vector<AppPromote::AppConfig> AppPromote::ReadList(std::string_view data, bool* hadList) {
    if (hadList) *hadList = false;
    std::vector<AppConfig> list;
    if (data.empty() || data.size() > kListMaxBytes) return list;
    nlohmann::json parsed;
    std::string error;
    if (!qe::ParseJson(data, parsed, error) || !parsed.is_object()) return list;
    auto apps = parsed.find("ListApp");
    if (apps == parsed.end() || !apps->is_array()) return list;
    if (hadList) *hadList = true;
    for (const nlohmann::json& e : *apps) {
        if (!e.is_object()) continue;
        list.push_back({TextAt(e, "Text"), TextAt(e, "ImgUrl"), TextAt(e, "ImgName"),
                        TextAt(e, "GoogleStoreUrl"), TextAt(e, "AppleStoreUrl")});
    }
    return list;
}

void AppPromote::ParseData(std::string_view data) {
    for (AppConfig& app : ReadList(data)) {
        // Either size of the picture must make a plain https address, and the store page must be one.
        bool usable = !app.nameImg.empty() && OutsidePage::IsSafeAddress(app.urlImg + "2x/" + app.nameImg) &&
                      OutsidePage::IsSafeAddress(app.urlImg + "4x/" + app.nameImg) &&
                      app.nameImg.find("..") == std::string::npos && OutsidePage::IsSafeAddress(app.urlStore);
        if (usable)
            listAppPromote.push_back(std::move(app));
        else
            qe::Log::Debug(
                "a promoted app is left out: its picture or store address is not a plain https one");
    }
    // With no usable entry no picture download starts, and the canvas stays hidden.
    if (!listAppPromote.empty()) RandomAppPromote();
}

void AppPromote::RandomAppPromote() {
    if (listAppPromote.empty()) return;
    const AppConfig& app =
        listAppPromote[static_cast<size_t>(qe::Random::Range(0, static_cast<int>(listAppPromote.size())))];
    bool large = qe::Engine::Current().screenWidth() >= kLargePictureScreenWidth;
    // The folder is joined on directly, so the list's address has to end in a slash: "pics/" and
    // "a.png" become "pics/4x/a.png" on a wide screen and "pics/2x/a.png" otherwise.
    urlImg = app.urlImg + (large ? "4x/" : "2x/") + app.nameImg;
    // Held apart from urlApp until the picture is shown, so a failed download does not change
    // where a tap leads.
    pendingApp_ = app.urlStore;
    pendingAppleApp_ = app.urlAppleStore;
    // A second pick replaces a download still in flight, so the last pick is the one shown.
    if (pictureRoutine_) qe::Timing::KillCoroutine(pictureRoutine_);
    pictureRoutine_ = qe::Timing::RunCoroutine(GetImage(), ROUTINE_TAG);
}

qe::Routine AppPromote::GetImage() {
    qe::Ref<AppPromote> self(this);
    std::unique_ptr<HttpClient::Request> request =
        Client().Get(urlImg, LimitsFor(kPictureMaxBytes, pictureTimeoutSeconds));
    while (!request->Poll()) {
        co_await qe::NextFrame();
        if (!self) co_return;
    }
    const HttpClient::Response& response = request->response();
    if (!response.ok) {
        qe::Log::Debug("the promotion picture did not come: " + response.error);
        co_return;
    }
    if (!ShowPicture(response.body)) co_return;
    // The store addresses follow the picture: a tap opens the page of the app on the banner.
    urlApp = pendingApp_;
    urlAppleApp = pendingAppleApp_;
    // If the canvas was inactive at the start and automatic showing is off, the picture is loaded
    // but the canvas stays hidden.
    if (AutoShowAppPromote || canvasWasActive_) ShowAppPromote(true);
    getConfigDone = true;
    SetupEventButton();
}

// False means the bytes were refused or could not be decoded, and GetImage then stops before
// taking over the new addresses. A missing Img still counts as success.
bool AppPromote::ShowPicture(const std::string& bytes) {
    if (!PictureSizeAllowed(bytes)) {
        qe::Log::Debug("the promotion picture is not a PNG within " + std::to_string(kPictureMaxSidePixels) +
                       " pixels a side");
        return false;
    }
    std::shared_ptr<qe::Texture> texture = qe::Texture::FromBytes(bytes.data(), bytes.size(), "AppPromote");
    if (!texture) return false;
    picture_ = texture;
    qe::Image* img = Img.get();
    if (!img) return true;
    img->SetSprite(qe::Sprite::Create(texture, glm::vec4(0.0f), glm::vec2(0.0f), 1.0f, "AppPromote"));
    // The banner takes half the texture's pixel size, so a 512 by 256 picture is laid out as 256
    // by 128.
    if (auto* rect = img->gameObject()->GetComponent<qe::RectTransform>())
        rect->SetSizeDelta(glm::vec2(texture->width(), texture->height()) * 0.5f);
    img->transform().SetLocalScale(glm::vec3(1.0f));
    return true;
}

void AppPromote::ShowAppPromote(bool status) {
    if (qe::GameObject* canvas = CanvasPromote.get()) canvas->SetActive(status);
}

void AppPromote::SetupEventButton() {
    qe::Image* img = Img.get();
    // The flag keeps a repeated call from connecting a second listener, which would handle one tap
    // twice.
    if (!img || listenerAdded_) return;
    qe::Button* button = img->gameObject()->GetComponent<qe::Button>();
    if (!button) return;
    button->onClick.connect(this, [this] { OnPromoteClick(); });
    listenerAdded_ = true;
}

void AppPromote::OnPromoteClick() {
    if (LoadConfigFromServer && !getConfigDone) return;
    AudioManager::Instance()->PlayNewSoundV1("Stop-engine-Wav", 1.0f, false, false, nullptr);
    UIControllerABC* ui = UIControllerABC::Instance();
    if (!ui) return;
    // The callback holds a reference rather than `this`, so if the banner has gone by the time it
    // runs, nothing is opened.
    qe::Ref<AppPromote> self(this);
    ui->ShowVSCallback([self] {
        if (AppPromote* banner = self.get()) banner->OpenURL();
    });
}

void AppPromote::OpenURL() {
    OutsidePage::Open(urlApp);
}

void AppPromote::OpenAppleURL() {
    OutsidePage::Open(urlAppleApp);
}

void AppPromote::OpenAmazonURL() {
    OutsidePage::Open(urlAmazonApp);
}
