// A node showing one line of TrueType text; its content size comes from the rendered text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/font.h"
#include "engine/node.h"

namespace engine {

class Label : public Node {
 public:
  static std::unique_ptr<Label> create(std::string_view text, std::string_view font_file, int size);
  Label();
  ~Label() override;

  const char* kind() const override { return "label"; }

  const std::string& text() const { return text_; }
  void set_text(std::string_view text);
  const std::string& font_file() const { return font_file_; }
  int font_size() const { return font_size_; }

  // The text's pixels for a renderer; re-rendered only after the text changed.
  const TextImage& image();
  // New (new_image_generation) whenever the image must be uploaded again: new text, a new
  // GL surface.
  std::uint64_t generation() const { return generation_; }

 private:
  std::string text_;
  std::string font_file_;
  int font_size_ = 0;
  TextImage image_;
  bool image_stale_ = true;
  std::uint64_t generation_;
};

}  // namespace engine
