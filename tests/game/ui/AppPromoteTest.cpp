// The promotion banner end to end against a loopback HTTPS server: the banner appears with the
// picture that suits the screen, a tap goes through the parental gate to the opener, and every
// hostile answer leaves the banner hidden (or on its last good picture) with nothing opened.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AppPromoteServer.h"
#include "UiTestScene.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/routine/Timing.h"
#include "game/audio/AudioManager.h"
#include "game/config/CConfigManager.h"
#include "game/ui/AppPromote.h"
#include "game/ui/OutsidePage.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UIDialogVerify.h"

namespace qe::test {
namespace {

// A client that answers every request at once with a failure, noting what was asked for.
class RecordingClient : public HttpClient {
  public:
    // Poll reports completion on its first call, so whoever waits on the request meets the failure
    // without any network or elapsed time.
    struct Failed : Request {
        Response r{false, 0, {}, "offline"};
        bool Poll() override { return true; }
        const Response& response() const override { return r; }
    };
    // The address is stored before the failing request is handed back, so a test can compare
    // exactly what was asked for even though nothing is ever delivered. The limits are ignored.
    std::unique_ptr<Request> Get(const std::string& url, const Limits&) override {
        urls.push_back(url);
        return std::make_unique<Failed>();
    }
    std::vector<std::string> urls;
};

// Shared scaffolding for the banner tests. The usual order is Configure, then MakeController or
// MakeGate, then MakeBanner, then frames; picture_ and gate_ are plain pointers to the objects
// made last by MakeBanner and MakeController.
class AppPromoteTest : public UiTest {
  protected:
    // The banner sits low in the middle of the screen, on its own canvas.
    static constexpr glm::vec2 kBannerAt{0.0f, -500.0f};

    // Besides returning the options, this fills dataDir_, which SetUp and Configure build their
    // paths from.
    EngineOptions Options() override {
        EngineOptions o = UiTest::Options();
        dataDir_ = TempDir() + "/data";
        o.dataDir = dataDir_;
        return o;
    }

