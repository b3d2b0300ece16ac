# Checks of the sources that run with the tests: every include keeps to the dependencies the
# CMake files declare, nothing registers from a static initialiser (each checker passes its own
# test too), every file keeps to .clang-format.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME check.layering
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_layering.py ${CMAKE_SOURCE_DIR})
add_test(NAME check.layering_fixture
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/tests/check_layering_test.py)
add_test(NAME check.registration
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_registration.py ${CMAKE_SOURCE_DIR})
add_test(NAME check.registration_fixture
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/tests/check_registration_test.py)
add_test(NAME check.format COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_format.sh ${CMAKE_SOURCE_DIR})
