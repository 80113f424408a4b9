# Libraries that most runs never need (Graphviz, uchardet) are loaded by the programs when first
# needed rather than linked, so that starting a program does not load them and the libraries behind
# them. The programs load them by the name the system loads them under (the SONAME, such as
# libgvc.so.6); the Debian package depends on their packages by name, since dpkg-shlibdeps only
# sees linked libraries.

# Makes target load the shared library library_file (as the linker would use it) when first needed,
# under the name the compile definition `definition` gives; where no such name can be read (Windows,
# or a system whose libraries carry none), target links link_item instead.
function(kestrune_load_later target library_file definition link_item)
  set(soname)
  if(NOT WIN32 AND CMAKE_OBJDUMP)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${library_file}" OUTPUT_VARIABLE dump ERROR_QUIET
                    RESULT_VARIABLE failed)
    if(NOT failed AND dump MATCHES "SONAME +([^ \n]+)")
      set(soname "${CMAKE_MATCH_1}")
    endif()
  endif()
  if(soname)
    # Public, so that the tests know which libraries are loaded later.
    target_compile_definitions(${target} PUBLIC ${definition}="${soname}")
    target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
    get_filename_component(folder "${library_file}" DIRECTORY)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_LOADED_LATER "${folder}/${soname}")
  else()
    target_link_libraries(${target} PUBLIC ${link_item})
  endif()
endfunction()

# The full path of the library named name (such as gvc) among a pkg-config module's libraries.
function(kestrune_library_among libraries name out_var)
  foreach(library IN LISTS libraries)
    get_filename_component(file "${library}" NAME)
    if(file MATCHES "^lib${name}\\.")
      set(${out_var} "${library}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "lib${name} is not among ${libraries}")
endfunction()
