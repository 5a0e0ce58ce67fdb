# hardening.cmake -- Debian's hardening flags for every program the build makes: the flags
# dpkg-buildflags adds with every hardening feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all) over those it
# gives with none: the stack protector, _FORTIFY_SOURCE, format-string checks, full RELRO and BIND_NOW.
# Debian's compilers make position-independent executables (PIE) by default, so dpkg-buildflags adds no
# flag for it, and neither does this (the package check reads it from the programs). Off in the sanitizer and fuzz builds (the sanitizers
# replace the fortified functions with their own) and in a build without optimisation (_FORTIFY_SOURCE
# needs it), or with -DVEXMOOR_HARDENING=OFF.
option(VEXMOOR_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

# The flags of KIND (CPPFLAGS, CXXFLAGS, LDFLAGS ...) that hardening=+all adds, into OUT.
function(debian_hardening_flags kind out)
  set(flags "")
  foreach(features +all -all)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${features}
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(got UNIX_COMMAND "${got}")
    if(features STREQUAL "+all")
      set(flags ${got})
    else()
      list(REMOVE_ITEM flags ${got})
    endif()
  endforeach()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(VEXMOOR_HARDENING_FLAGS "")
if(VEXMOOR_HARDENING AND NOT VEXMOOR_SANITIZE AND NOT VEXMOOR_FUZZ AND NOT build_type STREQUAL "DEBUG")
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags is missing (Debian: dpkg-dev): the build goes without the hardening flags")
    return()
  endif()
  debian_hardening_flags(CPPFLAGS hardening_cppflags)
  debian_hardening_flags(CXXFLAGS hardening_cxxflags)
  debian_hardening_flags(CFLAGS hardening_cflags)
  debian_hardening_flags(LDFLAGS hardening_ldflags)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${hardening_cppflags};${hardening_cxxflags}>"
                      "$<$<COMPILE_LANGUAGE:C>:${hardening_cppflags};${hardening_cflags}>")
  add_link_options(${hardening_ldflags})
  set(all_flags ${hardening_cppflags} ${hardening_cxxflags} ${hardening_ldflags})
  list(JOIN all_flags " " all_flags)
  message(STATUS "Hardening flags: ${all_flags}")
endif()
