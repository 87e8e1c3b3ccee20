// Small pictures from files share one texture, each whole at its own place and drawn at the size,
// pivot and scale it had alone; large pictures, pictures made in memory and part-pictures keep theirs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "TestEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/TextureAtlas.h"

namespace qe::test {
namespace {

using TextureAtlasTest = EngineTest;

std::string WriteSolidPng(const std::string& dir, const std::string& name, int w, int h, Uint8 r, Uint8 g,
                          Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    std::string path = dir + "/" + name + ".png";
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
}

TEST_F(TextureAtlasTest, SmallFilePicturesShareOneTextureAndDrawAsTheyDidAlone) {
    const std::string dir = TempDir();
    struct Picture {
        const char* name;
        int w, h;
        Uint8 r, g, b;
    } pictures[] = {{"red", 40, 30, 255, 0, 0}, {"green", 20, 60, 0, 255, 0}, {"blue", 64, 64, 0, 0, 255}};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const Picture& p : pictures)
        sprites.push_back(Sprite::LoadFile(WriteSolidPng(dir, p.name, p.w, p.h, p.r, p.g, p.b), p.name));
    auto large = Sprite::LoadFile(WriteSolidPng(dir, "large", 600, 20, 9, 9, 9), "large");
    auto made = Sprite::Create(Texture::FromRGBA(2, 2, std::vector<uint8_t>(16, 255), "made"));
    auto part = Sprite::Create(sprites[0]->texture(), {0, 0, 10, 10});
    std::vector<std::shared_ptr<Sprite>> all = sprites;
    all.insert(all.end(), {large, made, part, sprites[0]});  // the first once more: packed once

    auto packed = TextureAtlas::Pack(all, "page");
    ASSERT_EQ(packed.size(), 3u);
    for (const auto& keep : {large, made, part}) EXPECT_EQ(packed.count(keep.get()), 0u) << keep->name();
    auto graphics = Graphics::Headless(256, 256);
    const Texture* page = packed.at(sprites[0].get())->texture().get();
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(pictures[i].name);
        const Sprite& alone = *sprites[i];
        const Sprite& shared = *packed.at(&alone);
        EXPECT_EQ(shared.texture().get(), page);
        EXPECT_EQ(shared.size(), alone.size());
        EXPECT_EQ(shared.pivot(), alone.pivot());
        EXPECT_EQ(shared.name(), alone.name());
        // Its place on the page shows its own pixels, edge to edge.
        glm::vec4 uv = shared.uvRect();
        SDL_Rect src{static_cast<int>(uv.x * page->width() + 0.5f),
                     static_cast<int>(uv.y * page->height() + 0.5f), pictures[i].w, pictures[i].h};
        SDL_Rect dst{0, 0, pictures[i].w, pictures[i].h};
        SDL_Texture* sdl = page->Get(*graphics);
        ASSERT_NE(sdl, nullptr) << log_.text();
        graphics->Clear(Color::black());
        SDL_RenderCopy(graphics->renderer(), sdl, &src, &dst);
        const Color expected{pictures[i].r / 255.0f, pictures[i].g / 255.0f, pictures[i].b / 255.0f, 1.0f};
        for (auto [x, y] : {std::pair{0, 0}, {pictures[i].w - 1, pictures[i].h - 1}})
            EXPECT_TRUE(ColorNear(graphics->ReadPixel(x, y), expected)) << x << "," << y;
    }
    EXPECT_FALSE(page->holdsPixels());
    // Nothing to share with: a single picture keeps its own texture.
    EXPECT_TRUE(TextureAtlas::Pack({sprites[0]}, "alone").empty());
}

}  // namespace
}  // namespace qe::test
