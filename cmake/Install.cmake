# The installed program (`cmake --install <build> --prefix <prefix>`) and its Debian package
# (`cpack -G DEB` in the build folder). Included once every target is declared.
#
# The program finds everything in its program folder, the folder of its resolved program file,
# as it does in build*/bin. Installed, that folder is <prefix>/lib/mrlcad: the program, the tool
# programs it starts (%SYSDIR%), the plug-ins and the libraries it loads by file name. The data
# files sit in <prefix>/share/mrlcad and each of its top entries has a relative link in
# lib/mrlcad; <prefix>/bin/mrlcad is a relative link to the program, so the program started from
# bin/ (the desktop entry, a shell) resolves to lib/mrlcad and needs no build tree and no
# environment. The desktop files come from data/desktop (written by the file-type registration's
# own code, main/filetypes) with the icons of data/Images/desktop.
#
# A direct install rebuilds the prefix's MIME and desktop caches; an install into DESTDIR (the
# package) does not, since the package system's triggers do it on the target.

include(GNUInstallDirs)

# A program's private folder: lib/mrlcad on every distribution (never lib/<triplet>).
set(mrl_lib_dir lib/mrlcad)
set(mrl_share_dir ${CMAKE_INSTALL_DATADIR}/mrlcad)

# Two components: "program" (the program, the libraries it loads by file name, its modules,
# the data and the desktop files), which is all a start needs, and "tools" (the tool programs
# and the plug-ins of the Tools menu). An install without --component installs both; the tests
# install the program only. Test programs and test plug-ins in the program folder are left out.
set(MRL_INSTALL_TOOLS kvndb glimmar wendral pirrow nordeck ostrell dresmo)
set(MRL_INSTALL_LIBRARIES
    Hollin KvnAppIn ORMID ORMID2 ORMID3
    Nessel_pl Nessel_uk Tessaro_uk Tessaro_pl Kvntl_uk Kvntl_pl Kelsing_uk Fjalder_uk Fjalder_pl
    Brindt_uk Velmora_uk Harbek_uk Rosmet_uk)
get_property(mrl_lazy_modules GLOBAL PROPERTY MRL_MODULES)
list(APPEND MRL_INSTALL_LIBRARIES ${mrl_lazy_modules})
set(MRL_INSTALL_PLUGINS Moskel dxfimport_brask Verlanto Kelsing Quillan Travine Velmora Tessaro Harbek)

install(TARGETS mrlcad RUNTIME DESTINATION ${mrl_lib_dir} COMPONENT program)
install(TARGETS ${MRL_INSTALL_LIBRARIES} LIBRARY DESTINATION ${mrl_lib_dir} COMPONENT program)
install(TARGETS ${MRL_INSTALL_TOOLS} RUNTIME DESTINATION ${mrl_lib_dir} COMPONENT tools)
install(TARGETS ${MRL_INSTALL_PLUGINS} MrlTools LIBRARY DESTINATION ${mrl_lib_dir} COMPONENT tools)
# The version data the program reads of a plug-in, beside it (mrl_plugin_module VERSION).
foreach(plugin Kelsing Quillan Travine Velmora Tessaro Harbek)
  install(FILES ${MRL_PROGRAM_DIR}/${plugin}.so.ver DESTINATION ${mrl_lib_dir} COMPONENT tools)
endforeach()
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)

