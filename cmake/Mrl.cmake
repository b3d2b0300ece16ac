# Helpers shared by every subsystem directory.
#
# mrl_library(<target> [GUI] [DEPS <targets...>] [TEST_DEPS <targets...>])
#   One static library from the .cpp/.h files of the current directory (not recursive).
#   When the directory has a tests/ folder, its *.cpp become the test program <target>_tests
#   (with GUI, one that runs inside a QApplication), which links <target> and TEST_DEPS.
#   Helpers that other libraries' tests share are named tests/*TestSupport.cpp (with their .h):
#   they become the static library <target>_test_support (linking <target>, GoogleTest and
#   TEST_DEPS), which <target>_tests links and other libraries name in their TEST_DEPS. It leaves
#   the test main and its mrltest helpers to the test program, which links them last.
#
# mrl_tests(<target> SOURCES <files...> DEPS <targets...> [GUI] [FIXTURE <fixture>] [LOCK <name>])
#   A GoogleTest program run by CTest, a test per suite (mrl_test_suites); GUI tests get a
#   QApplication, others a QCoreApplication.
#   Every test program links the program's libraries through one shared library, mrl_testlibs
#   (mrl_test_libraries(), called once all libraries are declared): each test program reaches
#   every library through the start-up registration, so linked statically each carried all of
#   them, some 300 MB a program under the sanitizers and over 10 GB a build folder.
#
# Precompiled headers (MRL_PCH, on by default only without ccache, see the top CMakeLists): every
# library precompiles the standard-library and Qt headers of its kind, MRL_PCH_CORE or, with GUI,
# MRL_PCH_GUI; test programs and test-support libraries add GoogleTest. They only speed up the
# build: each file still includes what it uses, which a build without them checks.

set(MRL_PCH_CORE
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory> <string>
    <type_traits> <unordered_map> <utility> <vector>
    <QByteArray> <QChar> <QHash> <QList> <QString> <QStringList>)
set(MRL_PCH_GUI ${MRL_PCH_CORE} <QColor> <QFont> <QImage> <QPainter>)
set(MRL_PCH_TEST <gtest/gtest.h>)

