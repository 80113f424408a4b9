# Checks THIRD-PARTY-NOTICES as built: the packages of Qt, Graphviz and uchardet with their
# copyright files, and the licence texts they name: LGPL-3.0, EPL-1.0, MPL-1.1.
#   cmake -DNOTICES=FILE -P CheckNotices.cmake
file(READ "${NOTICES}" text)
foreach(needed IN ITEMS "\nlibqt6core6 (" "\nlibqt6widgets6 (" "\nlibgvc6 (" "\nlibuchardet0 ("
                        "GNU LESSER GENERAL PUBLIC LICENSE\n                       Version 3"
                        "Eclipse Public License - v 1.0" "MOZILLA PUBLIC LICENSE\n                                Version 1.1")
  string(FIND "${text}" "${needed}" at)
  if(at LESS 0)
    message(FATAL_ERROR "THIRD-PARTY-NOTICES lacks: ${needed}")
  endif()
endforeach()
message(STATUS "THIRD-PARTY-NOTICES holds Qt, Graphviz and uchardet with their licences")
