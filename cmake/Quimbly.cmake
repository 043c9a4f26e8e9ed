# quimbly_module(<target> DEPS <libs...>): a static library of every .cpp in the current folder.
# Every library it links must already exist: the folders are added bottom to top in the order of
# src/CMakeLists.txt, so a link upward (or to a library not in the build) stops the configuration.
function(quimbly_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  foreach(dep ${M_DEPS})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name} links ${dep}, which is not built below it (see QUIMBLY_LAYERS in "
                          "src/CMakeLists.txt)")
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A header-only module.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# quimbly_test(<target> DEPS <libs...>): one test program of every .cpp in the current folder,
# registered test by test with CTest.
function(quimbly_test name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${M_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QUIMBLY_ASSETS_DIR="${QUIMBLY_ASSETS_DIR}"
    QUIMBLY_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QUIMBLY_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endfunction()
