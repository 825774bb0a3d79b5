// The yardstick for the window benchmarks: the least a window program of the game's kind
// does to show a frame. It opens a window of the game's first size hidden and shows it,
// makes an SDL renderer as the game's window does (accelerated with vertical sync, else
// software), finds the game's font through fontconfig, draws one line of text with SDL_ttf
// and presents it, then prints "first frame presented", as `toyswap --announce-frames`
// does. It then waits for the window system and draws again only when asked (an exposed or
// resized window), until it is closed or sent SIGTERM.
//
//   bench_window_peer

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

namespace {

std::string FontFile(const char* family) {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bench_window_peer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  const std::string file = FontFile("Comfortaa");
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), 64);
  if (!renderer || !font) {
    std::fprintf(stderr, "bench_window_peer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_ShowWindow(window);
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Trade your toys!", {46, 36, 51, 255});
  SDL_Texture* picture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
  const auto draw = [&] {
    SDL_SetRenderDrawColor(renderer, 0xfd, 0xf1, 0xe6, 255);
    SDL_RenderClear(renderer);
    if (picture) {
      const SDL_Rect at{20, 400, text->w, text->h};
      SDL_RenderCopy(renderer, picture, nullptr, &at);
    }
    SDL_RenderPresent(renderer);
  };
  draw();
  std::printf("first frame presented\n");
  std::fflush(stdout);
  for (bool running = true; running;) {
    SDL_Event ev;
    if (!SDL_WaitEvent(&ev)) break;
    if (ev.type == SDL_QUIT) running = false;
    if (ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                       ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      draw();
  }
  SDL_DestroyTexture(picture);
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