    void SetUp() override {
        // The base set-up has to come first: dataDir_ is still empty until Options has run, and
        // the directory made on the next line would otherwise land outside the test's own folder.
        UiTest::SetUp();
        std::filesystem::create_directories(dataDir_ + "/Resources/Config");
        // Addresses are recorded instead of being opened, and true is returned as a successful
        // launch would. The lambda captures this fixture, so opened_ shows exactly what got
        // through to the opener in each test.
        OutsidePage::SetLauncher([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        // The tap's sound, registered so a tap can be heard (or not) as a worker playing it.
        AudioManager::Instance()->AddAudioClip(
            AudioClip::FromSamples("Stop-engine-Wav", 1, 48000, {0.0f, 0.0f}));
    }

    // The packaged configuration naming `host` (nothing at all when empty) and the test's authority.
    void Configure(const std::string& host) {
        // An empty host is still written as a key with an empty value, not left out. A test that
        // calls this again for another case also clears the resources and reloads the
        // configuration, so that the new file is the one read.
        nlohmann::json config = {{"PROMOTE_SERVER_HOST", host},
                                 {"PROMOTE_CA_FILE", AppPromoteServer::CaFile()}};
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before any later line can load it.
        std::ofstream(dataDir_ + "/Resources/Config/General_Game_Config.json") << config.dump();
    }

    // The scene's banner: a canvas holding a tappable picture, and the component beside it.
    AppPromote* MakeBanner(bool fromServer, bool autoShow = true) {
        Canvas* canvas = MakeCanvas("CanvasPromote", 10);
        // Each call replaces picture_, so in a test that makes several banners it refers to the
        // newest one only.
        picture_ = MakeImage("Img", canvas->gameObject(), Color::white(), kBannerAt, {300, 120});
        picture_->gameObject()->AddComponent<Button>();
        GameObject* go = GameObject::Create("AppPromote");
        auto* banner = go->AddComponent<AppPromote>();
        banner->CanvasPromote = canvas->gameObject();
        banner->Img = picture_;
        banner->LoadConfigFromServer = fromServer;
        banner->AutoShowAppPromote = autoShow;
        // Short limits keep the stalled cases quick. Even if the connect limit is spent on both
        // the list and the picture, they add up to 2 + 1.5 + 2 + 1.5 = 7 seconds, well inside the
        // 20 that WaitForDownloads allows.
        banner->connectTimeoutSeconds = 2.0;
        banner->listTimeoutSeconds = 1.5;
        banner->pictureTimeoutSeconds = 1.5;
        banner->urlApp = "https://store.example/apps/default";
        return banner;
    }

    // Runs frames, in real time as the network needs, until the banner's downloads have ended.
    void WaitForDownloads() {
        // One frame runs before the count is looked at, so that a banner made just now can start
        // its routine. Without it the count could still be zero and the loop would end before
        // anything had been asked for.
        Tick();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Timing::CountCoroutines(AppPromote::ROUTINE_TAG) > 0) {
            // A fatal assertion returns from this helper only, so after a timeout the calling test
            // carries on to its own checks.
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the downloads never ended";
            Tick();
            // The pause gives the server process time to answer; the loop would otherwise spin
            // through frames at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Tick(2);
    }

    bool CanvasShown(AppPromote* banner) { return banner->CanvasPromote->activeSelf(); }

    // A controller with a gate that TapBanner answers right, as a grown-up would, so these tests see
    // what the banner hands to it.
    void MakeController() { gate_ = MakeGate(); }

    // A controller whose gate panel asks its question with three numbered answers.
    UIDialogVerify* MakeGate() {
        // The returned gate is not stored in gate_. A test that calls this directly therefore
        // answers the questions itself, because TapBanner passes the gate only when gate_ is set,
        // which MakeController does.
        Canvas* canvas = MakeCanvas("GateCanvas", 20);
        GameObject* gate = GameObject::Create("UIVS");
        gate->transform().SetParent(&canvas->transform(), false);
        gate->AddComponent<RectTransform>();
        auto* verify = gate->AddComponent<UIDialogVerify>();
        auto text = [&](const std::string& name) {
            GameObject* go = GameObject::Create(name);
            go->transform().SetParent(&gate->transform(), false);
            go->AddComponent<RectTransform>();
            return go->AddComponent<Text>();
        };
        verify->p_QuestionTM = text("Question");
        // Three answers give the indices 0 to 2, which is why the tests wrap a wrong choice with %
        // 3.
        for (int i = 0; i < 3; ++i) verify->p_AnswerTMList.push_back(text("Answer" + std::to_string(i)));
        // The gate starts inactive, so finding it active later means that something asked for it.
        gate->SetActive(false);
        auto* ui = GameObject::Create("UIController")->AddComponent<UIControllerABC>();
        ui->m_gUIVS = gate;
        return verify;
    }

    // A tap on the banner and, when `passGate` and the gate came up, right answers until it lets the
    // action through.
    void TapBanner(bool passGate = true) {
        // Canvas units are twice the screen's pixels here and y runs the other way, measured from
        // the centre at (512, 384). With kBannerAt at (0, -500) the tap lands at 512 + 0 = 512 and
        // 384 + 250 = 634, the same point whose colour the first test checks.
        input_->driver().Tap({512 + kBannerAt.x * 0.5f, 384 - kBannerAt.y * 0.5f});
        Tick(3);
        if (passGate && gate_ && gate_->gameObject()->activeSelf()) PassGate(gate_);
    }
    void PassGate(UIDialogVerify* gate) {
        // The right index is asked for again before each answer, so the loop works even when a
        // right answer brings up a new question.
        for (int i = 0; i < UIDialogVerify::kRightAnswersToPass; ++i)
            gate->VerifyAnswer(gate->correctIndex());
        Tick();
    }

    int TapSounds() { return AudioManager::Instance()->CountWorker("Stop-engine-Wav"); }

    std::string dataDir_;
    Image* picture_ = nullptr;
    UIDialogVerify* gate_ = nullptr;
    std::vector<std::string> opened_;
};

TEST_F(AppPromoteTest, TheBannerAppearsWithThePictureAtHalfItsSizeAndATapHandsTheStorePageToTheGate) {
    AppPromoteServer server("good");
    ASSERT_TRUE(server.running());
    Configure(server.host());
    MakeController();
    AppPromote* banner = MakeBanner(true);
    Tick();
    EXPECT_FALSE(CanvasShown(banner)) << "nothing shows before the picture has come";
    WaitForDownloads();

    // The whole log is compared, so this also proves that there were just two requests, the list
    // before the picture, with no retry or second picture.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{AppPromote::LIST_PATH, "/banners/2x/banner.png"}));
    ASSERT_TRUE(banner->getConfigDone);
    ASSERT_EQ(banner->listAppPromote.size(), 1u);
    EXPECT_TRUE(CanvasShown(banner));
    ASSERT_NE(banner->picture(), nullptr) << log_.text();
    EXPECT_EQ(banner->picture()->width(), 200);
    auto* rect = picture_->gameObject()->GetComponent<RectTransform>();
    // Half of the picture's 200 pixels gives the width of 100. The rectangle was made 300 by 120,
    // so this size can only have come from the download.
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(100, 40));
    // The picture's own red is on screen where the banner is.
    EXPECT_TRUE(ColorNear(Pixel(512, 384 + 250), Color{230 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1}, 0.05f));
    EXPECT_TRUE(opened_.empty());

    TapBanner();
    EXPECT_EQ(TapSounds(), 1);
    EXPECT_EQ(opened_,
              (std::vector<std::string>{"https://store.example/apps/details?id=org.example.letters&hl=en"}));
}

TEST_F(AppPromoteTest, OnlyRightAnswersAtTheGateOpenTheStorePage) {
    AppPromoteServer server("good");
    ASSERT_TRUE(server.running());
    Configure(server.host());
    UIDialogVerify* gate = MakeGate();
    AppPromote* banner = MakeBanner(true);
    WaitForDownloads();
    ASSERT_TRUE(CanvasShown(banner));

    // Right answers, then a wrong one, send the gate away with nothing opened.
    TapBanner(false);
    ASSERT_TRUE(gate->gameObject()->activeSelf()) << "the tap opens the gate first";
    EXPECT_TRUE(opened_.empty());
    // Counting from 1 gives one right answer fewer than the gate needs, so the wrong answer that
    // follows falls on the last step and must undo all the progress before it.
    for (int right = 1; right < UIDialogVerify::kRightAnswersToPass; ++right)
        gate->VerifyAnswer(gate->correctIndex());
    // The next index round is always a wrong one: a right answer at 2 gives (2 + 1) % 3 = 0.
    gate->VerifyAnswer((gate->correctIndex() + 1) % 3);
    RunFor(1.5);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_TRUE(opened_.empty());

    // Asked again, right answers open the page of the app on the banner, once.
    TapBanner(false);
    EXPECT_TRUE(opened_.empty());
    PassGate(gate);
    EXPECT_EQ(opened_,
              (std::vector<std::string>{"https://store.example/apps/details?id=org.example.letters&hl=en"}));
    EXPECT_FALSE(gate->gameObject()->activeSelf());
}

TEST_F(AppPromoteTest, ThePictureFollowsTheScreenWidthAndAnImgUrlWithoutASlashIsGluedOn) {
    struct Case {
        int width;
        const char* base;
        const char* expected;
    };
    // The first two widths sit on either side of the switch: 1299 still takes the 2x folder and
    // 1300 takes 4x. The third base has no closing slash, and the folder name is joined to it
    // unchanged.
    const Case cases[] = {
        {1299, "https://cdn.example/banners/", "https://cdn.example/banners/2x/b.png"},
        {1300, "https://cdn.example/banners/", "https://cdn.example/banners/4x/b.png"},
        {2560, "https://cdn.example/banners", "https://cdn.example/banners4x/b.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto client = std::make_shared<RecordingClient>();
        AppPromote::SetHttpClient(client);
        engine().SetScreenSize(c.width, 768);
        AppPromote* banner = MakeBanner(false, false);
        // The extra level of braces makes ListApp an array holding one object.
        nlohmann::json list = {
            {"ListApp",
             {{{"ImgUrl", c.base}, {"ImgName", "b.png"}, {"GoogleStoreUrl", "https://s.example/a"}}}}};
        banner->ParseData(list.dump());
        Tick(2);
        // The banner was made with LoadConfigFromServer off and the list was passed in by hand, so
        // the picture is the only request expected.
        EXPECT_EQ(client->urls, (std::vector<std::string>{c.expected}));
        EXPECT_EQ(banner->urlImg, c.expected);
        EXPECT_EQ(banner->urlApp, "https://store.example/apps/default") << "no picture, so no new store page";
        EXPECT_EQ(banner->picture(), nullptr);
        Destroy(banner->gameObject());
    }
}

TEST_F(AppPromoteTest, HostileAnswersLeaveTheBannerHiddenAndOpenNothing) {
    struct Case {
        const char* scenario;
        const char* cert;
        bool pictureAsked;  // whether the list got as far as naming a picture worth fetching
    };
    const Case cases[] = {
        {"good", "othername", false},
        {"good", "expired", false},
        {"redirect-http", "good", false},
        {"redirect-file", "good", false},
        {"huge", "good", false},
        {"trickle", "good", false},
        {"notjson", "good", false},
        {"empty", "good", false},
        {"notfound", "good", false},
        {"listapp-object", "good", false},
        {"listapp-missing", "good", false},
        {"listapp-empty", "good", false},
        {"lacking-keys", "good", false},
        {"store-javascript", "good", false},
        {"store-file", "good", false},
        {"store-http", "good", false},
        {"store-shell", "good", false},
        {"store-subshell", "good", false},
        {"store-quote", "good", false},
        {"picture-http", "good", false},
        {"picture-file", "good", false},
        {"picture-name-escapes", "good", false},
        {"notimage", "good", true},
        {"bigpixels", "good", true},
        {"bigbody", "good", true},
        {"missingpicture", "good", true},
        {"noslash", "good", true},
    };
    MakeController();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + " with the " + c.cert + " certificate");
        AppPromoteServer server(c.scenario, c.cert);
        ASSERT_TRUE(server.running());
        Configure(server.host());
        CurrentResources().Clear();  // each server has its own port: the configuration is read afresh
        // Clearing the resources alone is not enough; the manager must load again to pick up the
        // new server's port before the banner is made.
        CConfigManager::Instance()->LoadGeneralGameConfig();
        AppPromote* banner = MakeBanner(true);
        WaitForDownloads();
        EXPECT_FALSE(CanvasShown(banner));
        EXPECT_EQ(banner->picture(), nullptr);
        EXPECT_EQ(picture_->sprite(), nullptr) << "the scene's picture is left alone";
        EXPECT_EQ(banner->urlApp, "https://store.example/apps/default");
        std::vector<std::string> requests = server.Requests();
        // The list is the first request, so more than one means that a picture was fetched too.
        // This separates lists refused outright from those that failed only at the picture.
        EXPECT_EQ(requests.size() > 1, c.pictureAsked) << ::testing::PrintToString(requests);
        // Even a tap that reached it, or a gate passed for it, opens nothing from the list.
        banner->OnPromoteClick();
        Tick();
        // The address set in the scene is permitted, since a tap may still lead there; an address
        // taken from the list is not. An empty opened_ passes as well.
        for (const std::string& url : opened_) EXPECT_EQ(url, "https://store.example/apps/default");
        opened_.clear();
        // The canvas is a separate object from the one carrying the component, so both must go
        // before the next case. It is reached through the banner and is therefore destroyed first.
        Destroy(banner->CanvasPromote.get());
        Destroy(banner->gameObject());
        Tick();
    }
}

TEST_F(AppPromoteTest, ABrokenPictureAfterAGoodOneKeepsTheGoodOneAndItsStorePage) {
    AppPromoteServer server("good");
    ASSERT_TRUE(server.running());
    Configure(server.host());
    MakeController();
    AppPromote* banner = MakeBanner(true);
    WaitForDownloads();
    ASSERT_NE(banner->picture(), nullptr);
    // Holding a shared pointer keeps the first sprite alive, so the later comparison cannot be
    // fooled by a new sprite placed at the same address.
    const std::shared_ptr<Sprite> good = picture_->sprite();

    // A second pick whose picture is not one: the banner stays as it was.
    nlohmann::json list = {{"ListApp",
                            {{{"ImgUrl", server.origin() + "/notimage/"},
                              {"ImgName", "banner.png"},
                              {"GoogleStoreUrl", "https://store.example/other"}}}}};
    banner->listAppPromote.clear();
    banner->ParseData(list.dump());
    WaitForDownloads();
    // This shows that the second picture really was requested, so the unchanged banner comes from
    // refusing it and not from never asking.
    EXPECT_EQ(server.Requests().back(), "/notimage/2x/banner.png");
    EXPECT_TRUE(CanvasShown(banner));
    EXPECT_EQ(picture_->sprite(), good);
    TapBanner();
    EXPECT_EQ(opened_,
              (std::vector<std::string>{"https://store.example/apps/details?id=org.example.letters&hl=en"}));
}

TEST_F(AppPromoteTest, ATapBeforeTheListHasComeDoesNothingNotEvenTheSound) {
    AppPromoteServer server("trickle");
    ASSERT_TRUE(server.running());
    Configure(server.host());
    MakeController();
    AppPromote* banner = MakeBanner(true);
    Tick(3);
    ASSERT_FALSE(banner->getConfigDone);
    banner->OnPromoteClick();
    Tick();
    EXPECT_EQ(TapSounds(), 0);
    EXPECT_TRUE(opened_.empty());
    // Leaving the scene mid-download stops the download with the banner.
    Destroy(banner->gameObject());
    Tick();
    EXPECT_EQ(Timing::CountCoroutines(AppPromote::ROUTINE_TAG), 0u);
}

TEST_F(AppPromoteTest, NoHostMeansNoRequestAndAHostWithMoreThanAHostIsRefused) {
    struct Case {
        std::string host;
        bool error;
    };
    const Case cases[] = {
        {"", false},
        {"evil.example/AppPromote?x=", true},
        {"user@evil.example", true},
        {"evil.example:80:90", true},
        {"-oProxyCommand=x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        auto client = std::make_shared<RecordingClient>();
        AppPromote::SetHttpClient(client);
        Configure(c.host);
        CurrentResources().Clear();
        CConfigManager::Instance()->LoadGeneralGameConfig();
        log_.clear();
        AppPromote* banner = MakeBanner(true);
        Tick(3);
        EXPECT_TRUE(client->urls.empty());
        EXPECT_FALSE(CanvasShown(banner));
        // An empty host is a normal setting and logs nothing, while a malformed one logs exactly
        // one error. The log was cleared above, so the count belongs to this case alone.
        EXPECT_EQ(log_.count(LogLevel::Error, "Cannot Load AppPromote"), c.error ? 1u : 0u) << log_.text();
        Destroy(banner->CanvasPromote.get());
        Destroy(banner->gameObject());
        Tick();
    }
}

TEST_F(AppPromoteTest, WithoutTheServerTheSceneDecidesWhetherTheBannerShows) {
    auto client = std::make_shared<RecordingClient>();
    AppPromote::SetHttpClient(client);
    // A valid host is configured on purpose, so that the absence of requests at the end is due to
    // the banner's own flag and not to a missing address.
    Configure("promote.example");
    MakeController();
    AppPromote* shown = MakeBanner(false, true);
    Tick(2);
    EXPECT_TRUE(CanvasShown(shown));
    TapBanner();
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://store.example/apps/default"}));
    EXPECT_EQ(TapSounds(), 1);
    Destroy(shown->CanvasPromote.get());
    Destroy(shown->gameObject());
    Tick();

    AppPromote* hidden = MakeBanner(false, false);
    Tick(2);
    EXPECT_FALSE(CanvasShown(hidden));
    // Further frames would catch a banner that turns up late.
    Tick(30);
    EXPECT_FALSE(CanvasShown(hidden));
    EXPECT_TRUE(client->urls.empty()) << "a banner without the server fetches nothing";
}

TEST(AppPromoteListTest, EntriesAreReadInOrderAndMissingOrWrongKindsLeaveFieldsWithoutText) {
    const std::string list = R"({"ListApp": [
        {"Text": "A", "ImgUrl": "https://x/", "ImgName": "a.png", "GoogleStoreUrl": "https://g/a",
         "AppleStoreUrl": "https://p/a", "Extra": 1},
        {"Text": 5, "ImgName": null},
        "not an entry", [], 3,
        {}
    ], "Other": true})";
    bool hadList = false;
    std::vector<AppPromote::AppConfig> apps = AppPromote::ReadList(list, &hadList);
    EXPECT_TRUE(hadList);
    // Of the six elements, the string, the array and the number are dropped. The three objects
    // stay, including the empty one, whose fields are all without text.
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].appName, "A");
    EXPECT_EQ(apps[0].urlImg, "https://x/");
    EXPECT_EQ(apps[0].nameImg, "a.png");
    EXPECT_EQ(apps[0].urlStore, "https://g/a");
    EXPECT_EQ(apps[0].urlAppleStore, "https://p/a");
    EXPECT_EQ(apps[1].appName, "");
    EXPECT_EQ(apps[1].nameImg, "");
    EXPECT_EQ(apps[2].urlStore, "");

    // hadList is still true from the good list, so the first round shows that ReadList resets it.
    // The last entry shows that the key's case matters.
    for (const char* broken :
         {"", "null", "[1,2]", "{\"ListApp\": {}}", "{\"ListApp\": \"x\"}", "{oops", "{\"listapp\": []}"}) {
        SCOPED_TRACE(broken);
        EXPECT_TRUE(AppPromote::ReadList(broken, &hadList).empty());
        EXPECT_FALSE(hadList);
    }
}

