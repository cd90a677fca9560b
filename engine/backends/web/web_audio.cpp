/*
 * Plays music and effects through the browser's Web Audio. The WebAudio methods do nothing unless
 * a context was opened; otherwise they check the file and pass its path to JavaScript functions
 * that share one state object on the page. Both kinds of sound go through the same decode step,
 * which may finish long after the call, so its callbacks look at the pause and replacement state
 * again before starting anything. Effects connect straight to the output and music goes through
 * the gain, so the volume setting changes music alone. A Web Audio source can be started only
 * once, so pausing records an offset and resuming builds a new source from there.
 */
#include "engine/backends/web/web_audio.h"

#include <emscripten.h>

#include <string>

#include "engine/asset_root.h"
#include "engine/log.h"

// The JavaScript half keeps its state in Module.casebookAudio, where a page or a test can
// read what was decoded and started (`events`).
// clang-format off
EM_JS(int, web_audio_open, (), {
  var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  var a = {
    context: new Context(),
    buffers: {},        // path: AudioBuffer, null while decoding or when unreadable
    waiting: {},        // path: callbacks for when it is decoded
    effects: [],        // {source, buffer, started, offset} playing now
    pausedEffects: [],  // {buffer, offset} to go on from
    effectsPaused: false,
    music: null,        // {path, loop, buffer, source, started, offset, paused}
    events: []          // {kind: "decoded" | "failed" | "started", file, time}
  };
  a.gain = a.context.createGain();
  a.gain.connect(a.context.destination);
  a.note = function(kind, path) {
    // Events carry the bare file name, without its folders.
    a.events.push({kind: kind, file: path.substring(path.lastIndexOf("/") + 1), time: a.context.currentTime});
  };
  // Decodes the file once; calls back with the buffer, or null when it cannot be played.
  a.decode = function(path, done) {
    // A null buffer with no waiting list means an earlier attempt failed, so the failure is
    // remembered and the file is not read again. Here the callback runs before decode returns.
    if (a.buffers[path] !== undefined && !a.waiting[path]) return done(a.buffers[path]);
    // Requests made while the file is decoding join its list, so one decode answers them all.
    if (a.waiting[path]) return a.waiting[path].push(done);
    a.waiting[path] = [done];
    a.buffers[path] = null;
    var finish = function(buffer) {
      a.buffers[path] = buffer;
      a.note(buffer ? "decoded" : "failed", path);
      if (!buffer) console.warn("warning: cannot load sound \"" + path.substring(path.lastIndexOf("/") + 1) + "\"");
      var callbacks = a.waiting[path];
      // The list goes before the callbacks run, so a callback that asks for the same path gets the
      // finished buffer instead of joining a list nobody will serve.
      delete a.waiting[path];
      callbacks.forEach(function(f) { f(buffer); });
    };
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return finish(null);
    }
    // decodeAudioData detaches the ArrayBuffer it is given and reads it whole, so it gets a copy
    // of exactly the file's bytes, whatever larger buffer they may lie in.
    a.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
        .then(finish, function() { finish(null); });
  };
  a.startEffect = function(buffer, offset, path) {
    var source = a.context.createBufferSource();
    source.buffer = buffer;
    source.connect(a.context.destination);
    // The start time is shifted back by the offset, so the current time minus it is the position
    // in the sound. Resumed at time 10 with offset 2, it is 8, and at time 11 the position is 3.
    var entry = {source: source, buffer: buffer, started: a.context.currentTime - offset, path: path};
    source.onended = function() {
      var i = a.effects.indexOf(entry);
      if (i >= 0) a.effects.splice(i, 1);
    };
    a.effects.push(entry);
    source.start(0, offset);
    if (offset === 0) a.note("started", path);
  };
  a.startMusic = function() {
    // Needs a decoded buffer in a.music; the callers check for it.
    var m = a.music;
    var source = a.context.createBufferSource();
    source.buffer = m.buffer;
    source.loop = m.loop;
    source.connect(a.gain);
    m.source = source;
    m.started = a.context.currentTime - m.offset;
    source.start(0, m.offset);
    if (m.offset === 0) a.note("started", m.path);
  };
  a.stopMusic = function() {
    var m = a.music;
    if (!m || !m.source) return;
    var played = a.context.currentTime - m.started;
    // The position to go on from: after 25 seconds of a 10 second track, a looping one continues
    // at 5, while one that plays once stays at its end, 10.
    m.offset = m.loop ? played % m.buffer.duration : Math.min(played, m.buffer.duration);
    m.source.onended = null;
    m.source.stop();
    // A null source marks the music as stopped; a second stop then leaves the offset alone, and
    // resuming may start it again.
    m.source = null;
  };
  // Browsers that want a gesture before sound keep the context suspended until one comes.
  var wake = function() {
    if (a.context.state === "suspended") a.context.resume();
  };
  ["pointerdown", "touchstart", "mousedown", "keydown"].forEach(function(name) {
    // Capturing on the global object runs this before handlers on the page's elements, which could
    // stop the event from travelling further.
    globalThis.addEventListener(name, wake, {capture: true});
  });
  Module.casebookAudio = a;
  return 1;
});

