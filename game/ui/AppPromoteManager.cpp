// The picture fades by its alpha alone, so it keeps its place and its button while the icon shows.
#include "game/ui/AppPromoteManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

QE_REGISTER_COMPONENT(AppPromoteManager)

void AppPromoteManager::Bind(qe::TypeBuilder<AppPromoteManager>& t) {
    t.Field("image", &AppPromoteManager::image).Field("more", &AppPromoteManager::more);
}

void AppPromoteManager::Start() {
    ShowImage();
}

void AppPromoteManager::ShowImage() {
    Show(true);
}

void AppPromoteManager::ShowIconMore() {
    Show(false);
}

void AppPromoteManager::Show(bool picture) {
    if (qe::GameObject* icon = more.get()) icon->SetActive(!picture);
    if (qe::Image* img = image.get()) {
        qe::Color c = img->color();
        c.a = picture ? 1.0f : 0.0f;
        img->SetColor(c);
    }
}
