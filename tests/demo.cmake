# The demo is tested as a user runs it: the built program in a child process.
add_executable(demo_test demo_test.cpp)
target_link_libraries(demo_test PRIVATE GTest::gtest_main)
target_compile_definitions(demo_test PRIVATE DEMO_EXECUTABLE="$<TARGET_FILE:bounded_array_demo>")
add_dependencies(demo_test bounded_array_demo)
bounded_array_set_warnings(demo_test)
gtest_discover_tests(demo_test DISCOVERY_TIMEOUT 60)

add_test(NAME demo_pause_in_terminal
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo_pause_test.sh $<TARGET_FILE:bounded_array_demo>)
set_tests_properties(demo_pause_in_terminal PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)

# The dialogue and the pause's key rule in-process, against streams that fail.
add_executable(demo_inprocess_test demo_inprocess_test.cpp)
target_link_libraries(demo_inprocess_test PRIVATE demo_dialogue GTest::gtest_main)
bounded_array_set_warnings(demo_inprocess_test)
gtest_discover_tests(demo_inprocess_test DISCOVERY_TIMEOUT 60)

# The hardening flags of demo/CMakeLists.txt, read back from the binary.
add_test(NAME demo_hardened_binary
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo_hardening_test.sh $<TARGET_FILE:bounded_array_demo>)
set_tests_properties(demo_hardened_binary PROPERTIES SKIP_RETURN_CODE 77)
