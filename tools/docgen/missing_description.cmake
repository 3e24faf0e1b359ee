# The reference check names a method whose description is gone: copies the description tables
# to WORK without the line of dyna.Solve, runs the check and expects it to fail naming the method.
file(REMOVE_RECURSE ${WORK})
file(COPY ${DESCRIPTIONS}/ DESTINATION ${WORK})
file(STRINGS ${WORK}/dyna.txt lines)
list(FILTER lines EXCLUDE REGEX "^Solve ")
list(JOIN lines "\n" text)
file(WRITE ${WORK}/dyna.txt "${text}\n")
execute_process(COMMAND ${PYTHON} ${GENERATOR} --bin ${BIN} --descriptions ${WORK} --check ${PAGE}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed without a description of dyna.Solve")
endif()
if(NOT err MATCHES "no description for dyna\\.Solve ")
  message(FATAL_ERROR "the check did not name dyna.Solve:\n${err}")
endif()
