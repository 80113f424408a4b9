# The icon and version information of the Windows executables. The icon is drawn from the window's
# SVG icon at build time by kestrune-icon (packaging/windows/MakeIcon.cpp), a tool for the build
# machine: a native build makes it itself; a cross-build is handed the one a build of the build
# machine made (KESTRUNE_HOST_ICON_TOOL).

# The tool needs Qt SVG; it is built wherever the build machine is the target, so that the tests
# check it and a cross-build can use it.
if(KESTRUNE_BUILD_GUI AND KESTRUNE_SVG_ICONS AND NOT CMAKE_CROSSCOMPILING)
  add_executable(kestrune-icon ${PROJECT_SOURCE_DIR}/packaging/windows/MakeIcon.cpp)
  target_link_libraries(kestrune-icon PRIVATE Qt6::Gui Qt6::Svg)
  set(kestrune_icon_tool $<TARGET_FILE:kestrune-icon>)
  set(kestrune_icon_tool_target kestrune-icon)
else()
  set(KESTRUNE_HOST_ICON_TOOL "" CACHE FILEPATH
      "kestrune-icon built for the build machine, which draws the Windows icon in a cross-build")
  set(kestrune_icon_tool ${KESTRUNE_HOST_ICON_TOOL})
  set(kestrune_icon_tool_target)
endif()

set(kestrune_icon_file ${CMAKE_BINARY_DIR}/generated/kestrune.ico)
if(WIN32)
  enable_language(RC)
  if(kestrune_icon_tool)
    add_custom_command(OUTPUT ${kestrune_icon_file}
      COMMAND ${kestrune_icon_tool} ${PROJECT_SOURCE_DIR}/resources/icons/kestrune.svg ${kestrune_icon_file}
      DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/kestrune.svg ${kestrune_icon_tool_target}
      VERBATIM)
    add_custom_target(kestrune_icon DEPENDS ${kestrune_icon_file})
  else()
    message(WARNING "No kestrune-icon for the build machine (-DKESTRUNE_HOST_ICON_TOOL): "
                    "the executables are built without an icon")
  endif()
endif()

# Adds the application manifest (packaging/windows/kestrune.manifest.in) and the version
# information, and the icon when there is one, to a Windows executable, and marks it as a program
# for Windows 10 and later: the PE header's subsystem and OS versions are 10.0, so that older
# Windows refuses to start it instead of failing inside Qt.
function(kestrune_add_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(KESTRUNE_RC_NAME ${target})
  set(KESTRUNE_RC_DESCRIPTION ${description})
  set(KESTRUNE_RC_MANIFEST ${CMAKE_BINARY_DIR}/generated/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kestrune.manifest.in ${KESTRUNE_RC_MANIFEST} @ONLY)
  # Without the tool the version information goes in alone.
  set(KESTRUNE_RC_ICON_LINE "")
  if(kestrune_icon_tool)
    set(KESTRUNE_RC_ICON_LINE "1 ICON \"${kestrune_icon_file}\"")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kestrune.rc.in ${rc} @ONLY)
  set(rc_depends ${KESTRUNE_RC_MANIFEST})
  if(kestrune_icon_tool)
    list(APPEND rc_depends ${kestrune_icon_file})
    add_dependencies(${target} kestrune_icon)
  endif()
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${rc_depends}")
  target_sources(${target} PRIVATE ${rc})
  if(MINGW)
    target_link_options(${target} PRIVATE -Wl,--major-subsystem-version,10,--minor-subsystem-version,0
                        -Wl,--major-os-version,10,--minor-os-version,0)
  elseif(MSVC)
    # The subsystem itself stays as the target chose it (console or windows).
    get_target_property(gui ${target} WIN32_EXECUTABLE)
    if(gui)
      target_link_options(${target} PRIVATE /SUBSYSTEM:WINDOWS,10.00)
    else()
      target_link_options(${target} PRIVATE /SUBSYSTEM:CONSOLE,10.00)
    endif()
    # MSVC's linker writes a manifest of its own unless told not to; ours is in the resources.
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
endfunction()
