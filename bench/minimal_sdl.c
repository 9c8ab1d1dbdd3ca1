/* The smallest SDL2 program that shows a frame: the floor that the game's own start-up time is
 * compared with. It opens a window and a renderer the way the game does, presents one cleared
 * frame and exits. */
#include <SDL.h>
#include <stdio.h>

static SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  SDL_Renderer* renderer = NULL;
  if (requested != NULL && requested[0] != '\0') {
    /* As the game does: a software renderer presents through the plain X11 framebuffer rather
     * than through an OpenGL texture. */
    if (SDL_strcasecmp(requested, "software") == 0) {
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != NULL) return renderer;
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer != NULL) return renderer;
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 960, SDL_WINDOW_RESIZABLE);
  if (window == NULL) {
    fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = CreateRenderer(window);
  if (renderer == NULL) {
    fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
