# Helpers shared by every subsystem directory.
#
# mrl_library(<target> [GUI] [DEPS <targets...>])
#   One static library from the .cpp/.h files of the current directory (not recursive).
#   When the directory has a tests/ folder, its *.cpp become the test program <target>_tests
#   (with GUI, one that runs inside a QApplication).
#
# mrl_tests(<target> SOURCES <files...> DEPS <targets...> [GUI])
#   A GoogleTest program run by CTest; GUI tests get a QApplication, others a QCoreApplication.

function(mrl_library name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # The start-up library checks that it links every library declared before it.
  set_property(GLOBAL APPEND PROPERTY MRL_LIBRARIES ${name})
  if(MRL_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(tsrcs)
      if(ARG_GUI)
        mrl_tests(${name}_tests GUI SOURCES ${tsrcs} DEPS ${name})
      else()
        mrl_tests(${name}_tests SOURCES ${tsrcs} DEPS ${name})
      endif()
    endif()
  endif()
endfunction()

function(mrl_tests name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mrl_testmain_gui)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mrl_testmain)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # One variable only: test discovery splits a list of them into property names. The test main
  # sets QT_QPA_PLATFORM, MRL_SOURCE_DIR and MRL_PROGRAM_DIR itself.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endfunction()
