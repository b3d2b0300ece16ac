# How the program file is laid out (included before the libraries are declared).
#
# The start touches a few thousand functions scattered over the whole text of the program, and
# the kernel maps 64 KiB around every page fault, so most of the text ended up resident although
# little of it runs. The optimised builds link the program with lld, which places the functions a
# start to the first page runs first, in the order of main/mainwindow/mrlcad.order
# (scripts/start_order.py writes it). Release gives every function a section of its own
# (-ffunction-sections), so only those functions move; RelWithDebInfo keeps the compiler's usual
# sections (one per object file and one per inline function), which move whole. A stale or
# missing entry only costs memory: the linker places what it finds and is silent about the rest.
#
# Relative relocations are packed (DT_RELR) in every build and every program and shared library:
# the loader reads a bitmap instead of 24 bytes per pointer to fix. The program's first segment
# shrinks by 1.2 MB; under the sanitizers, whose check data holds pointers, the test library sheds
# 460 MB of its 2 GB.
#
# mrl_program_layout(<target> ORDER <file>): the program <target> linked so.

# lld 15 or later: lld 14 packs relocations without the version need glibc asks of such a file.
find_program(MRL_LLD NAMES ld.lld-18 ld.lld-17 ld.lld-16 ld.lld-15)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel|RelWithDebInfo)$" AND MRL_LLD)
  set(mrl_start_layout_default ON)
else()
  set(mrl_start_layout_default OFF)
endif()
option(MRL_START_LAYOUT "The functions a start runs placed first in the program (lld)"
       ${mrl_start_layout_default})
if(MRL_START_LAYOUT)
  if(NOT MRL_LLD)
    message(FATAL_ERROR "MRL_START_LAYOUT needs lld (ld.lld; scripts/packages.txt)")
  endif()
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    add_compile_options(-ffunction-sections)
  endif()
  # The compiler finds the linker as "ld.lld" in the folder -B names.
  get_filename_component(mrl_lld_real ${MRL_LLD} REALPATH)
  get_filename_component(mrl_lld_dir ${mrl_lld_real} DIRECTORY)
  set(MRL_LLD_OPTIONS -B${mrl_lld_dir}/ -fuse-ld=lld)
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" MRL_LINKER_PACKS_RELOCS)
if(MRL_LINKER_PACKS_RELOCS)
  add_link_options("LINKER:-z,pack-relative-relocs")
endif()

function(mrl_program_layout target)
  cmake_parse_arguments(ARG "" "ORDER" "" ${ARGN})
  if(MRL_START_LAYOUT)
    target_link_options(${target} PRIVATE ${MRL_LLD_OPTIONS} "LINKER:-z,pack-relative-relocs"
                        "LINKER:--symbol-ordering-file=${ARG_ORDER}" "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARG_ORDER})
  endif()
endfunction()
