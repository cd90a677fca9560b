// emscripten's own SDL headers sit on its default include path, and code built against them
// fails at link or at run time: the web build stops here instead.
#error "SDL_image.h in the web build: the web build has no SDL (use the engine's interfaces)"
