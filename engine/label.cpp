/*
 * Measures label text as soon as it is set but rasterises it only when image() asks, and takes a
 * new generation whenever a renderer must upload again.
 */
#include "engine/label.h"

#include "engine/image_generation.h"
#include "engine/notifications.h"

namespace engine {

std::unique_ptr<Label> Label::create(std::string_view text, std::string_view font_file, int size) {
  auto l = std::make_unique<Label>();
  l->font_file_ = std::string(font_file);
  l->font_size_ = size;
  // Comes last because set_text measures with the font file and size.
  l->set_text(text);
  return l;
}

Label::Label() : Node(NodeType::label), generation_(new_image_generation()) {
  // A new GL surface lost the uploaded text: upload it again.
  NotificationCenter::get().add_observer(this, std::string(kEventComeToForeground),
                                         [this] { generation_ = new_image_generation(); });
}

Label::~Label() {
  NotificationCenter::get().remove_observer(this);
}

void Label::set_text(std::string_view text) {
  // The stale check lets a new label through even with empty text, which already equals text_.
  if (text == text_ && !image_stale_) return;
  text_ = std::string(text);
  set_content_size(measure_text(font_file_, font_size_, text_));
  image_stale_ = true;
  generation_ = new_image_generation();
}

const TextImage& Label::image() {
  if (image_stale_) {
    image_ = render_text(font_file_, font_size_, text_);
    image_stale_ = false;
  }
  return image_;
}

}  // namespace engine
