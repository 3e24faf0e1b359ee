# Runs tovrix-console with a document and a script whose standard output goes to a reader that
# leaves after the first byte: the script runs to its end, the document is saved, the loss is
# said once on stderr and the exit status is 2.
# -DCONSOLE -DFOLDER -DSCRIPT
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(
  COMMAND sh -c "{ '${CONSOLE}' --doc model.qvx '${SCRIPT}' 2>err.txt; echo $? > rc.txt; } | head -c 1 > /dev/null"
  WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE shell TIMEOUT 100)
file(READ ${FOLDER}/rc.txt rc)
string(STRIP "${rc}" rc)
file(READ ${FOLDER}/err.txt err)
message("--- stderr ---\n${err}--- status ${rc}")
if(NOT rc STREQUAL "2")
  message(FATAL_ERROR "exit status ${rc}, expected 2")
endif()
foreach(file model.qvx closed_output.sav)
  if(NOT EXISTS ${FOLDER}/${file})
    message(FATAL_ERROR "${file} was not written: the run did not reach its end")
  endif()
endforeach()
string(REGEX MATCHALL "could not be written to standard output \\(Broken pipe\\)" said "${err}")
list(LENGTH said count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the lost standard output is said ${count} times, expected once")
endif()
file(REMOVE_RECURSE ${FOLDER})
