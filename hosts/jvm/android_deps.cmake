# What Android's libcasebook.so is built from besides the game: pugixml, zlib, the stb headers
# and jni.h. The NDK has zlib and jni.h; pugixml and stb come from the system on Linux, and
# with the NDK from folders given on the command line. Each one missing stops configuration
# with a message naming it.
find_package(ZLIB)
if(NOT ZLIB_FOUND)
  message(FATAL_ERROR "Android flavour: zlib not found (the NDK's sysroot has it)")
endif()

set(CASEBOOK_PUGIXML_SOURCE "" CACHE PATH
  "pugixml's src folder (pugixml.cpp), built into the library where no pugixml package is found")
if(CASEBOOK_PUGIXML_SOURCE)
  if(NOT EXISTS ${CASEBOOK_PUGIXML_SOURCE}/pugixml.cpp)
    message(FATAL_ERROR "Android flavour: no pugixml.cpp in CASEBOOK_PUGIXML_SOURCE "
                        "(${CASEBOOK_PUGIXML_SOURCE})")
  endif()
  add_library(casebook_pugixml STATIC ${CASEBOOK_PUGIXML_SOURCE}/pugixml.cpp)
  target_include_directories(casebook_pugixml SYSTEM PUBLIC ${CASEBOOK_PUGIXML_SOURCE})
  target_compile_options(casebook_pugixml PRIVATE -w)
  add_library(pugixml::pugixml ALIAS casebook_pugixml)
else()
  find_package(pugixml CONFIG)
  if(NOT pugixml_FOUND)
    message(FATAL_ERROR "Android flavour: pugixml not found: give -DCASEBOOK_PUGIXML_SOURCE="
                        "<pugixml's src folder>")
  endif()
endif()

find_path(STB_INCLUDE_DIR NAMES stb_image.h stb_truetype.h PATH_SUFFIXES stb)
if(NOT STB_INCLUDE_DIR OR NOT EXISTS ${STB_INCLUDE_DIR}/stb_truetype.h)
  message(FATAL_ERROR "Android flavour: stb_image.h and stb_truetype.h not found: give "
                      "-DSTB_INCLUDE_DIR=<the folder that holds them>")
endif()

# The NDK's sysroot has jni.h; on Linux it is the JDK's.
if(NOT ANDROID)
  include(${CMAKE_SOURCE_DIR}/engine/backends/jni/jdk.cmake)
  if(NOT CASEBOOK_JDK_FOUND)
    message(FATAL_ERROR "Android flavour on Linux: no JDK found for jni.h")
  endif()
endif()
