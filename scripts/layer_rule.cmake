# Holds every source file's includes to the layer rule (the README's Layout block says it in
# words). Run as `cmake -DSOURCE_DIR=. -P scripts/layer_rule.cmake`; the test command runs it as
# the `layer-rule` test. Prints each include that breaks the rule and fails when there is one.
#
# A folder's rule: the project headers it may include (a folder prefix ending in "/", or one
# file) and whether it must stay free of platform headers. The longest matching folder rules a
# file; tests/, bench/, fuzz/ and docs/ may include anything.
if(NOT SOURCE_DIR)
  set(SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

# The engine without its backends.
set(engine_core engine/*.h engine/render/ engine/pack/)

set(layers
  engine/pack/ engine/backends/ engine/ app/ menus/ cases/ hosts/common/ hosts/ assets/)
# engine/pack/: reads outside files; only its own headers and the engine's two value types.
set(engine/pack/_may engine/pack/ engine/geometry.h engine/pixel_buffer.h)
set(engine/pack/_platform_free ON)
# A backend: the engine's interfaces and its own folder (checked below), never another backend.
set(engine/backends/_may ${engine_core})
set(engine/backends/_platform_free OFF)
set(engine/_may ${engine_core})
set(engine/_platform_free ON)
# app/, menus/ and cases/ stand on the engine; they reach each other only to change screen
# (the title at start-up, case select opening a case, a case going back) and for the shell they
# share (the screen base, the progress flags, the content tables).
set(app/_may ${engine_core} app/ menus/hello_world.h cases/case_content.h)
set(app/_platform_free ON)
set(menus/_may ${engine_core} menus/ app/ cases/case_scenes.h cases/case_content.h)
set(menus/_platform_free ON)
set(cases/_may ${engine_core} cases/ app/ menus/level_screen.h)
set(cases/_platform_free ON)
# Hosts drive the game through its entry points (and the progress flags the sim's `flag` sets
# and the dump reads, and the names of the pack's load groups), the engine's interfaces and
# backends, and what they share.
set(hosts/common/_may engine/ app/entry.h app/progress.h app/load_groups.h hosts/common/)
set(hosts/common/_platform_free OFF)
set(hosts/_may engine/ app/entry.h app/progress.h app/load_groups.h hosts/common/)
set(hosts/_platform_free OFF)
# The asset tool reads the content tables, the load groups' names and the pack reader, not the
# game.
set(assets/_may assets/ engine/pack/ engine/geometry.h app/load_groups.h menus/menu_content.h
  cases/case_content.h)
set(assets/_platform_free OFF)

set(platform_headers "^(SDL|SDL2|GL|GLES|GLES2|GLES3|EGL|KHR|emscripten|android|jni\\.h)")

# True when `header` (a project path) is among `allowed`: a folder prefix, a folder's direct
# headers (engine/*.h) or one file.
function(layer_allows header allowed out)
  foreach(a ${allowed})
    if(a MATCHES "^(.*/)\\*\\.h$")
      set(dir ${CMAKE_MATCH_1})
      string(LENGTH "${dir}" n)
      string(SUBSTRING "${header}" 0 ${n} head)
      string(SUBSTRING "${header}" ${n} -1 rest)
      if(head STREQUAL dir AND NOT rest MATCHES "/")
        set(${out} ON PARENT_SCOPE)
        return()
      endif()
    elseif(a MATCHES "/$")
      string(LENGTH "${a}" n)
      string(SUBSTRING "${header}" 0 ${n} head)
      if(head STREQUAL a)
        set(${out} ON PARENT_SCOPE)
        return()
      endif()
    elseif(header STREQUAL a)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

set(faults "")
set(checked 0)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/engine/*.cpp ${SOURCE_DIR}/engine/*.h
  ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
  ${SOURCE_DIR}/menus/*.cpp ${SOURCE_DIR}/menus/*.h
  ${SOURCE_DIR}/cases/*.cpp ${SOURCE_DIR}/cases/*.h
  ${SOURCE_DIR}/hosts/*.cpp ${SOURCE_DIR}/hosts/*.h
  ${SOURCE_DIR}/assets/*.cpp ${SOURCE_DIR}/assets/*.h)
foreach(file ${sources})
  set(layer "")
  foreach(l ${layers})
    string(LENGTH "${l}" n)
    string(SUBSTRING "${file}" 0 ${n} head)
    if(head STREQUAL l)
      set(layer ${l})
      break()
    endif()
  endforeach()
  if(NOT layer)
    continue()
  endif()
  set(allowed ${${layer}_may})
  # A backend or a host may also include its own folder.
  if(layer STREQUAL "engine/backends/" OR layer STREQUAL "hosts/")
    string(REGEX MATCH "^${layer}[^/]+/" own "${file}")
    list(APPEND allowed ${own})
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      if(NOT header MATCHES "/")
        continue()  # a header beside the file
      endif()
      layer_allows("${header}" "${allowed}" ok)
      if(NOT ok)
        string(REPLACE ";" " " may "${allowed}")
        list(APPEND faults "${file}: includes \"${header}\": ${layer} may include only ${may}")
      endif()
    elseif(${layer}_platform_free AND line MATCHES "include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "${platform_headers}")
        list(APPEND faults "${file}: includes <${header}>: ${layer} stays free of platform headers")
      endif()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "layer rule: no sources found under ${SOURCE_DIR}")
endif()
if(faults)
  list(LENGTH faults count)
  foreach(f ${faults})
    message("${f}")
  endforeach()
  message(FATAL_ERROR "layer rule: ${count} include(s) across layers (README, Layout)")
endif()
message(STATUS "layer rule: ${checked} files keep to it")
