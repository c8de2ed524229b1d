// The dialogue's output that the demo's tests expect, written once.
#ifndef BOUNDED_ARRAY_TESTS_DEMO_EXPECTED_HPP_
#define BOUNDED_ARRAY_TESTS_DEMO_EXPECTED_HPP_

#include <string>

namespace demo_expected {

// The whole dialogue for the input 1 2 3 4 5 and then 9 8 7.
inline const std::string sampleRun =
    "list1 : 0 0 0 0 0 \n"
    "Enter 5 integers: \n"
    "After filling list1: 1 2 3 4 5 \n"
    "list2 : 1 2 3 4 5 \n"
    "Enter 3 elements: \n"
    "First three elements of list1: 9 8 7 \n"
    "list3: 0 0 0 0 0 0 0 0 \n"
    "list3: 7 0 54 0 15 0 8 0 \n";

// What is written before the first and before the second read.
inline const std::string beforeFirstRead = "list1 : 0 0 0 0 0 \nEnter 5 integers: ";
inline const std::string beforeSecondRead =
    "list1 : 0 0 0 0 0 \nEnter 5 integers: \nAfter filling list1: 1 2 3 4 5 \nlist2 : 1 2 3 4 5 \n"
    "Enter 3 elements: ";

}  // namespace demo_expected

#endif  // BOUNDED_ARRAY_TESTS_DEMO_EXPECTED_HPP_