# The precompiled headers of a target: the library kind's list, plus GoogleTest with TEST.
function(mrl_precompile target)
  cmake_parse_arguments(ARG "GUI;TEST" "" "" ${ARGN})
  if(NOT MRL_PCH)
    return()
  endif()
  if(ARG_GUI)
    set(headers ${MRL_PCH_GUI})
  else()
    set(headers ${MRL_PCH_CORE})
  endif()
  if(ARG_TEST)
    list(APPEND headers ${MRL_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

function(mrl_library name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS;TEST_DEPS" ${ARGN})
  if(ARG_GUI)
    set(gui GUI)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # The start-up library checks that it links every library declared before it.
  set_property(GLOBAL APPEND PROPERTY MRL_LIBRARIES ${name})
  mrl_precompile(${name} ${gui})
  if(MRL_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    set(test_deps ${ARG_TEST_DEPS})
    file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*TestSupport.cpp)
    if(support)
      add_library(${name}_test_support STATIC ${support})
      target_link_libraries(${name}_test_support PUBLIC ${name} ${ARG_TEST_DEPS} GTest::gtest)
      # One object per source: a test program takes from the archive only the helpers it uses,
      # not those of a batch whose other sources need another test program's code.
      set_target_properties(${name}_test_support PROPERTIES UNITY_BUILD OFF)
      mrl_precompile(${name}_test_support ${gui} TEST)
      list(APPEND test_deps ${name}_test_support)
    endif()
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(support)
      list(REMOVE_ITEM tsrcs ${support})
    endif()
    if(tsrcs)
      mrl_tests(${name}_tests ${gui} SOURCES ${tsrcs} DEPS ${name} ${test_deps})
    endif()
  endif()
endfunction()

function(mrl_tests name)
  cmake_parse_arguments(ARG "GUI" "FIXTURE;LOCK" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  mrl_test_program(${name})
  if(MRL_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    mrl_unity_target_options(${name})
  else()
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mrl_testmain_gui)
    mrl_precompile(${name} GUI TEST)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mrl_testmain)
    mrl_precompile(${name} TEST)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  mrl_test_suites(${name} FIXTURE ${ARG_FIXTURE} LOCK ${ARG_LOCK})
endfunction()

# mrl_test_program(<target>): a program of the tests (a test program, a bus client, a helper a
#   test starts) that reaches the program's libraries through mrl_testlibs. Called right after
#   add_executable: the shared library comes first on the link line, where its definitions keep
#   the static libraries named after it out of the program (linked statically, a bus client or
#   helper that reaches the start-up carried 0.2 to 1.3 GB under the sanitizers).
function(mrl_test_program name)
  target_link_libraries(${name} PRIVATE mrl_testlibs)
endfunction()

# mrl_test_suites(<target> [FIXTURE <fixture>] [LOCK <name>])
#   The CTest tests of a GoogleTest program: one per test suite, <target>.<suite>, running the
#   suite's cases in one process (cmake/MrlTestSuites.cmake lists them once the program is
#   linked). The test main sets QT_QPA_PLATFORM, MRL_SOURCE_DIR and MRL_PROGRAM_DIR itself.
#   FIXTURE: a CTest fixture every test of the program needs (a server started once per run).
#   LOCK: the program's tests run one at a time (they share names a server keeps per schema).
function(mrl_test_suites name)
  cmake_parse_arguments(ARG "" "FIXTURE;LOCK" "" ${ARGN})
  set(props ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  if(ARG_FIXTURE)
    list(APPEND props FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  if(ARG_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
  endif()
  set(quoted)
  foreach(p IN LISTS props)
    string(APPEND quoted " [==[${p}]==]")
  endforeach()
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS ${suites}
    COMMAND ${CMAKE_COMMAND} -D TEST_TARGET=${name} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${suites}
            -D TEST_DISCOVERY_TIMEOUT=60 -P ${CMAKE_SOURCE_DIR}/cmake/MrlTestSuites.cmake
    VERBATIM)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS \"${suites}\")\n"
    "  include(\"${suites}\")\n"
    "  if(${name}_SUITES)\n"
    "    set_tests_properties(\${${name}_SUITES} PROPERTIES${quoted})\n"
    "  endif()\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set(list ${MRL_LONG_TESTS})
  while(list)
    list(POP_FRONT list test seconds)
    if(test MATCHES "^${name}[.]")
      file(APPEND ${include} "list(FIND ${name}_SUITES \"${test}\" index)\n"
           "if(NOT index EQUAL -1)\n"
           "  set_tests_properties(${test} PROPERTIES COST ${seconds})\nendif()\n")
    endif()
  endwhile()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# mrl_link_whole(<shared library> <static libraries...>): each static library goes into the shared
# library in whole, once; the libraries also stay on its link line for their own dependencies
# (Qt, zlib, ...), where they add nothing more.
function(mrl_link_whole target)
  set(whole "LINKER:--whole-archive")
  foreach(lib IN LISTS ARGN)
    list(APPEND whole "$<TARGET_FILE:${lib}>")
  endforeach()
  list(APPEND whole "LINKER:--no-whole-archive")
  target_link_options(${target} PRIVATE ${whole})
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# The shared library of every declared library for the test programs (see mrl_tests).
function(mrl_test_libraries)
  get_property(libs GLOBAL PROPERTY MRL_LIBRARIES)
  get_property(modules GLOBAL PROPERTY MRL_MODULE_LIBRARIES)
  list(APPEND libs ${modules})
  add_library(mrl_testlibs SHARED ${CMAKE_SOURCE_DIR}/tests/testlibs/TestLibs.cpp)
  mrl_link_whole(mrl_testlibs ${libs})
  set_target_properties(mrl_testlibs PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# mrl_tool_program(<target>): a tool program of the program folder (a process of its own, beside
#   the program) whose libraries that other tool programs link too come from one shared library
#   in the program folder, MrlTools.so (mrl_tool_code(), called once all libraries are declared).
#   Called right after add_executable, for the same reason as mrl_test_program: the shared library
#   first on the link line keeps those static libraries out of the program. Linked statically,
#   each tool program carried its own copy of them (the plan programs alone 3.8 and 3.9 MB of
#   stripped code, mostly the same).
function(mrl_tool_program name)
  target_link_libraries(${name} PRIVATE MrlTools)
  # The program folder, built or installed, holds the library beside the program.
  set_target_properties(${name} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "\$ORIGIN")
  set_property(GLOBAL APPEND PROPERTY MRL_TOOL_PROGRAMS ${name})
endfunction()

# mrl_static_closure(<target> <out>): the static libraries of this tree that <target> links,
# directly or through others.
function(mrl_static_closure target out)
  set(found)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    get_target_property(deps ${current} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(NOT TARGET ${dep} OR dep IN_LIST found)
        continue()
      endif()
      get_target_property(type ${dep} TYPE)
      get_target_property(imported ${dep} IMPORTED)
      if(type STREQUAL "STATIC_LIBRARY" AND NOT imported)
        list(APPEND found ${dep})
        list(APPEND todo ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# MrlTools.so: every static library that two or more tool programs link, each whole and once
# (a library two programs need, its dependencies are needed by both too, so the set is closed).
# A library of one program alone stays in that program. The tool programs are processes of their
# own: each still has its own copy of the libraries' globals. The plug-ins and the deliverable
# libraries, which the program loads into its own process, keep their static copies.
function(mrl_tool_code)
  get_property(programs GLOBAL PROPERTY MRL_TOOL_PROGRAMS)
  set(seen)
  set(shared)
  foreach(program IN LISTS programs)
    mrl_static_closure(${program} libs)
    foreach(lib IN LISTS libs)
      if(lib IN_LIST seen AND NOT lib IN_LIST shared)
        list(APPEND shared ${lib})
      endif()
    endforeach()
    list(APPEND seen ${libs})
  endforeach()
  set(source ${CMAKE_BINARY_DIR}/MrlTools.cpp)
  file(GENERATE OUTPUT ${source} CONTENT "// The libraries the tool programs share; no code of its own.\n")
  add_library(MrlTools SHARED ${source})
  mrl_link_whole(MrlTools ${shared})
  set_target_properties(MrlTools PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${MRL_PROGRAM_DIR})
endfunction()

# mrl_plugin_module(<name> SOURCES <files...> DEPS <targets...> [VERSION a.b.c.d] [MIF <file>]
#                   [OUTPUT_DIRECTORY <dir>])
#   A plug-in library <name>.so as the program loads it: only its entries visible, the static
#   libraries' symbols kept inside, no GNU unique symbols (interface ids are inline variables,
#   which as unique symbols would keep the library loaded), in the program folder unless told
#   otherwise. VERSION writes <name>.so.ver beside it (the version data the program reads of a
#   library); MIF copies the module file there, which the modules dialog adds to [Plugins].
function(mrl_plugin_module name)
  cmake_parse_arguments(ARG "" "VERSION;MIF;OUTPUT_DIRECTORY" "SOURCES;DEPS" ${ARGN})
  set(dir ${MRL_PROGRAM_DIR})
  if(ARG_OUTPUT_DIRECTORY)
    set(dir ${ARG_OUTPUT_DIRECTORY})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE "LINKER:--exclude-libs,ALL")
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON LIBRARY_OUTPUT_DIRECTORY ${dir})
  if(ARG_VERSION)
    file(GENERATE OUTPUT ${dir}/${name}.so.ver
         CONTENT "[Version]\nFileVersion=${ARG_VERSION}\nProductVersion=${ARG_VERSION}\nProductName=${name}\n")
  endif()
  if(ARG_MIF)
    get_filename_component(mif_name ${ARG_MIF} NAME)
    configure_file(${ARG_MIF} ${dir}/${mif_name} COPYONLY)
  endif()
endfunction()

# mrl_breeze_images(<names...> [TABLE <file>]): the breeze drawings of those names (and of every
#   "breeze:" source of an image table) copied in both sizes into the program folder's
#   Images/breeze, from where the program renders them itself.
function(mrl_breeze_images)
  cmake_parse_arguments(ARG "" "TABLE" "" ${ARGN})
  set(names ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_TABLE)
    file(STRINGS ${ARG_TABLE} lines REGEX "^[0-9]+\tbreeze:")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "breeze:([^\t]+)" unused "${line}")
      list(APPEND names ${CMAKE_MATCH_1})
    endforeach()
  endif()
  foreach(name IN LISTS names)
    foreach(size 16 22)
      configure_file(/usr/share/icons/breeze/actions/${size}/${name}.svg
                     ${MRL_PROGRAM_DIR}/Images/breeze/actions/${size}/${name}.svg COPYONLY)
    endforeach()
  endforeach()
endfunction()

# mrl_lazy_module(<name> LIBRARY <target> [GUI] [DEPS <targets...>])
#   A program module <name>.so in the program folder, loaded the first time a feature needs it
#   (platform/rtl/LazyModule.h): the .cpp/.h files of the current directory with the outside
#   libraries in DEPS, the static libraries' symbols kept inside and only the entry visible. The
#   same files also make the static library <target>, which the program does not link (so its
#   outside libraries are not loaded at the start) but the test library holds whole: the tests
#   reach the code directly, as the program reaches it through the module.
function(mrl_lazy_module name)
  cmake_parse_arguments(ARG "GUI" "LIBRARY" "DEPS" ${ARGN})
  if(ARG_GUI)
    set(gui GUI)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${ARG_LIBRARY} STATIC ${srcs})
  target_link_libraries(${ARG_LIBRARY} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY MRL_MODULE_LIBRARIES ${ARG_LIBRARY})
  mrl_precompile(${ARG_LIBRARY} ${gui})
  mrl_plugin_module(${name} SOURCES ${srcs} DEPS ${ARG_DEPS})
  mrl_precompile(${name} ${gui})
  set_property(GLOBAL APPEND PROPERTY MRL_MODULES ${name})
endfunction()

# A test program outside mrl_tests (which reach the modules' code through the test library) that
# still reaches features of the program modules: their code linked in whole and exported, where
# the modules' loader finds it in the process. Such a program sets the target property
# MRL_MODULE_CODE; mrl_programs_get_modules() links it once every module is declared.
function(mrl_link_module_code target)
  get_property(libs GLOBAL PROPERTY MRL_MODULE_LIBRARIES)
  foreach(lib IN LISTS libs)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# mrl_all_targets(<out>): every target declared in this source tree, for the passes that run
# once all are declared.
function(mrl_all_targets out)
  set(all)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND all ${targets})
  endwhile()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Every program built into the program folder (the executables of this source tree outside the
# tests' folder) gets the program modules built with it, so that a feature it reaches through
# one finds the module beside it. Called once, after every target is declared.
function(mrl_programs_get_modules)
  get_property(modules GLOBAL PROPERTY MRL_MODULES)
  mrl_all_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(out ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(type STREQUAL "EXECUTABLE" AND out STREQUAL MRL_PROGRAM_DIR)
      add_dependencies(${target} ${modules})
    endif()
    get_target_property(module_code ${target} MRL_MODULE_CODE)
    if(module_code)
      mrl_link_module_code(${target})
    endif()
  endforeach()
endfunction()

# A type of an unnamed namespace is, in a batch, from an included file: GCC's warning about a
# class that holds one does not apply.
function(mrl_unity_target_options target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  set_target_properties(${target} PROPERTIES MRL_UNITY_OPTIONS ON)
endfunction()

# Clang 14 with UndefinedBehaviorSanitizer cannot emit some sources at -O2 ("Cannot represent a
# difference across sections", the fuzz build): they compile without its function-type check
# alone. Such a source compiles on its own, outside the batches.
function(mrl_without_function_check)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND MRL_SANITIZE)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize=function)
  endif()
endfunction()

# The batch options for every target built in batches outside mrl_tests (MRL_UNITY). Called once,
# after every target is declared.
function(mrl_unity_options)
  mrl_all_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(done ${target} MRL_UNITY_OPTIONS)
    if(unity AND NOT done)
      mrl_unity_target_options(${target})
    endif()
  endforeach()
endfunction()

# The entries that take far longer than the rest, with their seconds on 8 loaded cores. A run
# without timings (a fresh build folder) starts the higher COST first: these then start at once
# instead of among the hundreds of short entries, where one started late ran on alone at the end.
set(MRL_LONG_TESTS
    journeys.random_session.11 330
    journeys.random_session.23 330
    journeys.random_session.41 330
    plans.terminal_bus_2000 235
    journeys.random_session.undo53 156
    editing_tests.Seeds/UndoProperty 136
    journeys.whole_job 108
    plans.terminal_bus 100
    journeys.kill_and_recover 85
    dwg_dxf_tests.ReaderAgainstReference 50
    plans.bus 50
    dwg_import_tests.OutsideDrawings 46
    panel_gui_tests.GenerationInProgram 44
    singleline_core_tests.SLDReference 43
    selection_tests.Seeds/SelectionUndoProperty 43
    journeys.terminal_list_file 43
    journeys.outside_drawings 43
    connplan.bus 42)

# mrl_long_test_costs(): the COST of the long entries (MRL_LONG_TESTS) declared in the current
# directory. Called after its add_test; the suites of a test program get theirs in mrl_test_suites.
function(mrl_long_test_costs)
  set(list ${MRL_LONG_TESTS})
  while(list)
    list(POP_FRONT list name seconds)
    if(TEST ${name})
      set_tests_properties(${name} PROPERTIES COST ${seconds})
    endif()
  endwhile()
endfunction()
