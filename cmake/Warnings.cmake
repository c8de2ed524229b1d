# Strict warnings for the project's own code; consumers of the header keep
# their own flags.
set(BOUNDED_ARRAY_WARNING_OPTIONS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)

function(bounded_array_set_warnings target)
  target_compile_options(${target} PRIVATE ${BOUNDED_ARRAY_WARNING_OPTIONS})
  if(BOUNDED_ARRAY_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
