// The pack generator: pictures, sounds, the font and the particle definitions, in parallel.
#include "assets/generate.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "assets/pack_common.h"
#include "assets/pack_drawn.h"
#include "assets/pack_labelled.h"
#include "assets/particles.h"
#include "assets/sounds.h"
#include "assets/text.h"
#include "cases/case_content.h"

namespace casebook::assets {
namespace {

// The bytes of a file; throws std::runtime_error when it cannot be read.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Encodes one sound through a WAV file in `scratch`.
void write_sound(const Entry& e, const std::filesystem::path& dir,
                 const std::filesystem::path& scratch, const Tools& tools, int index) {
  // The entry's index in the manifest keeps the names apart, since all workers share one scratch
  // folder: entry 12 goes through "sound-12.wav".
  const std::filesystem::path wav = scratch / ("sound-" + std::to_string(index) + ".wav");
  write_file(wav, encode_wav(synthesize(e.file, e.kind == Kind::music)));
  run_lame(tools.lame, wav, dir / e.file);
  std::filesystem::remove(wav);
}

// The font cut down to kFontCharacters, through a file in `scratch` (the system's temporary
// folder when empty).
std::vector<std::uint8_t> subset_font(const Tools& tools, const std::filesystem::path& scratch) {
  // Process id and counter together give each call its own file name, even when several threads or
  // processes share the system's temporary folder: the first two calls in process 4711 use
  // font-4711-0.ttf and font-4711-1.ttf.
  static std::atomic<int> serial{0};
  const std::filesystem::path dir =
      scratch.empty() ? std::filesystem::temp_directory_path() : scratch;
  const std::filesystem::path out =
      dir / ("font-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".ttf");
  // The "+=" adds FFTM, FontForge's table of time stamps, to the tables pyftsubset drops by
  // default; a plain "=" would replace that list.
  std::vector<std::string> args{tools.subset.string(), tools.font.string(),
                                std::string("--unicodes=") + kFontCharacters, "--drop-tables+=FFTM",
                                "--output-file=" + out.string()};
  run_program(args);
  std::vector<std::uint8_t> bytes = read_file(out);
  std::filesystem::remove(out);
  return bytes;
}

// The picture of `e` in `style`.
Image picture_of(const Entry& e, Painters& painters, Style style) {
  return style == Style::labels ? labelled_picture(e, painters.text) : drawn_picture(e, painters);
}

// Writes entries taken one by one from a shared counter until none is left.
void worker(const std::vector<Entry>& entries, std::atomic<std::size_t>& next,
            const std::filesystem::path& dir, const std::filesystem::path& scratch,
            const Tools& tools, Style style, std::exception_ptr& error, std::mutex& error_lock) {
  try {
    // Each worker has painters of its own, so none are shared between threads. They are built
    // inside the try because an exception that leaves a thread's function ends the whole program.
    Painters painters(tools.font, tools.emoji);
    // The atomic increment hands each index to one worker. With 3 entries the values 0, 1 and 2
    // are work, and whoever draws 3 or more stops, so the counter may end past the size.
    for (std::size_t i = next++; i < entries.size(); i = next++) {
      const Entry& e = entries[i];
      switch (e.kind) {
        case Kind::sound:
        case Kind::music:
          write_sound(e, dir, scratch, tools, int(i));
          break;
        case Kind::picture:
          write_file(dir / e.file, encode_png(picture_of(e, painters, style)));
          break;
        // The font, the particle definitions and the notice come here. Sounds and music need their
        // cases above, because render_entry throws for them.
        default:
          write_file(dir / e.file, render_entry(e, tools, style, scratch));
          break;
      }
    }
  } catch (...) {
    std::lock_guard<std::mutex> hold(error_lock);
    // The first failure is kept and later ones are dropped. Moving the counter to the end then
    // lets the other workers finish their current entry and take no more.
    if (!error) error = std::current_exception();
    next = entries.size();
  }
}

// Empties `dir` of what an earlier generation wrote there (stale files included). A folder
// with files but none that a generation writes is someone else's: it is refused, untouched.
void clear_earlier_pack(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Looks at `dir` itself, not at what a link points to, so a link to a folder is refused below as
  // not being a folder.
  const fs::file_status status = fs::symlink_status(dir, ec);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status))
    throw std::runtime_error(dir.string() + " is not a folder the pack can be written to");
  // Stays true for an empty folder, which passes. Otherwise one regular file with a manifest name
  // or the icon's name settles it, and everything in the folder is then removed, other files
  // included.
  bool ours = true;
  for (const auto& item : fs::directory_iterator(dir)) {
    const std::string name = item.path().filename().string();
    ours = false;
    if (item.is_regular_file() && (find_entry(name) != nullptr || name == kFavicon)) {
      ours = true;
      break;
    }
  }
  if (!ours) {
    throw std::runtime_error(dir.string() +
                             " holds files but no pack: generate into an empty or a new folder");
  }
  // Links are removed, never followed.
  for (const auto& item : fs::directory_iterator(dir)) fs::remove_all(item.path());
}

}  // namespace

