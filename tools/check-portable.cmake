# Keeps the game one step from the phone: outside src/platform and src/app no source includes SDL
# or another desktop-only header, and none touches the file system except through the platform's
# file helpers (platform/core/Files.h) and its data and assets folders (platform/core/DataFolder.h),
# which are what a port replaces. src/tools holds desktop command-line programs (the save reader,
# the balance runner) that never ship on a phone: they are not checked.
#   cmake -DSOURCE_DIR=<repo> -P tools/check-portable.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repo> -P check-portable.cmake")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(desktop_headers "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|GL/|X11/|windows\\.h|unistd\\.h|sys/|fcntl\\.h|dirent\\.h|dlfcn\\.h|link\\.h|pwd\\.h)")
set(file_access "(#[ \t]*include[ \t]*<fstream>|std::[io]?fstream|[^a-z_]f?open[ \t]*\\(|freopen|SDL_RWFromFile|directory_iterator|getenv|(filesystem|fs)::(is_regular_file|is_directory|exists|file_size|status|symlink_status|remove|remove_all|rename|create_directory|create_directories|copy|copy_file|last_write_time|relative|canonical|weakly_canonical|current_path|temp_directory_path)[ \t]*\\()")

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}/src")
endif()
set(problems "")
set(checked 0)
foreach(f ${files})
  if(f MATCHES "^(platform|app|tools)/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${SOURCE_DIR}/src/${f}" lines REGEX "${desktop_headers}")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND problems "src/${f}: desktop-only header outside platform/ and app/: ${line}\n")
  endforeach()
  file(STRINGS "${SOURCE_DIR}/src/${f}" lines REGEX "${file_access}")
  foreach(line ${lines})
    # Comments may name what they avoid.
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    string(STRIP "${line}" line)
    string(APPEND problems "src/${f}: file access outside the platform's file helpers: ${line}\n")
  endforeach()
endforeach()

if(problems)
  message("${problems}")
  message(FATAL_ERROR "sources that would not build or run on a phone, listed above")
endif()
message(STATUS "portable: ${checked} files outside platform/, app/ and tools/ use neither SDL nor the file system directly")
