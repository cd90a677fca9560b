// What the page (casebook.html and its script casebook-page.js) and the game's web host ask
// of each other, in one place. Include it only from main.cpp: it defines the hooks.
//
// `Module` properties the page sets before the code runs:
//   canvas           the canvas the game draws in (#canvas), its WebGL 1 context already made
//                    by the page with main.cpp's attributes (no alpha, depth, stencil or
//                    antialiasing), which the code's own request then gets
//   casebookOptions  the page's options from the address's query (the table at the head of
//                    casebook-page.js): `hold` starts with the frame loop held
//   casebookFiles    the pack's bundles: need(names) is true when they are all here, else it
//                    fetches them first and calls casebook_web_files_arrived once they are;
//                    pictures() is [name, width, height, opaque] of every picture of the
//                    build; casebook_web_files_written follows every bundle written
//   casebookDecoder  the page's picture decoder, in a worker (decode_worker.cpp and .js):
//                    post(id, bytes) is false when there is none, else the pixels come to
//                    casebook_web_decoded later, or a failure does
//   casebookPage     the page's side: ready() at the first frame, failed(text) when the game
//                    cannot run here, ended() when the game has ended, turn(on) for the prompt
//                    to turn a phone held upright
//   preRun, instantiateWasm, onAbort: emscripten's own (the bundles mounted, the code fetched
//                    by the page, a stop shown)
// `Module` properties the game sets:
//   casebookAudio    Web Audio's state (engine/backends/web/web_audio.cpp), read by
//                    casebook.audio()
// The page wraps the exports below as `window.casebook` (the README lists it).
#pragma once

#include <emscripten.h>

#include <cstdint>

// clang-format off
// The page's side, each optional: the first frame is up, the game cannot run here, the game
// has ended.
EM_JS(void, page_ready, (), {
  if (Module.casebookPage && Module.casebookPage.ready) Module.casebookPage.ready();
});
EM_JS(void, page_failed, (const char* message), {
  var text = UTF8ToString(message);
  if (Module.casebookPage && Module.casebookPage.failed) Module.casebookPage.failed(text);
  else console.error(text);
});
EM_JS(void, page_ended, (), {
  if (Module.casebookPage && Module.casebookPage.ended) Module.casebookPage.ended();
});
// True when the page holds every named bundle of pack files (comma separated); else it
// fetches them first, shows the wait, and calls casebook_web_files_arrived once they are here.
EM_JS(int, page_has_files, (const char* bundles), {
  var files = Module.casebookFiles;
  if (!files) return 1;
  return files.need(UTF8ToString(bundles).split(",").filter(function(x) { return x; })) ? 1 : 0;
});
// Hands the game every picture's header from the build's table (casebook_web_picture_header),
// so a sprite of a picture whose bundle has not come has its size.
EM_JS(void, page_picture_headers, (), {
  var files = Module.casebookFiles;
  if (!files || !files.pictures) return;
  files.pictures().forEach(function(p) {
    Module.ccall("casebook_web_picture_header", null, ["string", "number", "number", "number"], p);
  });
});
// Hands a picture's PNG bytes (copied) to the page's decoder worker under `id`; 0 when the
// page has none, else casebook_web_decoded gets the outcome.
EM_JS(int, page_decode, (int id, const std::uint8_t* data, int size), {
  var decoder = Module.casebookDecoder;
  return decoder && decoder.post(id, HEAPU8.slice(data, data + size).buffer) ? 1 : 0;
});
// Offers the text as a file the browser downloads.
EM_JS(void, page_download, (const char* name, const char* text), {
  var blob = new Blob([UTF8ToString(text)], {type: 'text/plain'});
  var link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
});
// A phone held in portrait: the page asks for it to be turned (or the prompt goes away).
EM_JS(void, page_turn, (int show), {
  if (Module.casebookPage && Module.casebookPage.turn) Module.casebookPage.turn(!!show);
});
// Whether the page was opened with `?hold`.
EM_JS(int, page_held, (), {
  return Module.casebookOptions && Module.casebookOptions.hold ? 1 : 0;
});
// A touch screen: only there does the way the device is held matter.
EM_JS(int, touch_screen, (), {
  return navigator.maxTouchPoints > 0 ? 1 : 0;
});
// The canvas's place on the page, in CSS pixels.
EM_JS(double, canvas_left, (), {
  return Module.canvas.getBoundingClientRect().left;
});
EM_JS(double, canvas_top, (), {
  return Module.canvas.getBoundingClientRect().top;
});
// clang-format on

// The exports the page calls (Module.ccall, or Module._NAME).
extern "C" {
// The sim's dump of the running screen, as one JSON text (casebook.dump()).
EMSCRIPTEN_KEEPALIVE const char* casebook_web_dump();
// The decoder worker's pixels for request `id` (malloc'd by the page, taken over), or null when
// the picture did not decode there: the game then decodes it itself.
EMSCRIPTEN_KEEPALIVE void casebook_web_decoded(int id, std::uint8_t* pixels, int width, int height);
// The bundles an input waited for are here: the inputs held back go on to the game.
EMSCRIPTEN_KEEPALIVE void casebook_web_files_arrived();
// Bundles were written into the game's files: pictures that waited for theirs decode ahead.
EMSCRIPTEN_KEEPALIVE void casebook_web_files_written();
// A picture's size and opacity from the build's table (page_picture_headers).
EMSCRIPTEN_KEEPALIVE void casebook_web_picture_header(const char* file, int width, int height,
                                                      int opaque);
// How many inputs wait for their files, and one more while the game's start-up has not run to
// its end (casebook.advance() waits while there are any).
EMSCRIPTEN_KEEPALIVE int casebook_web_pending();
// The session so far as a sim script that replays it (casebook.record(), what F9 downloads).
EMSCRIPTEN_KEEPALIVE const char* casebook_web_record();
// The browser's back (the page's own history entry left): the game's back key, as Escape.
EMSCRIPTEN_KEEPALIVE void casebook_web_back();
// Holds the frame loop (frames are then drawn but not stepped) or lets it go (casebook.hold()).
EMSCRIPTEN_KEEPALIVE void casebook_web_hold(int held);
// Steps the game by frames of exactly 1/60 s, as the sim's `wait` does, and draws the last
// (casebook.advance()).
EMSCRIPTEN_KEEPALIVE void casebook_web_advance(double seconds);
// Starts the game again from nothing, as a new process would ("Play again").
EMSCRIPTEN_KEEPALIVE void casebook_web_play_again();
// Sets a case's progress flag, as the sim's `flag` does (casebook.flag()).
EMSCRIPTEN_KEEPALIVE void casebook_web_flag(int case_number, int value);
// Mean (worst = 0) or worst time of the game's frames so far, in milliseconds; asking for the
// worst starts over (casebook.frameMs()).
EMSCRIPTEN_KEEPALIVE double casebook_web_frame_ms(int worst);
// Runs that many frames of exactly 1/60 s, each finished on the GL side; their mean time in
// milliseconds (the page's benchmark only: it moves the game on).
EMSCRIPTEN_KEEPALIVE double casebook_web_bench(int frames);
}
