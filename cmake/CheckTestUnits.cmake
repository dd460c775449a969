# Checks that every test file keeps its code in a namespace of its own (run by CTest as
# "test-units"):   cmake -DTESTS_DIR=<tests folder> -P CheckTestUnits.cmake
# The test programs are built as unity sources, several files to one compiler run. Helpers in an
# anonymous namespace, using-directives and static functions at file scope would then be seen by the
# files that follow, and a call could silently pick another file's overload. So each *_test.cpp
# opens "namespace ZUMBLY_TEST_UNIT {" (unique per file in the unity build) after its includes and
# closes it with "}  // namespace ZUMBLY_TEST_UNIT" after its last test; before the opening only
# preprocessor lines, comments, declarations and named namespaces (such as a PrintTo in the
# engine's namespace) may stand, and after the closing only the ends of named namespaces that
# enclose it, blank lines and comments.
# Every breach is printed as file: reason and the check fails.

if(NOT TESTS_DIR)
  message(FATAL_ERROR "CheckTestUnits: pass -DTESTS_DIR=<the tests folder>")
endif()
get_filename_component(TESTS_DIR "${TESTS_DIR}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${TESTS_DIR}" "${TESTS_DIR}/*_test.cpp")
# The check's own fixture tree holds files that break the rule on purpose.
list(FILTER files EXCLUDE REGEX "^layering/")
list(SORT files)
set(open_line "\nnamespace ZUMBLY_TEST_UNIT {\n")
set(close_line "\n}  // namespace ZUMBLY_TEST_UNIT")
set(leaking "\n(namespace \\{|using |static |TEST|TYPED_TEST|INSTANTIATE_TEST_SUITE_P)")
set(breaches 0)
foreach(file IN LISTS files)
  file(READ "${TESTS_DIR}/${file}" content)
  string(PREPEND content "\n")
  string(FIND "${content}" "${open_line}" open)
  string(FIND "${content}" "${close_line}" close REVERSE)
  if(open EQUAL -1 OR close EQUAL -1 OR close LESS open)
    message("${file}: no \"namespace ZUMBLY_TEST_UNIT {\" ... \"}  // namespace ZUMBLY_TEST_UNIT\" around its code")
    math(EXPR breaches "${breaches} + 1")
    continue()
  endif()
  string(SUBSTRING "${content}" 0 ${open} before)
  string(SUBSTRING "${content}" ${close} -1 after)
  string(LENGTH "${close_line}" skip)
  string(SUBSTRING "${after}" ${skip} -1 after)
  if(before MATCHES "${leaking}")
    message("${file}: \"${CMAKE_MATCH_1}\" at file scope before namespace ZUMBLY_TEST_UNIT")
    math(EXPR breaches "${breaches} + 1")
  endif()
  string(REGEX REPLACE "\n}  // namespace [A-Za-z_:]+" "" after "\n${after}")
  string(REGEX REPLACE "//[^\n]*" "" after "${after}")
  if(NOT after MATCHES "^[ \t\n]*$")
    message("${file}: code after the closing of namespace ZUMBLY_TEST_UNIT")
    math(EXPR breaches "${breaches} + 1")
  endif()
endforeach()
list(LENGTH files checked)
if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} test file(s) of ${checked} leave code outside their own namespace")
endif()
message("${checked} test files keep their code in a namespace of their own")
