/* The smallest SDL2 page that shows frames, built the same way as the browser game (the same
 * SDL2 from tools/web.sh's prefix, the same emscripten and switches): the floor the game's
 * time to its first frame and its frame times in the browser are compared with
 * (bench/web/bench.js). It opens a 540x960 window and renderer as the game does and presents a
 * cleared frame every animation frame; the page is told when the first one is on the screen. */
#include <SDL.h>
#include <emscripten.h>
#include <stdio.h>

static SDL_Renderer* renderer;
static int frames;

EM_JS(void, minimal_first_frame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

static void Step(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (++frames == 1) minimal_first_frame();
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("minimal", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == NULL) {
    fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == NULL) {
    fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  emscripten_set_main_loop(Step, 0, 1);
  return 0;
}