EM_JS(void, web_audio_close, (), {
  var a = Module.casebookAudio;
  if (!a) return;
  a.context.close();
  delete Module.casebookAudio;
});

EM_JS(void, web_audio_play_effect, (const char* file), {
  var a = Module.casebookAudio;
  var path = UTF8ToString(file);
  a.decode(path, function(buffer) {
    // Looked up after decoding: an effect that becomes ready while effects are paused is dropped,
    // not kept for the resume.
    if (buffer && !a.effectsPaused) a.startEffect(buffer, 0, path);
  });
});

EM_JS(void, web_audio_pause_effects, (), {
  var a = Module.casebookAudio;
  a.effectsPaused = true;
  a.effects.slice().forEach(function(e) {
    var offset = a.context.currentTime - e.started;
    // The list is emptied below, so the handler that would remove this entry is taken off first.
    e.source.onended = null;
    e.source.stop();
    // An effect already past its end is not kept.
    if (offset < e.buffer.duration) a.pausedEffects.push({buffer: e.buffer, offset: offset, path: e.path});
  });
  a.effects = [];
});

EM_JS(void, web_audio_resume_effects, (), {
  var a = Module.casebookAudio;
  a.effectsPaused = false;
  var paused = a.pausedEffects;
  a.pausedEffects = [];
  paused.forEach(function(e) { a.startEffect(e.buffer, e.offset, e.path); });
});

EM_JS(void, web_audio_play_music, (const char* file, int loop), {
  var a = Module.casebookAudio;
  var path = UTF8ToString(file);
  a.stopMusic();
  var m = {path: path, loop: !!loop, buffer: null, source: null, started: 0, offset: 0, paused: false};
  a.music = m;
  a.decode(path, function(buffer) {
    // Compared by object, not path, so asking for the same file again also retires the earlier
    // request.
    if (a.music !== m || !buffer) return;  // replaced meanwhile, or unreadable
    m.buffer = buffer;
    // Music paused during decoding keeps its buffer and waits for the resume to start it.
    if (!m.paused) a.startMusic();
  });
});

EM_JS(void, web_audio_music_volume, (float volume), {
  Module.casebookAudio.gain.gain.value = volume;
});

EM_JS(void, web_audio_pause_music, (), {
  var a = Module.casebookAudio;
  if (!a.music || a.music.paused) return;
  a.music.paused = true;
  a.stopMusic();
});

// If the buffer is not decoded yet, clearing the pause mark is enough: the decode callback will
// start the music.
EM_JS(void, web_audio_resume_music, (), {
  var a = Module.casebookAudio;
  var m = a.music;
  if (!m || !m.paused) return;
  m.paused = false;
  if (m.buffer && !m.source) a.startMusic();
});
// clang-format on

namespace engine {
namespace {
// Guards the JavaScript calls, most of which use the page's state object without checking that it
// exists.
bool g_open = false;
}  // namespace

WebAudio::WebAudio() {
  g_open = web_audio_open() != 0;
  if (!g_open) log("audio: no Web Audio in this browser; playing silently");
}

WebAudio::~WebAudio() {
  if (g_open) web_audio_close();
  g_open = false;
}

void WebAudio::play_background_music(std::string_view file, bool loop) {
  if (!g_open) return;
  // The same check as every backend's: what it refuses never reaches the browser's decoder.
  if (!check_pack_sound(std::string(file), SoundUse::music)) return;
  // The path is a temporary that lives until this call returns; the JavaScript side copies it to a
  // string before decoding.
  web_audio_play_music(asset_path(file).c_str(), loop ? 1 : 0);
}

void WebAudio::set_background_music_volume(float volume) {
  if (g_open) web_audio_music_volume(volume < 0 ? 0 : volume > 1 ? 1 : volume);
}

void WebAudio::pause_background_music() {
  if (g_open) web_audio_pause_music();
}

void WebAudio::resume_background_music() {
  if (g_open) web_audio_resume_music();
}

void WebAudio::play_effect(std::string_view file) {
  if (!g_open) return;
  if (!check_pack_sound(std::string(file), SoundUse::effect)) return;
  web_audio_play_effect(asset_path(file).c_str());
}

void WebAudio::pause_all_effects() {
  if (g_open) web_audio_pause_effects();
}

void WebAudio::resume_all_effects() {
  if (g_open) web_audio_resume_effects();
}

}  // namespace engine
