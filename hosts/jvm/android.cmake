# Android's libcasebook.so: the game, the GL ES 2 renderer, logcat and the APK's assets, and the
# JNI entry points, with 16 KB pages as app stores require. Sound stays silent (docs/android.md).
# On Linux (the "Android flavour" CI builds) the asset manager's functions come from the tests'
# stand-in over an APK's zip entries, in place of the NDK's libandroid.
foreach(part casebook_gles2 casebook_jni_bridge casebook_android_log casebook_android_assets)
  if(NOT TARGET ${part})
    message(FATAL_ERROR "Android flavour: ${part} was not built")
  endif()
endforeach()

set(dir ${CMAKE_SOURCE_DIR}/hosts/jvm)
add_library(casebook_jni SHARED ${dir}/jni_entry.cpp ${dir}/platform_android.cpp
  ${dir}/gl_renderer.cpp)
target_link_libraries(casebook_jni PRIVATE casebook_jni_bridge casebook_core casebook_gles2
  casebook_android_log casebook_android_assets)
if(NOT ANDROID)
  find_path(CASEBOOK_LIBZIP_INCLUDE_DIR zip.h)
  find_library(CASEBOOK_LIBZIP_LIBRARY zip)
  if(NOT CASEBOOK_LIBZIP_INCLUDE_DIR OR NOT CASEBOOK_LIBZIP_LIBRARY)
    message(FATAL_ERROR "Android flavour on Linux: libzip not found (for the asset manager's "
                        "stand-in; scripts/arm-setup.sh installs it)")
  endif()
  target_sources(casebook_jni PRIVATE ${CMAKE_SOURCE_DIR}/tests/android/apk_asset_manager.cpp
    ${CMAKE_SOURCE_DIR}/tests/android/apk_asset_manager_jni.cpp)
  target_include_directories(casebook_jni SYSTEM PRIVATE ${CASEBOOK_LIBZIP_INCLUDE_DIR})
  target_link_libraries(casebook_jni PRIVATE ${CASEBOOK_LIBZIP_LIBRARY})
endif()
set_target_properties(casebook_jni PROPERTIES
  OUTPUT_NAME casebook
  LINK_DEPENDS ${dir}/exports.map)
target_link_options(casebook_jni PRIVATE
  -Wl,--version-script=${dir}/exports.map
  -Wl,--no-undefined
  -Wl,-z,max-page-size=16384)
