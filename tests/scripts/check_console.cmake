# Runs tovrix-console and checks its exit status and output.
# -DCONSOLE -DRC -DARGS (list) -DSTDIN (file or empty) -DSIGINT (ON: interrupt until it ends)
# -DEXPECT (list of regular expressions matched against the whole standard output)
string(REPLACE "@@" ";" ARGS "${ARGS}")
string(REPLACE "@@" ";" EXPECT "${EXPECT}")
if(SIGINT)
  # Interrupt every half second until the program ends, the first after the start-up (the shell
  # installs its handler once the plug-ins are loaded); it may still come before the script runs.
  string(REPLACE ";" "' '" quoted "${ARGS}")
  set(script "'${CONSOLE}' '${quoted}' & p=$!; i=0; sleep 3; while kill -0 $p 2>/dev/null && [ $i -lt 60 ]; do sleep 0.5; kill -INT $p 2>/dev/null; i=$((i+1)); done; wait $p")
  execute_process(COMMAND sh -c "${script}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 100)
elseif(STDIN)
  execute_process(COMMAND ${CONSOLE} ${ARGS} INPUT_FILE ${STDIN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc TIMEOUT 100)
else()
  execute_process(COMMAND ${CONSOLE} ${ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                  TIMEOUT 100)
endif()
message("--- output ---\n${out}--- stderr ---\n${err}--- status ${rc}")
if(NOT "${rc}" STREQUAL "${RC}")
  message(FATAL_ERROR "exit status ${rc}, expected ${RC}")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "output does not match: ${pattern}")
  endif()
endforeach()
