#include "cases/standard_case.h"

#include <array>
#include <string>

namespace casebook {
namespace {

// "level_N", the class name of case N, kept for the life of the program.
const char* class_name_of(int number) {
  static const std::array<std::string, kCaseCount> names = [] {
    std::array<std::string, kCaseCount> built;
    for (int n = 1; n <= kCaseCount; ++n) built[n - 1] = "level_" + std::to_string(n);
    return built;
  }();
  return names.at(number - 1).c_str();
}

}  // namespace

StandardCase::StandardCase(const CaseContent& row) : CaseScene(class_name_of(row.number), row) {}

std::unique_ptr<engine::Scene> StandardCase::scene(const CaseContent& row) {
  auto scene = std::make_unique<engine::Scene>();
  auto layer = std::make_unique<StandardCase>(row);
  if (layer->init()) scene->add_child(std::move(layer));
  return scene;
}

}  // namespace casebook
