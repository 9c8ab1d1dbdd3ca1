/* Rasterizes an SVG drawing to a square PNG of the given size with SDL_image, the reader the game
 * draws its art with, so that the icon looks as the game's drawings look.
 *
 *     svg_to_png IN.svg OUT.png SIZE
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: svg_to_png IN.svg OUT.png SIZE\n");
    return 2;
  }
  const int size = atoi(argv[3]);
  if (size < 16 || size > 1024) {
    fprintf(stderr, "svg_to_png: SIZE must be 16 to 1024, not %s\n", argv[3]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (in == NULL) {
    fprintf(stderr, "svg_to_png: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (picture == NULL) {
    fprintf(stderr, "svg_to_png: %s is not a drawing SDL_image can read: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(picture, argv[2]);
  SDL_FreeSurface(picture);
  if (saved != 0) {
    fprintf(stderr, "svg_to_png: cannot write %s: %s\n", argv[2], IMG_GetError());
    return 1;
  }
  return 0;
}
