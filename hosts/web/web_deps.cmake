# What the web build links instead of the system's libraries: pugixml and zlib compiled from
# Debian's sources (scripts/web-setup.sh fetches them), and the header-only stb and nlohmann
# json from the system, reached through folders that hold only them so the host's C library
# headers stay out of the build.
set(CASEBOOK_WEB_DEPS ${CMAKE_SOURCE_DIR}/.cache/web-deps CACHE PATH
    "Folder with the pugixml and zlib sources (scripts/web-setup.sh fills it)")

file(GLOB pugixml_dir LIST_DIRECTORIES true ${CASEBOOK_WEB_DEPS}/pugixml-*/src)
file(GLOB zlib_dir LIST_DIRECTORIES true ${CASEBOOK_WEB_DEPS}/zlib-*)
list(FILTER zlib_dir EXCLUDE REGEX "\\.(dsc|xz|bz2|gz)$")
if(NOT pugixml_dir OR NOT zlib_dir)
  message(FATAL_ERROR "no pugixml or zlib sources in ${CASEBOOK_WEB_DEPS}: run scripts/web-setup.sh")
endif()
list(GET pugixml_dir 0 pugixml_dir)
list(GET zlib_dir 0 zlib_dir)

add_library(casebook_pugixml STATIC ${pugixml_dir}/pugixml.cpp)
target_include_directories(casebook_pugixml SYSTEM PUBLIC ${pugixml_dir})
target_compile_options(casebook_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS casebook_pugixml)

# Only inflation is used (gzipped particle images).
add_library(casebook_zlib STATIC
  ${zlib_dir}/adler32.c ${zlib_dir}/crc32.c ${zlib_dir}/inffast.c ${zlib_dir}/inflate.c
  ${zlib_dir}/inftrees.c ${zlib_dir}/zutil.c)
target_include_directories(casebook_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_options(casebook_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS casebook_zlib)

find_path(STB_INCLUDE_DIR stb_truetype.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
if(NOT EXISTS ${host_headers}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${host_headers}/nlohmann SYMBOLIC)
endif()
add_library(casebook_nlohmann_json INTERFACE)
target_include_directories(casebook_nlohmann_json SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json ALIAS casebook_nlohmann_json)
