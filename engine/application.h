// The process's one application object: the game derives from it and the engine calls its
// launch, background and foreground handlers.
#pragma once

namespace engine {

class Application {
 public:
  // Registers this object as the process's application.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* instance();

  // Called by run(): configure the engine and show the first scene.
  virtual bool application_did_finish_launching() = 0;
  // The host activity paused.
  virtual void application_did_enter_background() = 0;
  // The host activity resumed.
  virtual void application_will_enter_foreground() = 0;

  // Runs the launch handler; returns its result.
  bool run();
};

}  // namespace engine