Tools default_tools() {
  // Filled by position, in the order of the fields of Tools. All five are paths, so the compiler
  // would not notice two of them swapped.
  return {CASEBOOK_DEJAVU_BOLD_TTF, CASEBOOK_LAME_PROGRAM, CASEBOOK_NOTO_EMOJI_TTF,
          CASEBOOK_PYFTSUBSET_PROGRAM, CASEBOOK_DEJAVU_COPYRIGHT};
}

std::string font_notice(const std::filesystem::path& copyright) {
  const std::vector<std::uint8_t> bytes = read_file(copyright);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  // The stanza of the font files: its Copyright and License fields, continuation lines
  // unindented and " ." lines as blank ones.
  std::string field, copyright_text, licence_name, licence_text, line;
  bool in_fonts = false;
  while (std::getline(in, line)) {
    // A blank line ends a stanza. Reading stops after the stanza of the fonts, so its licence text
    // must stand there and not in a separate License stanza further down.
    if (line.empty()) {
      if (in_fonts) break;
      continue;
    }
    if (line[0] == ' ' || line[0] == '\t') {
      std::string text = line.substr(line.find_first_not_of(" \t"));
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (text == ".") text.clear();
      // A continuation line belongs to the field read last, so `field` has to outlive the loop's
      // turn.
      if (in_fonts && field == "Copyright") copyright_text += text + "\n";
      if (in_fonts && field == "License") licence_text += text + "\n";
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    field = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    // For a value that is empty or all spaces the search gives npos, and erase then clears the
    // whole string.
    value.erase(0, value.find_first_not_of(' '));
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (field == "Files") in_fonts = value == "*";
    if (!in_fonts) continue;
    if (field == "Copyright") copyright_text += value + "\n";
    // The field's own line holds the licence's short name; the text comes from the continuation
    // lines.
    if (field == "License") licence_name = value;
  }
  if (copyright_text.empty() || licence_text.empty())
    throw std::runtime_error(copyright.string() + " gives no copyright and licence for the fonts");
  return std::string(shared_files::kFont) +
         " is DejaVu Sans Bold of the DejaVu fonts, cut down to the printable ASCII characters.\n"
         "Its copyright and licence (" +
         licence_name + "), as Debian's fonts-dejavu-core gives them:\n\n" + copyright_text + "\n" +
         licence_text;
}

std::vector<std::uint8_t> render_entry(const Entry& entry, const Tools& tools, Style style,
                                       const std::filesystem::path& scratch) {
  switch (entry.kind) {
    case Kind::font:
      return subset_font(tools, scratch);
    case Kind::particles: {
      const std::string text = particle_plist(entry.file);
      return {text.begin(), text.end()};
    }
    case Kind::notice: {
      const std::string text = font_notice(tools.font_copyright);
      return {text.begin(), text.end()};
    }
    case Kind::picture: {
      // Painters made for this one picture; the workers call picture_of directly and so reuse
      // theirs.
      Painters painters(tools.font, tools.emoji);
      return encode_png(picture_of(entry, painters, style));
    }
    default:
      throw std::invalid_argument(entry.file + " is a sound: encode it with run_lame");
  }
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so a disk that fills up at the end still shows in the test below.
  // A failed open shows there too.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void generate_pack(const std::filesystem::path& dir, const Tools& tools, Style style) {
  // Must come before the scratch folder is made, since it empties `dir` and judges it by what it
  // holds.
  clear_earlier_pack(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path scratch = dir / ".casebook-assets-scratch";
  std::filesystem::create_directories(scratch);

  const std::vector<Entry>& entries = manifest();
  std::atomic<std::size_t> next{0};
  std::exception_ptr error;
  std::mutex error_lock;
  // hardware_concurrency may return 0 when the number is unknown, which becomes 1 thread; 64
  // becomes 8.
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < count; ++t) {
    // std::thread copies its arguments, so the shared ones go in as references. They are locals of
    // this function and must outlive the threads.
    threads.emplace_back(worker, std::cref(entries), std::ref(next), std::cref(dir),
                         std::cref(scratch), std::cref(tools), style, std::ref(error),
                         std::ref(error_lock));
  }
  // After the joins no worker uses the scratch folder or writes `error`, which can then be read
  // without the lock. The folder goes before the rethrow, so a failed run does not leave it
  // behind.
  for (auto& t : threads) t.join();
  std::filesystem::remove_all(scratch);
  if (error) std::rethrow_exception(error);
  write_file(dir / kFavicon, encode_png(favicon()));
}

}  // namespace casebook::assets
