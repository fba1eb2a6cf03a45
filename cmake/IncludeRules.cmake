# Include rules the compiler cannot see: every folder finds all of src/, so a wrong-way include
# would still build. The configure step refuses one outright.

# Stops the configure step when a source under `folder` has an include matching `pattern`.
function(varnelo_refuse_includes folder pattern why)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} found REGEX "^[ \t]*#[ \t]*include[ \t]*${pattern}")
    if(found)
      message(FATAL_ERROR "${source} ${why}: ${found}")
    endif()
  endforeach()
endfunction()

# The folders of `base` given lowest first; each may include only the ones before it in the list.
# `prefix` is how includes name the base from src/ ("core/", "gui/").
function(varnelo_check_layers base prefix)
  set(above ${ARGN})
  foreach(layer IN LISTS ARGN)
    list(REMOVE_AT above 0)
    if(NOT above)
      break()
    endif()
    list(JOIN above "|" names)
    varnelo_refuse_includes(${base}/${layer} "[\"<](${prefix}|\\.\\./)(${names})/"
                            "includes a layer above ${prefix}${layer}; it may include only the layers beneath it")
  endforeach()
endfunction()