TEST(AppPromoteListTest, OnlyAPngWithinTheBannersSizeIsAPicture) {
    auto png = [](uint32_t w, uint32_t h) {
        // The length is given because the literal contains zero bytes, which would otherwise end
        // the string early. It covers the 8-byte signature, the 4-byte chunk length and the 4
        // letters of IHDR.
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // Width and height follow as big-endian 32-bit numbers, as PNG stores them: 400 becomes 00
        // 00 01 90.
        for (uint32_t v : {w, h})
            for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<char>((v >> shift) & 0xff));
        return b + std::string(13, '\0');
    };
    struct Case {
        std::string bytes;
        bool allowed;
    };
    // A width of 4096 passes and 4097 does not, yet 4096 by 4096 is refused as well, so the width
    // is not the only limit. The entry cut to 20 bytes ends after the width, before any height can
    // be read.
    const Case cases[] = {
        {png(400, 160), true},
        {png(4096, 2048), true},
        {png(4097, 10), false},
        {png(4096, 4096), false},
        {png(0, 10), false},
        {png(30000, 30000), false},
        {"GIF89a" + std::string(40, '\0'), false},
        {png(400, 160).substr(0, 20), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes.substr(0, 24)));
        EXPECT_EQ(AppPromote::PictureSizeAllowed(c.bytes), c.allowed);
    }
}

}  // namespace
}  // namespace qe::test
