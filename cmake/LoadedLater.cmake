# Libraries that most runs never need (Graphviz, uchardet) are loaded by the programs when first
# needed rather than linked, so that starting a program does not load them and the libraries behind
# them. The programs load them by the name the system loads them under (the SONAME, such as
# libgvc.so.6); the Debian package depends on their packages by name, since dpkg-shlibdeps only
# sees linked libraries.

# Sets out_var to the SONAME of the shared library that library_file (as the linker would use it)
# stands for, and records the library for the package's dependencies.
function(kestrune_load_later library_file out_var)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${library_file}" OUTPUT_VARIABLE dump ERROR_QUIET
                  RESULT_VARIABLE failed)
  if(failed OR NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "The name ${library_file} is loaded under could not be read (objdump -p)")
  endif()
  set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  get_filename_component(folder "${library_file}" DIRECTORY)
  set_property(GLOBAL APPEND PROPERTY KESTRUNE_LOADED_LATER "${folder}/${CMAKE_MATCH_1}")
endfunction()

# The full path of the library named name (such as gvc) among a pkg-config module's libraries.
function(kestrune_library_among libraries name out_var)
  foreach(library IN LISTS libraries)
    get_filename_component(file "${library}" NAME)
    if(file MATCHES "^lib${name}\\.so")
      set(${out_var} "${library}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "lib${name} is not among ${libraries}")
endfunction()
