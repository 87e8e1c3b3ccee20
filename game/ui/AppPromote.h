// The promotion banner: fetches a small list of the maker's other apps from the promotion server,
// picks one, downloads its banner picture in the size that suits the screen and shows it; a tap opens
// that app's store page, but only once a grown-up has passed the parental gate. Nothing is fetched
// unless the packaged configuration names a server, and nothing that came back broken is shown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"
#include "game/ui/HttpClient.h"

namespace qe {
class Image;
class Texture;
}  // namespace qe

class AppPromote : public qe::Component {
    QE_COMPONENT(AppPromote, qe::Component)
  public:
    // The list's place on the promotion server; the host comes from the configuration.
    static constexpr const char* LIST_PATH = "/AppPromote/Tarvino/AppConfig.json";
    // What a download may bring: the list is a few entries, the picture a banner, and both come
    // from outside the game.
    static constexpr size_t kListMaxBytes = 64 * 1024;
    static constexpr size_t kPictureMaxBytes = 2 * 1024 * 1024;
    static constexpr int kPictureMaxSidePixels = 4096;
    static constexpr long long kPictureMaxPixels = 4096LL * 2048LL;
    // The scheduler's tag of the banner's downloads.
    static constexpr const char* ROUTINE_TAG = "AppPromote";
    // Screens this wide or wider get the large picture.
    static constexpr int kLargePictureScreenWidth = 1300;

    struct AppConfig {
        std::string appName, urlImg, nameImg, urlStore, urlAppleStore;
    };

    // Set in the scene.
    qe::Ref<qe::GameObject> CanvasPromote;
    qe::Ref<qe::Image> Img;
    bool AutoShowAppPromote = false;
    bool LoadConfigFromServer = false;
    // Without the server these come from the scene; with it, from the list.
    std::string urlConfig;
    std::string urlImg;
    std::string urlApp;
    std::string urlAppleApp;
    std::string urlAmazonApp;

    bool getConfigDone = false;
    std::vector<AppConfig> listAppPromote;

    // Timeouts of the two downloads; tests shorten them.
    double connectTimeoutSeconds = 10.0;
    double listTimeoutSeconds = 20.0;
    double pictureTimeoutSeconds = 30.0;

    void ShowAppPromote(bool status);
    void SetupEventButton();
    void OnPromoteClick();
    // Reads the promotion list. Entries whose picture or store address is not a plain https address
    // are left out: the banner would show something that can open nothing, or fetch from anywhere.
    void ParseData(std::string_view data);
    void RandomAppPromote();
    qe::Routine GetConfig();
    qe::Routine GetImage();
    void OpenURL();
    void OpenAppleURL();
    void OpenAmazonURL();

    // The list's entries as ParseData reads them, every entry kept (for tests and the fuzzer).
    static std::vector<AppConfig> ReadList(std::string_view data, bool* hadList = nullptr);
    // Whether the bytes are a PNG whose header claims a size within the banner's limits.
    static bool PictureSizeAllowed(std::string_view bytes);
    // Whether `host` is a host name or address with an optional port, and nothing else.
    static bool IsPlainHost(std::string_view host);
    // The client every banner of the run downloads through; an empty one puts back the real client.
    static void SetHttpClient(std::shared_ptr<HttpClient> client);

    // The picture shown now: set only by a download that decoded.
    const std::shared_ptr<qe::Texture>& picture() const { return picture_; }

    void Start() override;
    void OnDestroy() override;

  private:
    HttpClient::Limits LimitsFor(size_t maxBytes, double totalSeconds) const;
    // Puts the downloaded picture on the banner; false, with nothing changed, when it is not a
    // picture within the limits.
    bool ShowPicture(const std::string& bytes);

    qe::RoutineHandle listRoutine_, pictureRoutine_;
    // The chosen app's store pages, taken on once its picture is on the banner.
    std::string pendingApp_, pendingAppleApp_;
    bool listenerAdded_ = false;
    bool canvasWasActive_ = false;
    std::string caFile_;
    std::shared_ptr<qe::Texture> picture_;
};