# The data: data/ as it is (without the build's own files and the desktop files), with what the
# build draws into the program folder.
file(GLOB mrl_data_entries RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/*)
list(REMOVE_ITEM mrl_data_entries CMakeLists.txt README.md desktop Images Tessaro)
foreach(entry IN LISTS mrl_data_entries)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/data/${entry})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/${entry} DESTINATION ${mrl_share_dir})
  else()
    install(FILES ${CMAKE_SOURCE_DIR}/data/${entry} DESTINATION ${mrl_share_dir})
  endif()
endforeach()
# Images and Tessaro hold drawings and the panel kit made at build time beside the shipped ones.
install(DIRECTORY ${MRL_PROGRAM_DIR}/Images ${MRL_PROGRAM_DIR}/Tessaro DESTINATION ${mrl_share_dir})
install(FILES ${MRL_PROGRAM_DIR}/MRLCAD.SPL ${MRL_PROGRAM_DIR}/KVNDB.SPL ${MRL_PROGRAM_DIR}/mrlcad.TLB
        DESTINATION ${mrl_share_dir})
list(APPEND mrl_data_entries Images Tessaro MRLCAD.SPL KVNDB.SPL mrlcad.TLB)

# The desktop: entries, MIME package, AppStream data and the icons in the hicolor theme.
set(mrl_desktop ${CMAKE_SOURCE_DIR}/data/desktop)
install(FILES ${mrl_desktop}/org.mrlcad.Mrlcad.desktop ${mrl_desktop}/org.mrlcad.Mrlcad-symbol.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The tool programs a user starts without the program: an entry each, the program reached from
# bin/ as the program is.
set(MRL_DESKTOP_TOOLS kvndb nordeck wendral)
foreach(tool ${MRL_DESKTOP_TOOLS})
  install(FILES ${mrl_desktop}/org.mrlcad.Mrlcad-${tool}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT tools)
endforeach()
# A manual page for each program reached from bin/, made from its --help text.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(mrl_man ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${mrl_man})
foreach(program mrlcad ${MRL_DESKTOP_TOOLS})
  add_custom_command(OUTPUT ${mrl_man}/${program}.1.gz
                     COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make_manpage.py
                             $<TARGET_FILE:${program}> ${program} ${PROJECT_VERSION}
                             ${mrl_man}/${program}.1.gz
                     DEPENDS ${program} ${CMAKE_SOURCE_DIR}/scripts/make_manpage.py VERBATIM)
  list(APPEND mrl_man_pages ${mrl_man}/${program}.1.gz)
endforeach()
add_custom_target(manpages ALL DEPENDS ${mrl_man_pages})
install(FILES ${mrl_man}/mrlcad.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
list(TRANSFORM MRL_DESKTOP_TOOLS PREPEND ${mrl_man}/ OUTPUT_VARIABLE mrl_tool_pages)
list(TRANSFORM mrl_tool_pages APPEND .1.gz)
install(FILES ${mrl_tool_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
install(FILES ${mrl_desktop}/org.mrlcad.Mrlcad.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${mrl_desktop}/org.mrlcad.Mrlcad.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(mrl_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(icon mrlcad project symbol template)
  if(icon STREQUAL "mrlcad")
    set(context apps)
    set(name org.mrlcad.Mrlcad)
  else()
    set(context mimetypes)
    set(name org.mrlcad.Mrlcad-${icon})
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/data/Images/desktop/${icon}.svg
          DESTINATION ${mrl_icons}/scalable/${context} RENAME ${name}.svg)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${MRL_PROGRAM_DIR}/Images/desktop/${size}/${icon}.png
            DESTINATION ${mrl_icons}/${size}x${size}/${context} RENAME ${name}.png)
  endforeach()
endforeach()
# The package's copyright and change log (a native package's: changelog.gz).
set(mrl_changelog ${CMAKE_BINARY_DIR}/debian/changelog)
string(TIMESTAMP mrl_changelog_date "%a, %d %b %Y 00:00:00 +0000" UTC)
file(WRITE ${mrl_changelog} "mrlcad (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Built from the mrlcad source tree.\n\n"
     " -- mrlcad developers <mrlcad@mrlcad.org>  ${mrl_changelog_date}\n")
execute_process(COMMAND gzip -9nf ${mrl_changelog} OUTPUT_QUIET)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${mrl_changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The links: bin/mrlcad to the program, lib/mrlcad/<entry> to each data entry; then the caches.
find_program(MRL_UPDATE_MIME_DATABASE update-mime-database)
find_program(MRL_UPDATE_DESKTOP_DATABASE update-desktop-database)
find_program(MRL_UPDATE_ICON_CACHE gtk-update-icon-cache)
file(RELATIVE_PATH mrl_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${mrl_lib_dir})
file(RELATIVE_PATH mrl_lib_to_share /${mrl_lib_dir} /${mrl_share_dir})
install(CODE "
set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_BINDIR}\")
file(CREATE_LINK \"${mrl_bin_to_lib}/mrlcad\" \"\${root}/${CMAKE_INSTALL_BINDIR}/mrlcad\" SYMBOLIC)
message(STATUS \"Installing: \${root}/${CMAKE_INSTALL_BINDIR}/mrlcad -> ${mrl_bin_to_lib}/mrlcad\")
foreach(entry ${mrl_data_entries})
  file(CREATE_LINK \"${mrl_lib_to_share}/\${entry}\" \"\${root}/${mrl_lib_dir}/\${entry}\" SYMBOLIC)
endforeach()
if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
  foreach(tool \"${MRL_UPDATE_MIME_DATABASE}\" \"${MRL_UPDATE_DESKTOP_DATABASE}\")
    if(NOT tool)
      continue()
    endif()
    if(tool MATCHES \"mime\")
      set(folder \"\${root}/${CMAKE_INSTALL_DATADIR}/mime\")
    else()
      set(folder \"\${root}/${CMAKE_INSTALL_DATADIR}/applications\")
    endif()
    execute_process(COMMAND \"\${tool}\" \"\${folder}\" RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
      message(WARNING \"\${tool} \${folder} ended with \${code}\")
    endif()
  endforeach()
  if(\"${MRL_UPDATE_ICON_CACHE}\" AND EXISTS \"\${root}/${mrl_icons}/index.theme\")
    execute_process(COMMAND \"${MRL_UPDATE_ICON_CACHE}\" -q -t \"\${root}/${mrl_icons}\")
  endif()
endif()
" COMPONENT program)
install(CODE "
set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_BINDIR}\")
foreach(tool ${MRL_DESKTOP_TOOLS})
  file(CREATE_LINK \"${mrl_bin_to_lib}/\${tool}\" \"\${root}/${CMAKE_INSTALL_BINDIR}/\${tool}\" SYMBOLIC)
endforeach()
" COMPONENT tools)

if(MRL_TESTS)
  # The build installed into a prefix of its own and run from there (tests/install).
  add_test(NAME install.prefix
           COMMAND ${MRL_PRIVATE_SESSION} ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh
                   ${CMAKE_BINARY_DIR})
  set_tests_properties(install.prefix PROPERTIES
    TIMEOUT 600 RESOURCE_LOCK install
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  # The package's settings on a small tree, read back by dpkg-deb.
  add_test(NAME install.package_size
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/package_size_test.sh ${CMAKE_SOURCE_DIR})
endif()

# The Debian package of the same files (cpack -G DEB).
include(${CMAKE_CURRENT_LIST_DIR}/debian/Package.cmake)
