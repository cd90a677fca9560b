/*
 * Maps each command meant for the game to its entry point, sending a touch as a set of one.
 */
#include "hosts/common/host_command.h"

#include "app/entry.h"

namespace hosts {

bool dispatch(const HostCommand& c) {
  using Kind = HostCommand::Kind;
  const int id = c.id;
  switch (c.kind) {
    case Kind::touch_began:
      casebook::touches_began(1, &id, &c.x, &c.y);
      return true;
    case Kind::touch_moved:
      casebook::touches_moved(1, &id, &c.x, &c.y);
      return true;
    case Kind::touch_ended:
      casebook::touches_ended(1, &id, &c.x, &c.y);
      return true;
    case Kind::touch_cancelled:
      casebook::touches_cancelled(1, &id, &c.x, &c.y);
      return true;
    case Kind::back:
      casebook::back_key();
      return true;
    case Kind::pause:
      casebook::pause();
      return true;
    case Kind::resume:
      casebook::resume();
      return true;
    // Named one by one instead of under a default, so a compiler that warns about unhandled
    // enumerators can point out a newly added kind.
    case Kind::quit:
    case Kind::screenshot:
    case Kind::resized:
    case Kind::recreate_context:
    case Kind::save_recording:
    case Kind::none:
      return false;
  }
  // Reached only if kind holds a value outside the enumerators.
  return false;
}

}  // namespace hosts
