#include "platform/render/RenderService.h"

#include "platform/render/ScreenBuffer.h"

namespace engine {

RenderService* RenderService::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindService<RenderService>() : nullptr;
}

void RenderService::SetScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
}

int ScreenBuffer::width() {
    RenderService* s = RenderService::Find();
    return s ? s->screenWidth() : 1920;
}

int ScreenBuffer::height() {
    RenderService* s = RenderService::Find();
    return s ? s->screenHeight() : 1080;
}

Color ScreenBuffer::Pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return Color::clear();
    RenderService* s = RenderService::Find();
    return s ? s->screenColor() : Color::black();
}

}  // namespace engine
