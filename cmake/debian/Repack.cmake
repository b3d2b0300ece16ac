# Run by CPack once the Debian package is made (CPACK_POST_BUILD_SCRIPTS, CPACK_PACKAGE_FILES):
# the package rebuilt around the same files with dpkg-deb, compressed with xz, and
# - its Installed-Size as dpkg-gencontrol computes it (each file in KiB rounded up, each link and
#   folder 1 KiB): CPack's counts the file behind every link, so bin/mrlcad and the desktop
#   tools' links in bin/ counted their programs a second time (89 MiB for 61 MiB of files), and
#   apt announces that figure before it installs;
# - without the maintainer scripts CPack writes for a library under /usr/lib, which only run
#   ldconfig: ours are private to /usr/lib/mrlcad, where ldconfig does not look, and the postrm
#   kept a removed package listed (config-files) until it was purged.

# The links into share/mrlcad count as links, not as the folders behind them.
cmake_policy(SET CMP0009 NEW)
find_program(mrl_dpkg_deb dpkg-deb)
if(NOT mrl_dpkg_deb)
  message(FATAL_ERROR "dpkg-deb is needed to set the package's Installed-Size")
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "[.]deb$")
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/installed-size)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${mrl_dpkg_deb} --raw-extract ${package} ${tree}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${tree}/*)
  # The package's root folder counts too.
  set(kib 1)
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "${tree}/DEBIAN" control_at)
    if(control_at EQUAL 0)
      continue()
    endif()
    if(IS_SYMLINK ${entry} OR IS_DIRECTORY ${entry})
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE ${entry} bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" mended "${control}")
  if(mended STREQUAL control AND NOT control MATCHES "\nInstalled-Size: ${kib}\n")
    message(FATAL_ERROR "${package}: its control file has no Installed-Size to set")
  endif()
  file(WRITE ${tree}/DEBIAN/control "${mended}")
  # Scripts of our own (CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA) stay as they are.
  if(NOT CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA)
    foreach(script postinst postrm)
      if(EXISTS ${tree}/DEBIAN/${script})
        file(READ ${tree}/DEBIAN/${script} text)
        string(REGEX REPLACE "#![^\n]*|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|ldconfig|fi|[ \t\n]"
                             "" rest "${text}")
        if(NOT rest STREQUAL "")
          message(FATAL_ERROR "${package}: its ${script} does more than run ldconfig:\n${text}")
        endif()
        file(REMOVE ${tree}/DEBIAN/${script})
      endif()
    endforeach()
  endif()
  execute_process(COMMAND ${mrl_dpkg_deb} --root-owner-group -Zxz --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
  message(STATUS "${package}: Installed-Size ${kib} KiB")
endforeach()
