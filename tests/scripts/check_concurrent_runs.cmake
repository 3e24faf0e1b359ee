# Runs of tovrix-console at the same time in one fresh folder.
# -DCONSOLE -DFOLDER -DDATA (tests/scripts/data) -DREADER (lib/result_stream_read.py) -DMODE:
#   streams:  three runs with the result stream on leave three readable, separate streams, one
#             in each of Result, Result-2 and Result-3, and none in the folder itself; each
#             rebuilds the stream from its own saved states beside it, frame for frame;
#   document: a second run on a document that a first run holds open is refused with a message
#             naming the lock and changes nothing; the first run's model is the one saved; a run
#             killed while it holds the document does not block the next one.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
if(MODE STREQUAL "streams")
  set(run "'${CONSOLE}' '${DATA}/result_streams.js'")
  execute_process(COMMAND sh -c "${run} >1.out 2>&1 & a=$!; ${run} >2.out 2>&1 & b=$!; ${run} >3.out 2>&1 & c=$!; wait $a; ra=$?; wait $b; rb=$?; wait $c; rc=$?; exit $((ra + rb + rc))"
                  WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE rc TIMEOUT 110)
  foreach(k 1 2 3)
    file(READ ${FOLDER}/${k}.out out)
    message("--- run ${k} ---\n${out}")
  endforeach()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a run failed")
  endif()
  if(EXISTS ${FOLDER}/StonevaResult.msr OR EXISTS ${FOLDER}/ZoziToQarn.msr)
    message(FATAL_ERROR "a stream was written in the folder itself")
  endif()
  foreach(dir Result Result-2 Result-3)
    execute_process(COMMAND /usr/bin/python3 ${READER} frames ${dir}/StonevaResult.msr WORKING_DIRECTORY ${FOLDER}
                    OUTPUT_VARIABLE line RESULT_VARIABLE status)
    message("${line}")
    if(NOT status EQUAL 0 OR NOT line STREQUAL "${dir}/StonevaResult.msr frames 4 steps 50,100,150,200 layout ok\n")
      message(FATAL_ERROR "${dir} holds no readable stream of its own run")
    endif()
    if(NOT EXISTS ${FOLDER}/${dir}/StonevaMesh.dat)
      message(FATAL_ERROR "${dir}/StonevaMesh.dat is missing")
    endif()
    execute_process(COMMAND /usr/bin/python3 ${READER} same ${dir}/StonevaResult.msr ${dir}/ZoziToQarn.msr
                    WORKING_DIRECTORY ${FOLDER} OUTPUT_VARIABLE line RESULT_VARIABLE status)
    message("${line}")
    if(NOT status EQUAL 0 OR NOT line STREQUAL "${dir}/StonevaResult.msr ${dir}/ZoziToQarn.msr: 4 frames equal, stages 0/1\n")
      message(FATAL_ERROR "${dir} holds no rebuilt stream of its own run")
    endif()
  endforeach()
elseif(MODE STREQUAL "document")
  set(doc ${FOLDER}/model.qvx)
  # The first run holds the document three seconds; the second starts one second later.
  execute_process(COMMAND sh -c "'${CONSOLE}' --doc '${doc}' '${DATA}/document_hold.js' >first.out 2>&1 & a=$!; sleep 1; '${CONSOLE}' --doc '${doc}' '${DATA}/document_count.js' >second.out 2>&1; echo $? >second.rc; wait $a"
                  WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE rc TIMEOUT 110)
  file(READ ${FOLDER}/first.out first)
  file(READ ${FOLDER}/second.out second)
  file(STRINGS ${FOLDER}/second.rc second_rc)
  message("--- first run ---\n${first}--- second run (status ${second_rc}) ---\n${second}")
  if(NOT rc EQUAL 0 OR NOT first MATCHES "document held\n")
    message(FATAL_ERROR "the first run failed")
  endif()
  if(NOT second_rc EQUAL 2)
    message(FATAL_ERROR "the second run was not refused: status ${second_rc}")
  endif()
  if(NOT second MATCHES "Error! The model document [^\n]*/model\\.qvx is open in another run \\(process [1-9][0-9]*\\), which holds its lock file [^\n]*/model\\.qvx\\.lock\\. The document is not opened: close the other run first\\.\n")
    message(FATAL_ERROR "the refusal does not name the lock")
  endif()
  if(second MATCHES "document elements")
    message(FATAL_ERROR "the refused run ran its script")
  endif()
  if(EXISTS ${doc}.lock)
    message(FATAL_ERROR "the lock file is left behind")
  endif()
  # The document holds the first run's model; a run killed while holding it blocks nobody.
  execute_process(COMMAND sh -c "'${CONSOLE}' --doc '${doc}' '${DATA}/document_hold.js' >killed.out 2>&1 & a=$!; sleep 1; kill -9 $a; wait $a; test -e '${doc}.lock' && echo left a lock; '${CONSOLE}' --doc '${doc}' '${DATA}/document_count.js'"
                  WORKING_DIRECTORY ${FOLDER} OUTPUT_VARIABLE after ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 110)
  message("--- after a killed run ---\n${after}${err}--- status ${rc}")
  if(NOT rc EQUAL 0 OR NOT after MATCHES "left a lock\n" OR NOT after MATCHES "\ndocument elements 8\n")
    message(FATAL_ERROR "the document after a killed run: status ${rc}")
  endif()
else()
  message(FATAL_ERROR "unknown mode ${MODE}")
endif()
file(REMOVE_RECURSE ${FOLDER})
