# Man pages, written in scdoc (docs/man/<name>.<section>.scd).
#
#   korventa_add_man_page(<name>.<section> [PROGRAM <target> [HELP <arguments>...]])
#
# builds the page, compressed as Debian keeps man pages, and installs it into
# share/man/man<section>. With PROGRAM, the tests compare the options the page lists with the
# options the program's --help lists (tests/package); a program whose commands have help of
# their own names each run in HELP, one argument list each: HELP "--help" "list --help" ...

option(KORVENTA_MAN_PAGES "Build and install the man pages (needs scdoc)" ON)
if(KORVENTA_MAN_PAGES)
  find_program(SCDOC scdoc)
  if(NOT SCDOC)
    message(FATAL_ERROR "scdoc builds the man pages: run scripts/install-deps.sh, or configure with -DKORVENTA_MAN_PAGES=OFF")
  endif()
endif()

function(korventa_add_man_page page)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM" "HELP")
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.scd)
  if(arg_PROGRAM)
    if(NOT arg_HELP)
      set(arg_HELP --help)
    endif()
    set_property(GLOBAL APPEND PROPERTY KORVENTA_MAN_PAGES "${source}|${arg_PROGRAM}")
    set_property(GLOBAL PROPERTY KORVENTA_MAN_PAGE_HELP_${arg_PROGRAM} ${arg_HELP})
  endif()
  if(NOT KORVENTA_MAN_PAGES)
    return()
  endif()
  string(REGEX REPLACE ".*\\." "" section ${page})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSCDOC=${SCDOC} -DSOURCE=${source} -DOUTPUT=${output}
            -DRELEASE_DATE=${KORVENTA_RELEASE_DATE} -P ${PROJECT_SOURCE_DIR}/cmake/BuildManPage.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/BuildManPage.cmake
    COMMENT "Man page ${page}"
    VERBATIM)
  add_custom_target(man_${page} ALL DEPENDS ${output})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
