# The check of the layers (cmake/CheckLayers.cmake) on small source trees, one a case, against a
# table that uses each of its ways of saying what a folder may include.
#   cmake -DCHECK=cmake/CheckLayers.cmake -DWORK=DIR -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(table [=[
# The layers

Some prose first; the table below is the one that counts.

| folder | may include | library |
|---|---|---|
| `base/` | nothing of ours | core |
| `vb/` | `base/` | core |
| `report/` | `base/`, `vb/` (and `-DKESTRUNE_SOMETHING`, which is no folder) | core |
| `cli/` | any core folder | core (`main.cpp`: the program) |
| `widgets/` | `base/` | gui |
| `app/` | everything | gui |

| `vb/` | a later table that does not count | core |
]=])

set(failures)
# layers_case(NAME EXPECT FILE TEXT [FILE TEXT...]): a tree of the six folders, each with one empty
# header, plus the files given; EXPECT is "kept" or a regular expression the check's fault matches.
function(layers_case name expect)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/architecture.md" "${table}")
  foreach(folder base vb report cli widgets app)
    file(WRITE "${root}/src/${folder}/Empty.h" "#pragma once\n")
  endforeach()
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files file text)
    file(WRITE "${root}/src/${file}" "${text}\n")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DDOC=${root}/architecture.md -DSOURCES=${root}/src -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  if(expect STREQUAL "kept")
    if(NOT status EQUAL 0)
      list(APPEND failures "${name}: expected the layers kept, the check said: ${out}")
    endif()
  elseif(status EQUAL 0)
    list(APPEND failures "${name}: expected a fault matching \"${expect}\", the check passed")
  elseif(NOT out MATCHES "${expect}")
    list(APPEND failures "${name}: expected a fault matching \"${expect}\", the check said: ${out}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

layers_case(own_folder_and_below kept
  vb/Tokens.h "#include \"vb/Other.h\"\n#include \"base/Empty.h\"\n#include <QString>")
layers_case(upward_include "vb/Tokens.h includes report/Empty.h: vb/ may include only base/"
  vb/Tokens.h "#include \"base/Empty.h\"\n#include \"report/Empty.h\"")
layers_case(upward_include_in_angle_brackets "base/Paths.cpp includes vb/Empty.h: base/ may include no other folder"
  base/Paths.cpp "#  include <vb/Empty.h>")
layers_case(sideways_include "report/Text.cpp includes cli/Empty.h"
  report/Text.cpp "#include \"cli/Empty.h\"")
layers_case(backticked_words_that_are_no_folder kept
  report/Text.cpp "#include \"vb/Empty.h\"\n#include \"base/Empty.h\"")
layers_case(any_core_folder kept
  cli/main.cpp "#include \"report/Empty.h\"\n#include \"vb/Empty.h\"\n#include \"base/Empty.h\"")
layers_case(any_core_folder_is_not_the_gui "cli/main.cpp includes widgets/Empty.h"
  cli/main.cpp "#include \"widgets/Empty.h\"")
layers_case(everything kept
  app/main.cpp "#include \"widgets/Empty.h\"\n#include \"cli/Empty.h\"\n#include \"base/Empty.h\"")
# Folders that are not ours (a library's, the system's) are no layer.
layers_case(other_libraries kept
  base/Platform.cpp "#include <sys/stat.h>\n#include <graphviz/gvc.h>\n#include \"Version.h\"")
layers_case(folder_without_a_row "lsp/ has no row in the table of layers"
  lsp/Server.cpp "#include \"base/Empty.h\"")
layers_case(every_fault_named "vb/A.h includes app/Empty.h.*widgets/B.h includes report/Empty.h"
  vb/A.h "#include \"app/Empty.h\"" widgets/B.h "#include \"report/Empty.h\"")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
