# Tests that run programs from outside the build declare them: a test of that name, run before them, fails with
# the Debian packages to install for whatever is missing, and the tests that need it then fail without running.
#   vimbra_need_programs(<name> LABELS <label>... PROGRAMS <program>...)
#   then FIXTURES_REQUIRED <name> on each test that runs them; the labels are theirs, so that it runs with them.
function(vimbra_need_programs name)
  cmake_parse_arguments(PARSE_ARGV 1 need "" "" "LABELS;PROGRAMS")
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/need-programs ${need_PROGRAMS})
  set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${name} LABELS "${need_LABELS}")
endfunction()
