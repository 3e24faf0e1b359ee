# Runs a script in tovrix-console in a fresh folder, gathers the lines it printed that start with
# "elements", "var" or "expect" and compares them with the result file pair the console wrote
# there (temprslt.uvr / temprslt.uvi).
# -DCONSOLE= -DCHECKER= -DSCRIPT= -DFOLDER=
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${CONSOLE} ${SCRIPT} WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tovrix-console exited with ${rc}")
endif()
string(REGEX MATCHALL "(^|\n)(elements|var|expect) [^\n]*" lines "${out}")
set(text "")
foreach(line ${lines})
  string(STRIP "${line}" line)
  string(APPEND text "${line}\n")
endforeach()
file(WRITE ${FOLDER}/expected.txt "${text}")
execute_process(COMMAND ${CHECKER} ${FOLDER}/temprslt.uvr ${FOLDER}/expected.txt RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the result values check failed")
endif()
