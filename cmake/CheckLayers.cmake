# cmake -DPLATFORM=<folder> [-DSTAMP=<file>] -P CheckLayers.cmake
#
# The platform's layers, lowest first; a file of platform/<layer>/ includes
# headers of its own layer and of the layers below it only:
#
#   rtl < data < calc, chart < engine < app < suite < providers
#
# (calc and chart stand side by side: neither includes the other). A folder
# that is not in the order fails too, so a new one is placed before it is
# used. STAMP is touched when the platform holds.
set(_order rtl data "calc chart" engine app suite providers)
set(_rank 0)
foreach(_level IN LISTS _order)
  string(REPLACE " " ";" _layers "${_level}")
  foreach(_layer IN LISTS _layers)
    set(_rank_${_layer} ${_rank})
  endforeach()
  math(EXPR _rank "${_rank} + 1")
endforeach()

file(GLOB_RECURSE _files RELATIVE ${PLATFORM} ${PLATFORM}/*.h ${PLATFORM}/*.cpp)
list(SORT _files)
set(_faults "")
foreach(_file IN LISTS _files)
  if(NOT _file MATCHES "^([^/]+)/")
    continue()
  endif()
  set(_layer ${CMAKE_MATCH_1})
  if(NOT DEFINED _rank_${_layer})
    string(APPEND _faults "\n  ${_file}: ${_layer}/ is not in the layer order")
    continue()
  endif()
  file(STRINGS ${PLATFORM}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(_include IN LISTS _includes)
    if(NOT _include MATCHES "\"(([^\"/]+)/[^\"]*)\"")
      continue()
    endif()
    set(_header ${CMAKE_MATCH_1})
    set(_target ${CMAKE_MATCH_2})
    if(_target STREQUAL _layer OR NOT DEFINED _rank_${_target})
      continue()
    endif()
    if(NOT _rank_${_target} LESS _rank_${_layer})
      string(APPEND _faults "\n  ${_file} includes ${_header}: ${_layer} is not above ${_target}")
    endif()
  endforeach()
endforeach()

if(_faults)
  message(FATAL_ERROR "platform: includes against the layer order "
                      "(rtl < data < calc, chart < engine < app < suite < providers):${_faults}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
