# Install rules and the packages players download, both named by the project's version: the
# Windows configuration makes the portable zip, the native one the Debian package of the
# command-line program. `cpack` in a build folder makes its package (scripts/package.sh both).
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(cli_target pellorin_cli)
set(PELLORIN_MAINTAINER "The Pellorin developers <pellorin@example.org>"
    CACHE STRING "Contact named in the Debian package and its changelog")

set(CPACK_PACKAGE_VENDOR "the Pellorin developers")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

# The players' README, with the part that tells what this package holds and writes.
function(PellorinReadme package_part newline_style)
  file(READ ${package_part} PELLORIN_README_PACKAGE)
  string(CONFIGURE "${PELLORIN_README_PACKAGE}" PELLORIN_README_PACKAGE @ONLY)
  string(STRIP "${PELLORIN_README_PACKAGE}" PELLORIN_README_PACKAGE)
  if(newline_style STREQUAL "CRLF")  # configure_file changes the line ends of the template's own lines only
    string(REPLACE "\n" "\r\n" PELLORIN_README_PACKAGE "${PELLORIN_README_PACKAGE}")
  endif()
  configure_file(${packaging_dir}/README.txt.in README.txt @ONLY NEWLINE_STYLE ${newline_style})
endfunction()

if(WIN32)
  # The portable folder pellorin-VERSION: the two programs, a README for players and the licence,
  # with the line ends of Windows, and nothing else; it unpacks as that one folder.
  PellorinReadme(${packaging_dir}/README-portable.txt CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${packaging_dir}/pellorin-cli.rc.in pellorin-cli-version.rc @ONLY)
  target_sources(${cli_target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/pellorin-cli-version.rc)
  set(portable_folder pellorin-${PROJECT_VERSION})
  install(TARGETS pellorin ${cli_target} RUNTIME DESTINATION ${portable_folder})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
          DESTINATION ${portable_folder})

  set(CPACK_GENERATOR ZIP)
  set(portable_zip pellorin-${PROJECT_VERSION}-win32)
  set(CPACK_PACKAGE_FILE_NAME ${portable_zip})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  find_program(GZIP gzip REQUIRED)
  install(TARGETS ${cli_target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manual page, made from the program's own --help and --version, with a section per command
  # from each command's --help and the sections written by hand (FILES, EXAMPLES).
  find_program(HELP2MAN help2man REQUIRED)
  set(manpage ${CMAKE_CURRENT_BINARY_DIR}/pellorin-cli.1)
  set(manpage_include ${CMAKE_CURRENT_BINARY_DIR}/pellorin-cli.h2m)
  add_custom_command(OUTPUT ${manpage}.gz
    COMMAND sh ${packaging_dir}/manpage_commands.sh $<TARGET_FILE:${cli_target}> ${packaging_dir}/pellorin-cli.h2m
            ${manpage_include}
    COMMAND ${HELP2MAN} --no-info --section=1 --name "install custom maps into Taldrin's scenario slot"
            --include=${manpage_include} --output=${manpage} $<TARGET_FILE:${cli_target}>
    COMMAND ${GZIP} -9nf ${manpage}
    DEPENDS ${cli_target} ${packaging_dir}/manpage_commands.sh ${packaging_dir}/pellorin-cli.h2m
    COMMENT "Making the manual page of pellorin-cli"
    VERBATIM)
  add_custom_target(pellorin-cli-manpage ALL DEPENDS ${manpage}.gz)
  install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # Debian's copyright file carries the licence's terms as an indented paragraph.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX REPLACE "^.*(Permission is hereby granted)" "\\1" license "${license}")
  string(STRIP "${license}" license)
  string(REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " PELLORIN_LICENSE_TERMS " ${license}")
  configure_file(${packaging_dir}/copyright.in copyright @ONLY)
  configure_file(${packaging_dir}/changelog.in changelog @ONLY)
  set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${GZIP} -9nkf ${changelog}
    DEPENDS ${changelog}
    VERBATIM)
  add_custom_target(pellorin-changelog ALL DEPENDS ${changelog}.gz)
  PellorinReadme(${packaging_dir}/README-deb.txt UNIX)
  set(readme ${CMAKE_CURRENT_BINARY_DIR}/README)
  add_custom_command(OUTPUT ${readme}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${readme}
    COMMAND ${GZIP} -9nf ${readme}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/README.txt
    VERBATIM)
  add_custom_target(pellorin-readme ALL DEPENDS ${readme}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${changelog}.gz ${readme}.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Where bash-completion finds a program's completion when its name is first completed.
  install(FILES ${packaging_dir}/pellorin-cli.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME pellorin-cli)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELLORIN_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libcurl is loaded when a map is fetched, not linked: shlibdeps cannot see it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0)")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map installer for the strategy game Taldrin")
  # Lines of the long description as Debian wants them, at most 80 columns.
  string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "pellorin-cli lists the custom maps of a map folder (pairs of NAME.ini and"
    "NAME.bin files), installs the chosen map by copying its two files over the"
    "game's scenario slot, removes the slot files again, and imports maps from"
    "downloaded zip archives. It is meant for players who run Taldrin under Wine.")
endif()

include(CPack)
