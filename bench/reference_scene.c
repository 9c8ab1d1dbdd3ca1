/* The yardstick for the game's CPU time in its window: a plain SDL2 program that draws a scene of
 * about the game's weight the simplest way. Every frame it copies a full-window opaque background
 * and blends 20 moving 100x100 pictures with soft edges over it, all of it redrawn every frame,
 * and presents; frames are paced to 60 a second by sleeping, as the game paces them when
 * presenting does not wait for the display.
 *
 *   reference_scene [SECONDS]     (default 20)
 *
 * It opens its renderer as bench/minimal_sdl.c does (SDL_RENDER_DRIVER picks one by name). */
#include <SDL.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

enum { kWidth = 540, kHeight = 960, kSprites = 20, kSpriteSide = 100 };

static SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (requested != NULL && requested[0] != '\0') {
    if (SDL_strcasecmp(requested, "software") == 0) {
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != NULL) return renderer;
  }
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

/* A vertical gradient with stripes: opaque, so it is copied without blending. */
static SDL_Texture* MakeBackground(SDL_Renderer* renderer) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == NULL) return NULL;
  for (int y = 0; y < kHeight; ++y) {
    Uint32* row = (Uint32*)((Uint8*)surface->pixels + y * surface->pitch);
    for (int x = 0; x < kWidth; ++x) {
      const Uint32 g = (Uint32)(60 + 120 * y / kHeight);
      const Uint32 b = ((x / 30) % 2) ? 40u : 70u;
      row[x] = 0xFF000000u | (20u << 16) | (g << 8) | b;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture != NULL) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return texture;
}

/* A round picture with a soft edge: every pixel of its square is blended. */
static SDL_Texture* MakeSprite(SDL_Renderer* renderer) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kSpriteSide, kSpriteSide, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == NULL) return NULL;
  const double r = kSpriteSide / 2.0;
  for (int y = 0; y < kSpriteSide; ++y) {
    Uint32* row = (Uint32*)((Uint8*)surface->pixels + y * surface->pitch);
    for (int x = 0; x < kSpriteSide; ++x) {
      const double d = sqrt((x + 0.5 - r) * (x + 0.5 - r) + (y + 0.5 - r) * (y + 0.5 - r)) / r;
      const double a = d >= 1 ? 0 : (d < 0.8 ? 1 : (1 - d) / 0.2);
      const Uint32 alpha = (Uint32)(a * 255);
      row[x] = (alpha << 24) | (230u << 16) | ((Uint32)(200 - 100 * d) << 8) | 40u;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture != NULL) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 20.0;
  if (!(seconds > 0)) {
    fprintf(stderr, "reference_scene: SECONDS must be a positive number, not '%s'\n", argv[1]);
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "reference_scene: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth, kHeight, 0);
  SDL_Renderer* renderer = window != NULL ? CreateRenderer(window) : NULL;
  SDL_Texture* background = renderer != NULL ? MakeBackground(renderer) : NULL;
  SDL_Texture* sprite = renderer != NULL ? MakeSprite(renderer) : NULL;
  if (background == NULL || sprite == NULL) {
    fprintf(stderr, "reference_scene: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 period = frequency / 60;
  Uint64 next = start;
  long frames = 0;
  long slow = 0;
  Uint64 last = start;
  for (;;) {
    SDL_Event event;
    int quit = 0;
    while (SDL_PollEvent(&event) != 0) quit |= event.type == SDL_QUIT;
    const double t = (double)(SDL_GetPerformanceCounter() - start) / (double)frequency;
    if (quit || t >= seconds) break;
    SDL_RenderCopy(renderer, background, NULL, NULL);
    for (int i = 0; i < kSprites; ++i) {
      /* Each sprite on its own slow orbit, so that every frame moves every one of them. */
      const double phase = t * (0.6 + 0.05 * i) + i * 0.7;
      const SDL_FRect place = {(float)(220 + 180 * cos(phase) - kSpriteSide / 2.0 + 0.37 * i),
                               (float)(480 + 380 * sin(phase * 0.9) - kSpriteSide / 2.0),
                               (float)kSpriteSide, (float)kSpriteSide};
      SDL_RenderCopyF(renderer, sprite, NULL, &place);
    }
    SDL_RenderPresent(renderer);
    const Uint64 shown = SDL_GetPerformanceCounter();
    if (frames > 0 && shown - last > frequency / 50) ++slow;
    last = shown;
    ++frames;
    next += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) {
      SDL_Delay((Uint32)((next - now) * 1000 / frequency));
    } else {
      next = now;
    }
  }
  printf("reference_scene: %ld frames in %.1f s, over 20 ms: %ld (%.2f%%)\n", frames, seconds, slow,
         frames > 1 ? 100.0 * (double)slow / (double)(frames - 1) : 0.0);
  SDL_DestroyTexture(sprite);
  SDL_DestroyTexture(background);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
