/*
 * Keeps the most recently constructed application reachable through instance() until it is
 * destroyed, and run() just forwards to its launch handler.
 */
#include "engine/application.h"

namespace engine {
namespace {
Application* g_instance = nullptr;
}

Application::Application() {
  g_instance = this;
}

Application::~Application() {
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::instance() {
  return g_instance;
}

bool Application::run() {
  return application_did_finish_launching();
}

}  // namespace engine
