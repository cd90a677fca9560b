/*
 * Holds the engine in use and a table of verdicts on sound files. A check asks the table first and
 * reads the file under the asset root only when no kept answer will do. The keys carry no folder,
 * so the table has to be emptied when the root changes.
 */
#include "engine/audio.h"

#include <map>

#include "engine/asset_root.h"
#include "engine/log.h"
#include "engine/pack/safe_text.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& current() {
  static std::unique_ptr<AudioEngine> engine = make_default_audio_engine();
  return engine;
}

// Verdicts by file and use: true when it plays.
std::map<std::pair<std::string, SoundUse>, bool>& verdicts() {
  static std::map<std::pair<std::string, SoundUse>, bool> table;
  return table;
}

}  // namespace

bool check_pack_sound(const std::string& file, SoundUse use, std::string* bytes, std::string* why) {
  const auto key = std::make_pair(file, use);
  const auto kept = verdicts().find(key);
  // A kept refusal answers every caller, but a kept pass cannot serve one who wants bytes: the
  // table stores no sound data, so the file is read again.
  if (kept != verdicts().end() && (!bytes || !kept->second)) {
    if (why) *why = "refused before";
    return kept->second;
  }
  std::string read, error;
  const bool usable = read_sound_file(asset_root(), file, use, bytes ? *bytes : read, &error);
  if (!usable && kept == verdicts().end()) {
    log("warning: cannot load %s %s: %s", use == SoundUse::music ? "music" : "sound",
        quoted(file, 256).c_str(), error.c_str());
  }
  verdicts()[key] = usable;
  if (why) *why = error;
  return usable;
}

void forget_sound_checks() {
  verdicts().clear();
}

AudioEngine& audio() {
  return *current();
}

void set_audio_engine(std::unique_ptr<AudioEngine> engine) {
  current() = engine ? std::move(engine) : make_default_audio_engine();
}

}  // namespace engine
