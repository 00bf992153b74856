# Run by CPack between staging and packing: a package keeps its udev rules in /lib/udev/rules.d,
# leaving /etc/udev/rules.d (where a local install puts them) to the administrator; a package's
# file there would also outlive its removal as a configuration file.
set(staging ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
set(local ${staging}${CPACK_KORVENTA_UDEV_RULES_DIR})
file(GLOB staged_rules LIST_DIRECTORIES false ${local}/*.rules)
if(NOT staged_rules)
  message(FATAL_ERROR "no udev rules in ${local}")
endif()
file(MAKE_DIRECTORY ${staging}/lib/udev/rules.d)
foreach(rules ${staged_rules})
  get_filename_component(name ${rules} NAME)
  file(RENAME ${rules} ${staging}/lib/udev/rules.d/${name})
endforeach()
# Take away the directories that held only the rules (etc/udev/rules.d, etc/udev, etc).
set(dir ${local})
while(NOT dir STREQUAL staging AND IS_DIRECTORY ${dir})
  file(GLOB left ${dir}/*)
  if(left)
    break()
  endif()
  file(REMOVE_RECURSE ${dir})
  get_filename_component(dir ${dir} DIRECTORY)
endwhile()
