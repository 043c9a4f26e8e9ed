#pragma once
// SDL_image's SVG reader, the one way pictures in SVG are read (game, checker and tools alike).
struct SDL_Surface;
struct SDL_RWops;

namespace engine {

// The picture at the given pixel size (0 for the SVG's own width or height); nullptr when the
// file is no SVG it can read. Does not close `rw`.
SDL_Surface* ReadSvg(SDL_RWops* rw, int width = 0, int height = 0);

}  // namespace engine
