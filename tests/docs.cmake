# The reference's worked example, built and run from docs/reference.md's own
# text (see docs/reference_example.sh in this folder): with the build's compiler and
# CMAKE_CXX_FLAGS, the project's warnings as errors, and each run's output
# compared with the session the reference shows.
list(JOIN BOUNDED_ARRAY_WARNING_OPTIONS " " example_warnings)
add_test(NAME reference_heat_example
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/docs/reference_example.sh ${PROJECT_SOURCE_DIR}/docs/reference.md
                 ${PROJECT_SOURCE_DIR}/array ${CMAKE_CXX_COMPILER}
                 "${CMAKE_CXX_FLAGS} -std=c++20 -O2 ${example_warnings} -Werror" heat.cpp)
